// A seeded race in full swing, headless: the whole frame (sixteen runners, physics, triggers,
// routines, tweens, standings) and the physics step alone of the same world at the same moment.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "scene/GameScene.h"

namespace {

constexpr float kMidRaceSeconds = 20.0f;
// Each measured run plays this many frames on from the same seeded moment of the race.
constexpr int kFrames = 600;

struct Race {
    std::filesystem::path saveDir;
    platform::Scene scene;
    scene::GameScene game;

    Race() {
        platform::Log::SetQuiet(true);
        // Per process: other runs of the benchmark may share the machine.
        saveDir = std::filesystem::temp_directory_path() / ("splashdash-bench-race-" + std::to_string(getpid()));
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        platform::Random::InitState(3);
        game = scene::BuildGameScene(scene, {SPLASHDASH_DATA_DIR, saveDir.string(), nullptr});
        game::GameManager* gm = game.gameManager;
        if (!gm) return;
        for (int f = 0; f < 60 * 30 && !gm->IsMenuOpen(); ++f) scene.Frame(platform::Time::fixedDeltaTime);
        gm->StartRace();
        for (int f = 0; f < 60 * 4 && !gm->race.raceStarted; ++f) scene.Frame(platform::Time::fixedDeltaTime);
        for (int f = 0; f < static_cast<int>(kMidRaceSeconds * 60); ++f) scene.Frame(platform::Time::fixedDeltaTime);
    }
    ~Race() { std::filesystem::remove_all(saveDir); }
};

// One measured frame, kept out of line so that an instruction profile can collect exactly the
// measured frames: valgrind --tool=callgrind --toggle-collect='*MeasuredRaceFrame*'.
[[gnu::noinline]] void MeasuredRaceFrame(platform::Scene& scene) { scene.Frame(platform::Time::fixedDeltaTime); }

void BM_RaceFrame(benchmark::State& state) {
    auto race = std::make_unique<Race>();
    if (!race->game.ok) {
        state.SkipWithError("the game scene did not build");
        return;
    }
    const uint64_t allocationsBefore = bench::AllocationCount();
    const uint64_t bulletBefore = bench::BulletAllocationCount();
    race->scene.ResetProfile();
    race->scene.SetProfiling(true);
    for (auto _ : state) MeasuredRaceFrame(race->scene);
    race->scene.SetProfiling(false);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocationsBefore) / frames;
    state.counters["bullet_allocs_per_frame"] = static_cast<double>(bench::BulletAllocationCount() - bulletBefore) / frames;
    // The frame's own physics step, timed inside the frame: the rest is the game's work
    // (its updates, the physics queries they make, routines, tweens, animation).
    const platform::Scene::FrameProfile& p = race->scene.profile();
    const double total = p.starts + p.physics + p.update + p.routines + p.tweens + p.lateUpdate + p.destroy;
    state.counters["physics_us"] = 1e6 * p.physics / frames;
    state.counters["update_us"] = 1e6 * p.update / frames;
    state.counters["late_update_us"] = 1e6 * p.lateUpdate / frames;
    state.counters["frame_per_physics"] = p.physics > 0.0 ? total / p.physics : 0.0;
    state.counters["runners"] = static_cast<double>(race->game.gameManager->AllRunners().size());
    const platform::PhysicsWorld::Stats world = platform::PhysicsWorld::Of(race->scene).stats();
    state.counters["bodies_awake"] = world.awakeBodies;
    state.counters["bodies"] = world.bodies;
    state.counters["colliders"] = world.colliders;
    state.counters["pairs"] = world.pairs;
    state.counters["manifolds"] = world.manifolds;
}

// The physics step of the race frame, timed inside each frame: the same world at the same
// moment, with the runners, detectors and sliding walls moved by the game as in a race.
void BM_RacePhysicsStep(benchmark::State& state) {
    auto race = std::make_unique<Race>();
    if (!race->game.ok) {
        state.SkipWithError("the game scene did not build");
        return;
    }
    race->scene.SetProfiling(true);
    for (auto _ : state) {
        race->scene.ResetProfile();
        race->scene.Frame(platform::Time::fixedDeltaTime);
        state.SetIterationTime(race->scene.profile().physics);
    }
    race->scene.SetProfiling(false);
}

// The same world stepped over and over with nothing moved by code: within seconds its bodies
// sleep, so this is what the world costs when nothing happens in it.
void BM_RaceIdlePhysicsStep(benchmark::State& state) {
    auto race = std::make_unique<Race>();
    if (!race->game.ok) {
        state.SkipWithError("the game scene did not build");
        return;
    }
    for (auto _ : state) platform::PhysicsWorld::Of(race->scene).FixedStep();
}

}  // namespace

BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFrames)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RacePhysicsStep)->Unit(benchmark::kMicrosecond)->Iterations(kFrames)->Repetitions(5)->UseManualTime()->ReportAggregatesOnly(true);
BENCHMARK(BM_RaceIdlePhysicsStep)->Unit(benchmark::kMicrosecond)->Iterations(kFrames)->Repetitions(5)->ReportAggregatesOnly(true);
