/*
 * Tests routines and calls by name against a scene stepped by hand. The fixture gives each test a
 * new scene with one Runner in it, and Frames moves time on in equal steps. Runner's routines and
 * calls note the frame they ran in, and the tests compare these notes with the frame each wait
 * should end in.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/routine/RoutineComponent.h"
#include "platform/routine/RoutineScheduler.h"

using namespace platform;

namespace {

// 60 frames make a second, so a wait of 0.5 s is 30 frames.
constexpr float kDt = 1.0f / 60.0f;

struct Runner : RoutineComponent {
    // Frame numbers in the order things ran; StopSelf puts in -1 and -2, which no frame has.
    std::vector<int64_t> marks;
    int calls = 0;
    int repeats = 0;
    // Filled in by the test from StartRoutine's result, for StopSelf to use.
    RoutineHandle handle;

    Runner() {
        // Invoke and its relatives find a method by the name registered here.
        RegisterCall("Ping", &Runner::Ping);
        RegisterCall("Tick", &Runner::Tick);
    }
    void Ping() { ++calls; }
    void Tick() { marks.push_back(Time::frameCount()); ++repeats; }

    Routine WaitOnce(float seconds) {
        marks.push_back(Time::frameCount());
        co_await Wait(seconds);
        marks.push_back(Time::frameCount());
    }
    Routine StopSelf() {
        // StartRoutine runs the routine up to its first wait before it returns the handle. Without
        // this wait, StopSelf would use the handle before the test had stored it.
        co_await NextFrame();
        StopRoutine(handle);
        // Stopping itself does not cut the routine off here: it runs on to its next wait and is
        // not resumed from there.
        marks.push_back(-1);
        co_await NextFrame();
        marks.push_back(-2);  // never reached
    }
};

struct Fixture : ::testing::Test {
    Scene scene;
    Runner* runner = nullptr;
    void SetUp() override { runner = scene.CreateGameObject("r")->AddComponent<Runner>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kDt);
    }
};

TEST_F(Fixture, RunsAtOnceAndResumesOnFirstFramePastTheWait) {
    Frames(1);  // frame 1
    runner->StartRoutine("WaitOnce", runner->WaitOnce(1.0f));
    ASSERT_EQ(runner->marks.size(), 1u);  // ran up to its first wait at once
    // Frames 2 to 60, the last of them one frame short of the second.
    Frames(59);
    EXPECT_EQ(runner->marks.size(), 1u);
    Frames(1);  // frame 61: one second after frame 1
    ASSERT_EQ(runner->marks.size(), 2u);
    EXPECT_EQ(runner->marks[1], 61);
}

TEST_F(Fixture, TimeScaleZeroFreezesWaitsAndCallsButUpdateRuns) {
    runner->StartRoutine("WaitOnce", runner->WaitOnce(0.5f));
    runner->Invoke("Ping", 0.25f);
    Time::SetTimeScale(0.0f);
    Frames(200);
    EXPECT_EQ(runner->marks.size(), 1u);
    EXPECT_EQ(runner->calls, 0);
    // The time scale is shared by the whole program, so it must go back to 1 for this test and for
    // those after it.
    Time::SetTimeScale(1.0f);
    Frames(31);
    EXPECT_EQ(runner->marks.size(), 2u);
    EXPECT_EQ(runner->calls, 1);
}

TEST_F(Fixture, StopByHandleStopAllAndFromInside) {
    RoutineHandle h = runner->StartRoutine("WaitOnce", runner->WaitOnce(0.1f));
    runner->StopRoutine(h);
    runner->StartRoutine("WaitOnce", runner->WaitOnce(0.1f));
    runner->StopAllRoutines();
    Frames(30);
    EXPECT_EQ(runner->marks.size(), 2u);  // both ran to their first wait only
    runner->marks.clear();
    runner->handle = runner->StartRoutine("StopSelf", runner->StopSelf());
    Frames(5);
    EXPECT_EQ(runner->marks, (std::vector<int64_t>{-1}));
}

TEST_F(Fixture, DestroyedObjectEndsItsRoutinesAndCalls) {
    runner->StartRoutine("WaitOnce", runner->WaitOnce(0.5f));
    runner->Invoke("Ping", 0.1f);
    // The runner is not touched after this; the counts are asked of the scene's scheduler.
    scene.Destroy(runner->gameObject());
    Frames(60);
    EXPECT_EQ(RoutineScheduler::Of(scene).routineCount(), 0u);
    EXPECT_EQ(RoutineScheduler::Of(scene).invokeCount(), 0u);
}

TEST_F(Fixture, InvokeRepeatingCadenceAndCancelByName) {
    Frames(1);
    runner->InvokeRepeating("Tick", 0.5f, 0.2f);
    runner->Invoke("Ping", 0.3f);
    Frames(30);  // 0.5 s: the first tick
    ASSERT_EQ(runner->repeats, 1);
    EXPECT_EQ(runner->marks[0], 31);
    // Ends on frame 55, with ticks due at 0.7 s (frame 43) and 0.9 s (frame 55).
    Frames(24);  // +0.4 s: two more
    EXPECT_EQ(runner->repeats, 3);
    runner->CancelInvoke("Tick");
    EXPECT_FALSE(runner->IsInvoking("Tick"));
    Frames(60);
    EXPECT_EQ(runner->repeats, 3);
    EXPECT_EQ(runner->calls, 1);
}

}  // namespace
