#pragma once
// A scene for the physics tests whose objects log every trigger and collision event they hear,
// and a flat triangle grid to stand in for a road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physicstest {

using namespace platform;

// Writes every event its object hears: "T <self> <other>" or "C <self> <other>".
struct Hits : Component {
    std::vector<std::string>* log;
    Collision last;
    explicit Hits(std::vector<std::string>* l) : log(l) {}
    void OnTriggerEnter(Collider& other) override {
        log->push_back("T " + gameObject()->name + " " + other.gameObject()->name);
    }
    void OnCollisionEnter(const Collision& c) override {
        log->push_back("C " + gameObject()->name + " " + c.collider->gameObject()->name);
        last = c;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // outlives the scene
    Scene scene;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60.0f);
    }
    GameObject* Object(const char* name, Vector3 position, int layer = 0, GameObject* parent = nullptr) {
        GameObject* o = scene.CreateGameObject(name, parent);
        o->transform().SetPosition(position);
        o->layer = layer;
        o->AddComponent<Hits>(&log);
        return o;
    }
    // A body moved only by code.
    Rigidbody* Kinematic(GameObject* o) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        return rb;
    }
    GameObject* StaticTrigger(const char* name, Vector3 position, Vector3 size, int layer = 0) {
        GameObject* o = Object(name, position, layer);
        o->AddComponent<BoxCollider>(size)->SetIsTrigger(true);
        return o;
    }
    long Count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
};

// A flat grid of triangles at height y, 2 m cells over [-half, half]².
inline void FlatGrid(MeshCollider& mesh, float half, float y) {
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    int cells = static_cast<int>(half);
    int row = cells + 1;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) v.push_back({-half + 2.0f * x, y, -half + 2.0f * z});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            uint32_t a = static_cast<uint32_t>(z * row + x), b = a + 1, c = a + static_cast<uint32_t>(row), d = c + 1;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    mesh.SetMesh(std::move(v), std::move(idx));
}

}  // namespace physicstest
