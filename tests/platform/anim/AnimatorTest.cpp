/*
 * Steps small scenes at a fixed rate and checks which state an animator is in after its parameters
 * change, along with its normalized time, variant and last transition. Parameter changes show
 * after the next frame, while Play takes effect at once. Most tests share a fixture that puts the
 * runner graph on one object; the last builds its own graphs to pin down conditions and exit
 * times. State carries over from step to step within a test, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/RunnerAnimator.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace platform;

namespace {

// Frame counts below are lengths times 60: 36 frames for 0.6 s, 42 for 0.7 s.
constexpr float kDt = 1.0f / 60.0f;

struct RunnerAnimator : ::testing::Test {
    Scene scene;
    // Belongs to the scene; null until SetUp has run.
    Animator* anim = nullptr;
    void SetUp() override {
        anim = scene.CreateGameObject("character")->AddComponent<Animator>(content::RunnerAnimator());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kDt);
    }
    std::string State() const { return std::string(anim->CurrentStateName()); }
};

TEST_F(RunnerAnimator, BoolsDriveTheStates) {
    EXPECT_EQ(State(), "Idle");
    struct Step {
        const char* parameter;
        bool value;
        const char* expected;
    };
    // A race: start running, launch, land and roll, run, fall in the water; then set up again.
    for (const Step& s : std::vector<Step>{{"IsRunning", true, "Run"},
                                           {"IsFalling", true, "Falling"},
                                           {"IsRolling", true, "Falling"},  // still in the air
                                           {"IsFalling", false, "Rolling"},
                                           {"IsSwimming", true, "Swimming"},
                                           {"IsSwimming", false, "Run"},
                                           {"IsDancing", true, "Dancing"},
                                           {"IsRunning", false, "Dancing"},
                                           {"IsDancing", false, "Idle"}}) {
        // Each row starts from the state and bools the previous one left. IsRolling stays true
        // after its row, yet leaving the water leads to Run, not back to Rolling.
        anim->SetBool(s.parameter, s.value);
        Frames(1);
        EXPECT_EQ(State(), s.expected) << s.parameter << " = " << s.value;
    }
    // The landing roll is a one-shot that runs on.
    anim->SetBool("IsRunning", true);
    anim->SetBool("IsFalling", true);
    // Still true from the table, so it is cleared before the new launch and set again only on
    // landing.
    anim->SetBool("IsRolling", false);
    Frames(2);
    anim->SetBool("IsFalling", false);
    anim->SetBool("IsRolling", true);
    Frames(1);
    EXPECT_EQ(State(), "Rolling");
    Frames(36);  // its 0.6 s
    // IsRolling is still true here: the roll ends by its length, not by its bool.
    EXPECT_EQ(State(), "Run");
    EXPECT_EQ(anim->LastTransition().from, "Rolling");
}

TEST_F(RunnerAnimator, TriggersFireOnceAndReturnToRun) {
    anim->SetBool("IsRunning", true);
    Frames(1);
    struct Case {
        const char* trigger;
        int frames;  // the one-shot's length
    };
    for (const Case& c : {Case{"Stumble", 42}, Case{"KnockedBack", 60}}) {
        anim->SetTrigger(c.trigger);
        // A pending trigger reads as true until a transition uses it up.
        EXPECT_TRUE(anim->GetBool(c.trigger));
        Frames(1);
        EXPECT_EQ(State(), c.trigger);
        EXPECT_FALSE(anim->GetBool(c.trigger)) << "consumed by the transition";
        EXPECT_EQ(anim->LastTransition().from, "Run");
        // The first frame only enters the state, so Stumble's 42 frames are that one plus 41 more,
        // and the 43rd frame leaves it.
        Frames(c.frames - 1);
        EXPECT_EQ(State(), c.trigger);
        Frames(1);
        EXPECT_EQ(State(), "Run");
        Frames(120);
        EXPECT_EQ(State(), "Run") << "fired once";
    }
    // A trigger reset before the graph saw it does nothing.
    anim->SetTrigger("Stumble");
    anim->ResetTrigger("Stumble");
    Frames(1);
    EXPECT_EQ(State(), "Run");
}

TEST_F(RunnerAnimator, SpeedParameterScalesNormalizedTime) {
    struct Case {
        const char* state;
        const char* parameter;
        float value;
        float afterOneSecond;
    };
    // Expected value is speed times one second over the clip length: 2 / 2 = 1.0 and 0.5 / 2 =
    // 0.25 for Idle, (32 / 16) / 0.8 = 2.5 for Run. Whole loops are counted, so it can pass 1.
    for (const Case& c : {Case{"Idle", "IdleSpeed", 2.0f, 1.0f},      // 2 s clip at twice the speed
                          Case{"Idle", "IdleSpeed", 0.5f, 0.25f},
                          Case{"Run", "RunSpeed", 32.0f, 2.5f},       // 0.8 s stride at 2x of 16 m/s
                          Case{"Run", "RunSpeed", 0.0f, 0.0f}}) {
        // The bool has to agree with the state played, or the graph would leave it during the 60
        // frames.
        anim->SetBool("IsRunning", std::string(c.state) == "Run");
        anim->SetFloat(c.parameter, c.value);
        // Play restarts the clip, so the second Idle case does not continue from the first one's
        // time.
        anim->Play(c.state);
        Frames(60);
        EXPECT_EQ(State(), c.state);
        EXPECT_NEAR(anim->NormalizedTime(), c.afterOneSecond, 1e-3f) << c.parameter << " " << c.value;
    }
    EXPECT_NEAR(anim->PoseTime(), 0.0f, 1e-3f);
}

TEST_F(RunnerAnimator, PlayEntersAStateAtOnce) {
    anim->SetBool("IsRunning", true);
    Frames(1);
    anim->Play("Upset");
    EXPECT_EQ(State(), "Upset");
    EXPECT_TRUE(anim->LastTransition().played);
    EXPECT_EQ(anim->LastTransition().from, "Run");
    Frames(200);
    EXPECT_EQ(State(), "Upset") << "sulks until set up again, whatever the bools";

    anim->Play("Run", 0, 0.5f);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.5f);

    anim->SetInteger("IdleRandom", 3);
    anim->SetBool("IsRunning", false);
    anim->Play("Idle");
    // No frame has run since Play: the variant is picked from IdleRandom on entry.
    EXPECT_EQ(anim->CurrentVariant(), 3);
    EXPECT_EQ(anim->GetCurrentStateInfo().variant, 3);

    std::vector<std::string> warnings;
    Log::SetSink([&](LogLevel, std::string_view m) { warnings.emplace_back(m); });
    anim->Play("Moonwalk");
    // The bool keeps its false value, and the repeat adds no warning: three bad calls, two
    // messages.
    anim->SetFloat("IsRunning", 1.0f);  // wrong type
    anim->SetFloat("IsRunning", 1.0f);
    // The sink holds a reference to the local warnings, so it is removed before that goes out of
    // scope.
    Log::SetSink({});
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(anim->GetBool("IsRunning"));
    EXPECT_EQ(warnings.size(), 2u) << "each bad name is logged once";
}

TEST(Animator, ConditionsAndExitTimesOfAnAuthoredGraph) {
    Scene scene;
    auto controller = std::make_shared<AnimatorController>();
    controller->AddFloat("f").AddInt("i").AddBool("b");
    AnimatorLayer& layer = controller->BaseLayer();
    layer.states = {{"A", 1.0f, true}, {"B", 1.0f, true}, {"C", 0.5f, false}};
    // All conditions of a transition must hold together. C to A has none and waits only for
    // normalized time 1, the end of its 0.5 s clip.
    layer.transitions = {
        {"A", "B", {{AnimatorConditionMode::Greater, "f", 0.5f}, {AnimatorConditionMode::IfNot, "b", 0}}},
        {"B", "C", {{AnimatorConditionMode::Equals, "i", 2}}},
        {"C", "A", {}, 1.0f},
        {"B", "A", {{AnimatorConditionMode::Less, "f", -1.0f}}},
    };
    auto* anim = scene.CreateGameObject("prop")->AddComponent<Animator>(controller);
    auto frame = [&] { scene.Frame(kDt); return std::string(anim->CurrentStateName()); };
    anim->SetFloat("f", 0.5f);
    // Greater is strict: 0.5 against a threshold of 0.5 does not pass.
    EXPECT_EQ(frame(), "A");  // not greater
    anim->SetBool("b", true);
    anim->SetFloat("f", 0.6f);
    EXPECT_EQ(frame(), "A");  // b blocks it
    anim->SetBool("b", false);
    EXPECT_EQ(frame(), "B");
    anim->SetInteger("i", 1);
    EXPECT_EQ(frame(), "B");
    anim->SetInteger("i", 2);
    EXPECT_EQ(frame(), "C");
    // With the entering frame this makes 30 frames in C; the next one completes the 0.5 s and
    // moves on.
    for (int n = 0; n < 29; ++n) EXPECT_EQ(frame(), "C");
    EXPECT_EQ(frame(), "A");  // at its exit time

    // A prop graph: one looping clip, variant and speed from its parameters.
    auto* crowd = scene.CreateGameObject("spectator")->AddComponent<Animator>(AnimatorGraphs::Prop("Cheer", 2.0f));
    crowd->SetInteger("StartAnimation", 2);
    crowd->SetFloat("Speed", 4.0f);
    for (int n = 0; n < 60; ++n) scene.Frame(kDt);
    EXPECT_EQ(crowd->CurrentStateName(), "Cheer");
    EXPECT_EQ(crowd->CurrentVariant(), 2);
    // One second at speed 4 through a 2 s clip makes two full loops.
    EXPECT_NEAR(crowd->NormalizedTime(), 2.0f, 1e-3f);
}

}  // namespace
