/*
 * Runs a layered state machine that decides which state each layer is in and how far along its
 * clip is. SetController turns the controller's names into indexes and packs the possible
 * transitions into one flat list, so Advance can step the layers without comparing strings. The
 * parameter setters only store values, which the next Advance reads. Play and taken transitions
 * both go through Enter, which keeps the outgoing state and its time for the blend queries. All
 * layers share the parameter values and are stepped in index order.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace platform {

// Rebuilds everything that depends on the controller, so parameter values and running states of
// the former one are lost. A null controller leaves the animator empty, and Advance then does
// nothing.
void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    values_.clear();
    layers_.clear();
    resolved_.clear();
    speedParameters_.clear();
    statePlans_.clear();
    candidateList_.clear();
    if (!controller_) return;
    // Values keep the order of the controller's parameters, so one index serves both lists.
    for (const auto& p : controller_->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    layers_.resize(controller_->layers.size());
    resolved_.resize(controller_->layers.size());
    speedParameters_.resize(controller_->layers.size());
    for (int l = 0; l < static_cast<int>(controller_->layers.size()); ++l) {
        const AnimatorLayer& layer = controller_->layers[static_cast<size_t>(l)];
        for (const auto& state : layer.states) {
            int i = state.speedParameter.empty() ? -1 : FindParameter(state.speedParameter);
            // Only a Float parameter may scale the speed; for a missing or differently typed one,
            // -1 leaves the multiplier out.
            bool isFloat = i >= 0 && controller_->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Float;
            speedParameters_[static_cast<size_t>(l)].push_back(isFloat ? i : -1);
        }
        for (const auto& t : layer.transitions) {
            int to = FindState(l, t.to);
            int from = t.from.empty() ? -1 : FindState(l, t.from);
            if (to < 0 || (!t.from.empty() && from < 0)) {
                Log::Warning("Animator: " + controller_->name + " has a transition between unknown states \"" + t.from +
                             "\" -> \"" + t.to + "\"");
                // An unknown source leaves from at -1, which otherwise means any state; the
                // negative target keeps such a transition out of the candidate lists.
                to = -2;  // never taken
            }
            std::vector<int> parameters;
            for (const auto& c : t.conditions) parameters.push_back(FindParameter(c.parameter));
            // Broken transitions get an entry too, because Advance uses the same index for
            // resolved_ and layer.transitions.
            resolved_[static_cast<size_t>(l)].push_back({from, to, std::move(parameters)});
        }
        // The transitions an update may take, in their order: first those from any state, then
        // those from each state (entry 1 + state).
        std::vector<std::vector<int>> candidates(layer.states.size() + 1);
        const auto& resolved = resolved_[static_cast<size_t>(l)];
        // The shift by one makes room for any state: from -1 goes to entry 0, and from state 2 to
        // entry 3.
        for (size_t i = 0; i < resolved.size(); ++i)
            if (resolved[i].to >= 0) candidates[static_cast<size_t>(resolved[i].from + 1)].push_back(static_cast<int>(i));
        // An unknown default state falls back to the first one. A layer without states gets -1,
        // which Advance skips.
        int start = layer.defaultState.empty() ? 0 : FindState(l, layer.defaultState);
        if (start < 0 || layer.states.empty()) start = layer.states.empty() ? -1 : 0;
        layers_[static_cast<size_t>(l)].state = start;

        // Appends a list to candidateList_ and records it as offset and count, since pointers
        // would break when the vector grows. In the first layer, lists of 1, 2 and 0 entries start
        // at 0, 1 and 3.
        auto range = [&](const std::vector<int>& list, uint32_t& first, uint32_t& count) {
            first = static_cast<uint32_t>(candidateList_.size());
            count = static_cast<uint32_t>(list.size());
            candidateList_.insert(candidateList_.end(), list.begin(), list.end());
        };
        LayerPlan plan;
        plan.firstState = static_cast<uint32_t>(statePlans_.size());
        range(candidates[0], plan.firstAny, plan.anyCount);
        for (size_t i = 0; i < layer.states.size(); ++i) {
            StatePlan& state = statePlans_.emplace_back();
            // Points into the controller's own list of states, so that list must not be changed or
            // moved while the controller is set.
            state.state = &layer.states[i];
            state.speedParameter = speedParameters_[static_cast<size_t>(l)][i];
            range(candidates[i + 1], state.firstCandidate, state.candidateCount);
        }
        LayerState& ls = layers_[static_cast<size_t>(l)];
        ls.layerPlan = plan;
        if (ls.state >= 0) ls.plan = statePlans_[plan.firstState + static_cast<uint32_t>(ls.state)];
    }
}

int Animator::FindParameter(std::string_view name) const {
    if (!controller_) return -1;
    const auto& params = controller_->parameters;
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == name) return static_cast<int>(i);
    return -1;
}

// Remembers names, not messages: a name is reported once, whatever the problem, and stays quiet
// even after a change of controller. This keeps a call made every frame from flooding the log.
void Animator::Warn(std::string_view name, const char* what) const {
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    Log::Warning(std::string("Animator: ") + what + " \"" + std::string(name) + "\"");
}

// The common check behind the setters and getters. On -1 a setter does nothing and a getter
// returns zero or false; with no controller at all there is no warning either.
int Animator::ParameterFor(std::string_view name, AnimatorParameterType type) const {
    int i = FindParameter(name);
    if (i < 0) {
        if (controller_) Warn(name, "no parameter named");
        return -1;
    }
    if (controller_->parameters[static_cast<size_t>(i)].type != type) {
        Warn(name, "wrong type for parameter");
        return -1;
    }
    return i;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = ParameterFor(name, AnimatorParameterType::Float); i >= 0) values_[static_cast<size_t>(i)].f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = ParameterFor(name, AnimatorParameterType::Int); i >= 0) values_[static_cast<size_t>(i)].i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = ParameterFor(name, AnimatorParameterType::Bool); i >= 0) values_[static_cast<size_t>(i)].b = value;
}
// A trigger uses the same slot as a bool and stays set until a transition consumes it or
// ResetTrigger clears it. Setting it twice before that counts once.
void Animator::SetTrigger(std::string_view name) {
    if (int i = ParameterFor(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = ParameterFor(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)].b = false;
}
float Animator::GetFloat(std::string_view name) const {
    int i = ParameterFor(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    int i = ParameterFor(name, AnimatorParameterType::Int);
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    int i = FindParameter(name);
    // Triggers are handled before ParameterFor, which would warn about the wrong type.
    if (i >= 0 && controller_->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger)
        return values_[static_cast<size_t>(i)].b;  // a trigger reads as "still pending"
    i = ParameterFor(name, AnimatorParameterType::Bool);
    return i >= 0 ? values_[static_cast<size_t>(i)].b : false;
}
bool Animator::HasParameter(std::string_view name) const { return FindParameter(name) >= 0; }

// When two states share a name, the first one is found.
int Animator::FindState(int layer, std::string_view name) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers.size())) return -1;
    const auto& states = controller_->layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(std::string_view state, int layer) const { return FindState(layer, state) >= 0; }

const AnimatorState* Animator::StateOf(int layer) const {
    if (!ValidLayer(layer)) return nullptr;
    int s = layers_[static_cast<size_t>(layer)].state;
    return s < 0 ? nullptr : &controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)];
}

// Takes effect at once, with no blend, and restarts the state even when it is already the current
// one. Pending triggers are left as they are.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int s = FindState(layer, state);
    if (s < 0) {
        Warn(state, ValidLayer(layer) ? "no state named" : "no layer for state");
        return;
    }
    Enter(layer, s, normalizedTime, true, 0.0f);
}

// The caller must pass a valid layer and state index, as neither is checked here.
void Animator::Enter(int layer, int state, float normalizedTime, bool played, float duration) {
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    // The outgoing state and its time are saved first, because the lines below overwrite them.
    ls.previous = ls.state;
    ls.previousNormalizedTime = ls.normalizedTime;
    ls.lastFrom = ls.state;
    ls.lastTo = state;
    ls.lastPlayed = played;
    ls.lastDuration = duration;
    ls.state = state;
    // The plan has to change together with the state: Advance takes the clip length, speed and
    // candidates from it.
    ls.plan = statePlans_[ls.layerPlan.firstState + static_cast<uint32_t>(state)];
    ls.normalizedTime = normalizedTime;
    ls.timeInState = 0.0f;
}

// Multiplies the state's speed, its parameter if it has one, and the animator's speed: 1.5, 2 and
// 0.5 give 1.5. Advance repeats this product inline, so the two must be changed together.
float Animator::EffectiveSpeed(int layer, int state) const {
    const AnimatorState& st = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    float s = st.speed;
    int i = speedParameters_[static_cast<size_t>(layer)][static_cast<size_t>(state)];
    if (i >= 0) s *= values_[static_cast<size_t>(i)].f;
    return s * speed;
}

// All conditions must hold, so a transition without conditions passes and depends on its exit time
// alone.
bool Animator::ConditionsHold(const AnimatorTransition& t, const Resolved& r) const {
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        const auto& c = t.conditions[k];
        int i = r.parameters[k];
        // A condition on an unknown parameter never holds, which blocks its transition for good.
        if (i < 0) return false;
        AnimatorParameterType type = controller_->parameters[static_cast<size_t>(i)].type;
        const ParameterValue& v = values_[static_cast<size_t>(i)];
        float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool numeric = type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = !numeric && v.b; break;
            // IfNot accepts bools only, so a trigger that is not set cannot fire a transition this
            // way.
            case AnimatorConditionMode::IfNot: holds = type == AnimatorParameterType::Bool && !v.b; break;
            case AnimatorConditionMode::Greater: holds = numeric && number > c.threshold; break;
            case AnimatorConditionMode::Less: holds = numeric && number < c.threshold; break;
            case AnimatorConditionMode::Equals: holds = numeric && number == c.threshold; break;
            case AnimatorConditionMode::NotEqual: holds = numeric && number != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Called only for the transition being taken, so triggers that it does not test stay pending. A
// trigger cleared for one layer is no longer seen by the layers after it in the same update.
void Animator::ConsumeTriggers(const AnimatorTransition& t, const Resolved& r) {
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        int i = r.parameters[k];
        if (i >= 0 && controller_->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger)
            values_[static_cast<size_t>(i)].b = false;
    }
}

void Animator::Advance(float deltaTime) {
    if (!controller_) return;
    for (size_t l = 0; l < layers_.size(); ++l) {
        LayerState& ls = layers_[l];
        if (ls.state < 0) continue;
        const LayerPlan& lp = ls.layerPlan;
        // This refers to ls.plan, which Enter overwrites, so it must not be read for the old state
        // once a transition is taken.
        const StatePlan& sp = ls.plan;
        const AnimatorState* state = sp.state;
        float dt = deltaTime * speed;
        // Scaled by the animator's speed but not by the state's, so a fast clip does not shorten
        // its blend.
        ls.timeInState += dt;
        if (state->length > 0.0f) {
            // The effective speed as EffectiveSpeed works it out.
            float s = state->speed;
            if (sp.speedParameter >= 0) s *= values_[static_cast<size_t>(sp.speedParameter)].f;
            // With a length of 2, a step of 0.1 and a combined speed of 3, this adds 0.15. The sum
            // is not wrapped for loops, so it also counts the rounds played.
            ls.normalizedTime += deltaTime * (s * speed) / state->length;
        } else {
            ls.normalizedTime = 1.0f;  // a clip of no length is over at once
        }
        if (lp.anyCount == 0 && sp.candidateCount == 0) continue;

        // Any-state transitions first, then the current state's; one change per update.
        const AnimatorLayer& layer = controller_->layers[l];
        const auto& resolved = resolved_[l];
        for (int pass = 0; pass < 2; ++pass) {
            const uint32_t first = pass == 0 ? lp.firstAny : sp.firstCandidate;
            const uint32_t count = pass == 0 ? lp.anyCount : sp.candidateCount;
            bool taken = false;
            for (uint32_t k = first; k < first + count; ++k) {
                const int i = candidateList_[k];
                const Resolved& r = resolved[static_cast<size_t>(i)];
                const AnimatorTransition& t = layer.transitions[static_cast<size_t>(i)];
                // Without this, an any-state transition whose condition stays true would restart
                // its own target on every update.
                if (pass == 0 && r.to == ls.state && !t.canTransitionToSelf) continue;
                // Frame sums land a hair short of a clip's end; count that as the end.
                if (t.exitTime >= 0.0f && ls.normalizedTime < t.exitTime - 1e-4f) continue;
                if (!ConditionsHold(t, r)) continue;
                ConsumeTriggers(t, r);
                // The new state starts at 0, so time beyond the old state's exit point is not
                // carried over.
                Enter(static_cast<int>(l), r.to, 0.0f, false, t.duration);
                taken = true;
                break;
            }
            if (taken) break;
        }
    }
}

void Animator::LateUpdate() { Advance(scene().time().deltaTime); }

// The view points into the controller's data and must not outlive it.
std::string_view Animator::CurrentStateName(int layer) const {
    const AnimatorState* s = StateOf(layer);
    return s ? std::string_view(s->name) : std::string_view();
}

float Animator::NormalizedTime(int layer) const {
    return ValidLayer(layer) ? layers_[static_cast<size_t>(layer)].normalizedTime : 0.0f;
}

namespace {
// A looping state wraps, so 2.3 gives 0.3 and -0.25 gives 0.75; any other is held at its ends, so
// 1.4 gives 1.
float PoseOf(const AnimatorState* s, float normalizedTime) {
    if (!s) return 0.0f;
    if (!s->loop) return std::clamp(normalizedTime, 0.0f, 1.0f);
    return normalizedTime - std::floor(normalizedTime);
}
}  // namespace

float Animator::PoseTime(int layer) const { return PoseOf(StateOf(layer), NormalizedTime(layer)); }

// A variant parameter that is missing or not an Int gives 0 without a warning.
int Animator::CurrentVariant(int layer) const {
    const AnimatorState* s = StateOf(layer);
    if (!s || s->variantParameter.empty()) return 0;
    int i = FindParameter(s->variantParameter);
    if (i < 0 || controller_->parameters[static_cast<size_t>(i)].type != AnimatorParameterType::Int) return 0;
    return values_[static_cast<size_t>(i)].i;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    const AnimatorState* s = StateOf(layer);
    if (!s) return info;
    info.name = s->name;
    info.normalizedTime = NormalizedTime(layer);
    info.length = s->length;
    info.loop = s->loop;
    info.speed = EffectiveSpeed(layer, layers_[static_cast<size_t>(layer)].state);
    info.variant = CurrentVariant(layer);
    return info;
}

// Describes the latest change on the layer, however long ago it was; played tells a Play call from
// a transition.
AnimatorTransitionInfo Animator::LastTransition(int layer) const {
    AnimatorTransitionInfo info;
    if (!ValidLayer(layer)) return info;
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    const auto& states = controller_->layers[static_cast<size_t>(layer)].states;
    if (ls.lastFrom >= 0) info.from = states[static_cast<size_t>(ls.lastFrom)].name;
    if (ls.lastTo >= 0) info.to = states[static_cast<size_t>(ls.lastTo)].name;
    info.played = ls.lastPlayed;
    info.duration = ls.lastDuration;
    return info;
}

std::string_view Animator::PreviousStateName(int layer) const {
    if (!ValidLayer(layer)) return {};
    int p = layers_[static_cast<size_t>(layer)].previous;
    return p < 0 ? std::string_view() : std::string_view(controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(p)].name);
}

// The previous state does not advance after it is left, so this stays at the pose it had at the
// change.
float Animator::PreviousPoseTime(int layer) const {
    if (!ValidLayer(layer)) return 0.0f;
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    if (ls.previous < 0) return 0.0f;
    return PoseOf(&controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.previous)],
                  ls.previousNormalizedTime);
}

// Share of the current state in the blend: 0.1 into a duration of 0.25 gives 0.4. It is 1 when
// there is nothing to blend from, as after Play, whose duration is 0.
float Animator::TransitionBlend(int layer) const {
    if (!ValidLayer(layer)) return 1.0f;
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    if (ls.lastDuration <= 0.0f || ls.previous < 0) return 1.0f;
    return std::min(ls.timeInState / ls.lastDuration, 1.0f);
}

}  // namespace platform
