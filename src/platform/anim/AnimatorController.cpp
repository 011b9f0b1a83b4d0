/*
 * Builds the graph description that animators share: the Add calls append typed parameters and
 * return the controller so that they chain, and Prop combines them with BaseLayer into a graph of
 * one looping state.
 */
#include "platform/anim/AnimatorController.h"

#include <utility>

namespace platform {

// Appends without looking for the name, so adding the same one twice leaves two entries.
AnimatorController& AnimatorController::AddFloat(std::string parameter, float value) {
    AnimatorParameter p{std::move(parameter), AnimatorParameterType::Float};
    p.defaultFloat = value;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddInt(std::string parameter, int value) {
    AnimatorParameter p{std::move(parameter), AnimatorParameterType::Int};
    p.defaultInt = value;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string parameter, bool value) {
    AnimatorParameter p{std::move(parameter), AnimatorParameterType::Bool};
    p.defaultBool = value;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string parameter) {
    parameters.push_back(AnimatorParameter{std::move(parameter), AnimatorParameterType::Trigger});
    return *this;
}

// The reference points into the layers vector, so adding another layer may invalidate it.
AnimatorLayer& AnimatorController::BaseLayer() {
    if (layers.empty()) layers.emplace_back();
    return layers.front();
}

AnimatorControllerPtr AnimatorGraphs::Prop(std::string stateName, float length) {
    auto c = std::make_shared<AnimatorController>();
    c->name = stateName;
    c->AddInt("StartAnimation", 0).AddFloat("Speed", 1.0f);
    AnimatorLayer& layer = c->BaseLayer();
    layer.defaultState = stateName;
    // Moves stateName last, since the controller's name and the default state are copied from it
    // above.
    layer.states = {AnimatorState(std::move(stateName), length, true, 1.0f, "Speed", "StartAnimation")};
    return c;
}


}  // namespace platform
