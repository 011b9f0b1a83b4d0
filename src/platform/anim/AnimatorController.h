#pragma once
// The description of an animation state graph, authored with a template and shared by every
// Animator made from it: typed parameters, states (length, loop, speed from a parameter) and
// transitions on parameter conditions, from one state or from any state.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If/IfNot test a bool (If also a trigger, which the transition then consumes);
// Greater/Less a float or int; Equals/NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorCondition() = default;
    AnimatorCondition(AnimatorConditionMode mode_, std::string parameter_, float threshold_ = 0.0f)
        : mode(mode_), parameter(std::move(parameter_)), threshold(threshold_) {}

    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorState {
    AnimatorState() = default;
    AnimatorState(std::string name_, float length_ = 1.0f, bool loop_ = true, float speed_ = 1.0f,
                  std::string speedParameter_ = {}, std::string variantParameter_ = {})
        : name(std::move(name_)), length(length_), loop(loop_), speed(speed_),
          speedParameter(std::move(speedParameter_)), variantParameter(std::move(variantParameter_)) {}

    std::string name;
    float length = 1.0f;  // seconds of one play at speed 1
    bool loop = true;
    float speed = 1.0f;
    // When set, the float parameter multiplies `speed`.
    std::string speedParameter;
    // When set, the int parameter picks which variant of the clip plays (e.g. idle poses).
    std::string variantParameter;
};

struct AnimatorTransition {
    AnimatorTransition() = default;
    AnimatorTransition(std::string from_, std::string to_, std::vector<AnimatorCondition> conditions_ = {},
                       float exitTime_ = -1.0f, float duration_ = 0.0f)
        : from(std::move(from_)), to(std::move(to_)), conditions(std::move(conditions_)), exitTime(exitTime_),
          duration(duration_) {}

    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // When >= 0 the transition also waits until the state's normalized time reaches it
    // (1 = the end of a one-shot).
    float exitTime = -1.0f;
    // Cross-fade length in seconds; the state switches at once and the renderer may blend.
    float duration = 0.0f;
    // Any-state transitions never re-enter the state they lead to unless this is set.
    bool canTransitionToSelf = false;
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    std::string defaultState;  // first state when empty
    std::vector<AnimatorState> states;
    // Tried in order each update: any-state transitions first, then the current state's.
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    AnimatorController& AddFloat(std::string parameter, float value = 0.0f);
    AnimatorController& AddInt(std::string parameter, int value = 0);
    AnimatorController& AddBool(std::string parameter, bool value = false);
    AnimatorController& AddTrigger(std::string parameter);
    AnimatorLayer& BaseLayer();  // made on first use
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// Ready-made graphs.
struct AnimatorGraphs {
    // A prop that loops one clip: variant from "StartAnimation", speed from "Speed"
    // (spectators cheering, dolphins jumping, gulls flapping).
    static AnimatorControllerPtr Prop(std::string stateName, float length);
};

}  // namespace platform
