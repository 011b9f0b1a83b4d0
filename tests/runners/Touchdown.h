#pragma once
// A recorder for a road's collider: where, heading where and at which physics step a body last
// came down on it. A runner's own landing moves it on along the path in the same frame; this is
// the touch itself.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"

namespace runnertest {

struct Touchdown : platform::Component {
    platform::Vector3 at;
    float yaw = 0.0f;
    int64_t step = -1;
    void OnCollisionEnter(const platform::Collision& collision) override {
        at = collision.gameObject->transform().Position();
        yaw = collision.gameObject->transform().EulerAngles().y;
        step = platform::PhysicsWorld::Of(scene()).stepCount();
    }
};

}  // namespace runnertest
