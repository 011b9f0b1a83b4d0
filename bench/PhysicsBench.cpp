// Physics steps and queries at race scale: sixteen runners on an ~8,000-triangle road with
// 150 trigger volumes (pickups, trampolines, walls, markers).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {

constexpr float roadLength = 1000.0f;
constexpr float roadWidth = 10.0f;
constexpr int segments = 400;  // along
constexpr int lanes = 10;      // across: 400 x 10 quads = 8,000 triangles
constexpr int runnerCount = 16;
constexpr int triggerCount = 150;

struct RaceWorld {
    Scene scene;
    std::vector<Transform*> runners;
    float travelled = 0.0f;

    explicit RaceWorld(bool kinematicRunners) {
        GameObject* road = scene.CreateGameObject("road");
        road->layer = 9;
        std::vector<Vector3> v;
        std::vector<uint32_t> idx;
        for (int s = 0; s <= segments; ++s)
            for (int l = 0; l <= lanes; ++l) {
                float z = roadLength * s / segments;
                // A gentle wave so that the road is not one flat plane.
                v.push_back({-roadWidth / 2 + roadWidth * l / lanes, std::sin(z * 0.05f) * 2.0f, z});
            }
        uint32_t row = lanes + 1;
        for (uint32_t s = 0; s < segments; ++s)
            for (uint32_t l = 0; l < lanes; ++l) {
                uint32_t a = s * row + l, b = a + 1, c = a + row, d = c + 1;
                idx.insert(idx.end(), {a, c, b, b, c, d});
            }
        road->AddComponent<MeshCollider>()->SetMesh(std::move(v), std::move(idx));

        for (int i = 0; i < triggerCount; ++i) {
            GameObject* t = scene.CreateGameObject("trigger");
            t->layer = 8 + i % 5;
            float z = roadLength * (i + 0.5f) / triggerCount;
            t->transform().SetPosition({-3.0f + (i % 3) * 3.0f, std::sin(z * 0.05f) * 2.0f + 1.0f, z});
            t->AddComponent<BoxCollider>(Vector3{2, 2, 1})->SetIsTrigger(true);
        }

        for (int i = 0; i < runnerCount; ++i) {
            GameObject* r = scene.CreateGameObject("runner");
            r->layer = 13;
            auto* rb = r->AddComponent<Rigidbody>();
            rb->SetUseGravity(false);
            rb->SetIsKinematic(kinematicRunners);
            rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
            r->AddComponent<CapsuleCollider>(0.5f, 2.0f);
            runners.push_back(&r->transform());
        }
        Place();
        PhysicsWorld::Of(scene).FixedStep();
    }

    // Runners move by code along the road at race speed, spread across it.
    void Place() {
        travelled = std::fmod(travelled + 0.5f, roadLength - 50.0f);
        for (int i = 0; i < runnerCount; ++i) {
            float z = travelled + (i / 4) * 3.0f;
            float x = -3.75f + (i % 4) * 2.5f + std::sin(z * 0.1f + i) * 0.5f;
            runners[static_cast<size_t>(i)]->SetPosition({x, std::sin(z * 0.05f) * 2.0f + 1.0f, z});
        }
    }
};

void BM_PhysicsStep16Runners(benchmark::State& state) {
    RaceWorld w(true);
    PhysicsWorld& physics = PhysicsWorld::Of(w.scene);
    for (auto _ : state) {
        w.Place();
        physics.FixedStep();
    }
}
BENCHMARK(BM_PhysicsStep16Runners);

// One measured step of the dynamic world, out of line for an instruction profile
// (valgrind --tool=callgrind --toggle-collect='*MeasuredDynamicStep*').
[[gnu::noinline]] void MeasuredDynamicStep(RaceWorld& w) {
    w.Place();
    PhysicsWorld::Of(w.scene).FixedStep();
}

// The game's runners are dynamic bodies without gravity, put on the road by code each frame.
void BM_PhysicsStep16DynamicRunners(benchmark::State& state) {
    RaceWorld w(false);
    for (auto _ : state) MeasuredDynamicStep(w);
}
BENCHMARK(BM_PhysicsStep16DynamicRunners);

// What airborne runners do each frame: one shadow cast down and one marker search.
void BM_PhysicsQueries16Runners(benchmark::State& state) {
    RaceWorld w(true);
    PhysicsWorld& physics = PhysicsWorld::Of(w.scene);
    Collider* found[16];
    for (auto _ : state) {
        for (Transform* r : w.runners) {
            RaycastHit hit;
            Vector3 p = r->Position();
            benchmark::DoNotOptimize(physics.SphereCast(p + Vector3{0, 1, 0}, 0.5f, Vector3::down(), hit, 100.0f,
                                                        (1 << 4) | (1 << 9) | (1 << 10), QueryTriggerInteraction::Collide));
            benchmark::DoNotOptimize(
                physics.OverlapSphereNonAlloc(p, 10.0f, found, 16, 1 << 8, QueryTriggerInteraction::Collide));
        }
    }
}
BENCHMARK(BM_PhysicsQueries16Runners);

// The shadow casts alone: one sphere straight down from each runner onto the road.
void BM_SphereCastDown16Runners(benchmark::State& state) {
    RaceWorld w(true);
    PhysicsWorld& physics = PhysicsWorld::Of(w.scene);
    for (auto _ : state) {
        for (Transform* r : w.runners) {
            RaycastHit hit;
            benchmark::DoNotOptimize(physics.SphereCast(r->Position() + Vector3{0, 1, 0}, 0.5f, Vector3::down(), hit, 100.0f,
                                                        (1 << 4) | (1 << 9) | (1 << 10), QueryTriggerInteraction::Collide));
        }
    }
}
BENCHMARK(BM_SphereCastDown16Runners);

}  // namespace
