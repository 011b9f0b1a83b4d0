// One frame of a busy scene: a thousand timed routines, a thousand repeating scheduled calls
// and a thousand looping tweens, all live for the whole run.
#include <benchmark/benchmark.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineComponent.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/Tween.h"

namespace {

using namespace platform;

struct Busy : RoutineComponent {
    int ticks = 0;
    // Ties the name to the method, so that InvokeRepeating can be given "Tick" as a string.
    Busy() { RegisterCall("Tick", &Busy::Tick); }
    void Tick() { ++ticks; }
    // Never finishes by itself: each round takes the timed wait plus one more frame, so both kinds
    // of suspension are exercised.
    Routine Loop(float wait) {
        for (;;) {
            co_await Wait(wait);
            ++ticks;
            co_await NextFrame();
        }
    }
};

void BM_RoutinesTweens(benchmark::State& state) {
    Log::SetQuiet(true);
    Scene scene;
    constexpr int kCount = 1000;
    for (int i = 0; i < kCount; ++i) {
        GameObject* o = scene.CreateGameObject("busy");
        auto* b = o->AddComponent<Busy>();
        // Runs from 0 to 0.049 s, twenty objects to each value, so waits last 0.05 to 0.099 s and
        // the timers do not all fall due on the same frame.
        float spread = 0.001f * static_cast<float>(i % 50);
        b->StartRoutine("Loop", b->Loop(0.05f + spread));
        b->InvokeRepeating("Tick", 0.1f, 0.1f + spread);
        // Endless loops keep the tween count steady; odd objects ease linearly, even ones with
        // OutQuad.
        Tween::LocalMoveX(o->transform(), 3.6f, 0.9f + spread)
            .SetEase(i % 2 ? Ease::Linear : Ease::OutQuad)
            .SetLoops(-1, LoopType::Yoyo);
    }
    // One simulated second outlasts the longest wait, repeat period and tween pass (0.949 s).
    for (int i = 0; i < 60; ++i) scene.Frame(1.0f / 60.0f);  // warm the pools
    for (auto _ : state) scene.Frame(1.0f / 60.0f);
    // Read after the timed loop, these show how much was still live at the end.
    state.counters["routines"] = static_cast<double>(RoutineScheduler::Of(scene).routineCount());
    state.counters["invokes"] = static_cast<double>(RoutineScheduler::Of(scene).invokeCount());
    state.counters["tweens"] = static_cast<double>(TweenManager::Of(scene).ActiveCount());
    Log::SetQuiet(false);
}
BENCHMARK(BM_RoutinesTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
