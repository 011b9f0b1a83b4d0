#pragma once
// Plays an AnimatorController on a model: holds the parameter values, runs the state graph in
// LateUpdate (after the scripts' Update has set this frame's parameters) in scaled time, and
// tells the renderer and tests what plays: the current state, its normalized time, its
// variant, and the last transition.
//
//   anim->SetBool("IsWalking", true);  anim->SetTrigger("Wave");  anim->Play("Sit");
//   anim->CurrentStateName() == "Walk";  anim->NormalizedTime();
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace platform {

struct AnimatorStateInfo {
    std::string_view name;
    // Plays of the clip so far: 0.5 is half way through the first; loops go past 1.
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;
    float speed = 0.0f;  // the effective speed this frame (parameter included)
    int variant = 0;
    bool IsName(std::string_view n) const { return name == n; }
};

struct AnimatorTransitionInfo {
    std::string_view from;
    std::string_view to;
    bool played = false;  // entered by Play rather than by a transition of the graph
    float duration = 0.0f;
};

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(AnimatorControllerPtr controller) { SetController(std::move(controller)); }

    // Replaces the graph; parameters take their defaults and each layer enters its default state.
    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& controller() const { return controller_; }
    float speed = 1.0f;  // the whole animator's speed

    // Unknown names and wrong types are logged once per name and ignored.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Switches straight to the state (no conditions). Logged and ignored for unknown states.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    bool HasState(std::string_view state, int layer = 0) const;

    std::string_view CurrentStateName(int layer = 0) const;
    float NormalizedTime(int layer = 0) const;
    // Where the pose is in the clip, 0..1: the fraction of the current loop, or the clamped
    // time of a one-shot.
    float PoseTime(int layer = 0) const;
    int CurrentVariant(int layer = 0) const;
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    AnimatorTransitionInfo LastTransition(int layer = 0) const;
    // The state left by the last change and how far the cross-fade has gone (1: done).
    std::string_view PreviousStateName(int layer = 0) const;
    float PreviousPoseTime(int layer = 0) const;
    float TransitionBlend(int layer = 0) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    // Runs the graph by `deltaTime` seconds; LateUpdate calls it with the frame's scaled time.
    void Advance(float deltaTime);
    void LateUpdate() override;

private:
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    // What an update reads of a state: the state, its speed parameter and where its transitions
    // start in candidateList_; per layer, where its states start and its any-state transitions.
    struct StatePlan {
        const AnimatorState* state = nullptr;
        int speedParameter = -1;
        uint32_t firstCandidate = 0;
        uint32_t candidateCount = 0;
    };
    struct LayerPlan {
        uint32_t firstState = 0;
        uint32_t firstAny = 0;
        uint32_t anyCount = 0;
    };
    struct LayerState {
        int state = -1;
        // The current state's plan and the layer's own, copied on entering it: the many
        // animators of a scene (every spectator has one) then touch little memory an update.
        StatePlan plan;
        LayerPlan layerPlan;
        float normalizedTime = 0.0f;
        float timeInState = 0.0f;
        int previous = -1;
        float previousNormalizedTime = 0.0f;
        int lastFrom = -1;
        int lastTo = -1;
        bool lastPlayed = false;
        float lastDuration = 0.0f;
    };

    int FindParameter(std::string_view name) const;
    int ParameterFor(std::string_view name, AnimatorParameterType type) const;
    int FindState(int layer, std::string_view name) const;
    const AnimatorState* StateOf(int layer) const;
    struct Resolved;
    float EffectiveSpeed(int layer, int state) const;
    bool ConditionsHold(const AnimatorTransition& t, const Resolved& r) const;
    void ConsumeTriggers(const AnimatorTransition& t, const Resolved& r);
    void Enter(int layer, int state, float normalizedTime, bool played, float duration);
    void Warn(std::string_view name, const char* what) const;
    bool ValidLayer(int layer) const { return layer >= 0 && layer < static_cast<int>(layers_.size()); }

    AnimatorControllerPtr controller_;
    std::vector<ParameterValue> values_;
    std::vector<LayerState> layers_;
    // Each layer's transitions resolved to state and parameter indexes once, and each state's
    // speed parameter (-1: none, or not a float), so that an update compares no names.
    struct Resolved {
        int from;  // -1: any state
        int to;
        std::vector<int> parameters;  // one per condition; -1: no such parameter
    };
    std::vector<std::vector<Resolved>> resolved_;
    std::vector<std::vector<int>> speedParameters_;
    std::vector<StatePlan> statePlans_;
    std::vector<int> candidateList_;  // transition indices, one state's range after another
    mutable std::vector<std::string> warned_;
};

}  // namespace platform
