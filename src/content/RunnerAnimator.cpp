/*
 * Builds the state graph that animates a runner: parameters first, then the states that read some
 * of them, then the transitions tested against them. Everything is tied together by name strings,
 * so a parameter or state renamed in one place must be renamed in the others too. The small
 * helpers above the builder only shorten the transition table, and each call of the builder
 * returns a fresh controller.
 */
#include "content/RunnerAnimator.h"

#include <memory>
#include <utility>

namespace content {
namespace {

using namespace platform;

using Mode = AnimatorConditionMode;

AnimatorCondition Is(std::string parameter) { return {Mode::If, std::move(parameter)}; }
AnimatorCondition IsNot(std::string parameter) { return {Mode::IfNot, std::move(parameter)}; }

// With toSelf false, a bool that stays set does not keep re-entering the state it has already led
// to. The trigger-driven one-shots pass true so that a new trigger restarts them.
AnimatorTransition FromAny(std::string to, std::vector<AnimatorCondition> conditions, bool toSelf = false) {
    AnimatorTransition t("", std::move(to), std::move(conditions), -1.0f, 0.1f);
    t.canTransitionToSelf = toSelf;
    return t;
}

// The default exitTime of -1 sets no exit point, so the conditions alone decide. A value of 1
// waits for the state's full length, which for Rolling is 0.6 s.
AnimatorTransition From(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                        float exitTime = -1.0f) {
    return AnimatorTransition(std::move(from), std::move(to), std::move(conditions), exitTime, 0.15f);
}

}  // namespace

platform::AnimatorControllerPtr RunnerAnimator() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Runner";
    // IdleSpeed starts at 1 because it scales Idle's playback; at 0 the idle would stand frozen.
    c->AddFloat("RunSpeed", 0.0f)
        .AddFloat("IdleSpeed", 1.0f)
        .AddInt("IdleRandom", 0)
        .AddBool("IsRunning")
        .AddBool("IsFalling")
        .AddBool("IsRolling")
        .AddBool("IsSwimming")
        .AddBool("IsDancing")
        .AddTrigger("Stumble")
        .AddTrigger("KnockedBack");

    // This must stay a reference, since a copy would be filled in and then lost.
    AnimatorLayer& layer = c->BaseLayer();
    // Run's rate is RunSpeed / 16, so 8 m/s plays at half rate and a stride takes 1.6 s.
    layer.defaultState = "Idle";
    // "RunSpeed" is the runner's speed in m/s: one stride cycle per 0.8 s at 16 m/s.
    layer.states = {
        AnimatorState("Idle", 2.0f, true, 1.0f, "IdleSpeed", "IdleRandom"),
        AnimatorState("Run", 0.8f, true, 1.0f / 16.0f, "RunSpeed"),
        AnimatorState("Falling", 1.0f, true),
        AnimatorState("Rolling", 0.6f, false),
        AnimatorState("Swimming", 1.2f, true),
        AnimatorState("Dancing", 1.6f, true),
        AnimatorState("Upset", 2.0f, true),
        AnimatorState("Stumble", 0.7f, false),
        AnimatorState("KnockedBack", 1.0f, false),
    };
    // The three exits from Falling exclude one another: with IsFalling and IsRolling clear and
    // IsRunning set, just the one to Run matches. No entry names Upset, so it is left through the
    // any-state entries or by direct play.
    layer.transitions = {
        // Any state, in priority order. A second hit or trip restarts its one-shot.
        FromAny("Swimming", {Is("IsSwimming")}),
        FromAny("Dancing", {Is("IsDancing")}),
        FromAny("Falling", {Is("IsFalling")}),
        FromAny("KnockedBack", {Is("KnockedBack")}, true),
        FromAny("Stumble", {Is("Stumble")}, true),
        // Ground states.
        From("Idle", "Run", {Is("IsRunning")}),
        From("Run", "Idle", {IsNot("IsRunning")}),
        // Landing rolls, then runs on.
        From("Falling", "Rolling", {IsNot("IsFalling"), Is("IsRolling")}),
        From("Falling", "Run", {IsNot("IsFalling"), IsNot("IsRolling"), Is("IsRunning")}),
        From("Falling", "Idle", {IsNot("IsFalling"), IsNot("IsRolling"), IsNot("IsRunning")}),
        From("Swimming", "Run", {IsNot("IsSwimming"), Is("IsRunning")}),
        From("Swimming", "Idle", {IsNot("IsSwimming"), IsNot("IsRunning")}),
        From("Dancing", "Run", {IsNot("IsDancing"), Is("IsRunning")}),
        From("Dancing", "Idle", {IsNot("IsDancing"), IsNot("IsRunning")}),
        // One-shots return to the run when they end (or stand idle once the race is over).
        From("Rolling", "Run", {Is("IsRunning")}, 1.0f),
        From("Rolling", "Idle", {IsNot("IsRunning")}, 1.0f),
        From("Stumble", "Run", {Is("IsRunning")}, 1.0f),
        From("Stumble", "Idle", {IsNot("IsRunning")}, 1.0f),
        From("KnockedBack", "Run", {Is("IsRunning")}, 1.0f),
        From("KnockedBack", "Idle", {IsNot("IsRunning")}, 1.0f),
    };
    return c;
}

}  // namespace content
