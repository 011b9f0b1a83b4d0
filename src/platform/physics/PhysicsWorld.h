#pragma once
// The Bullet world of one scene. The scene makes it first and destroys it last, and calls
// Simulate at frame step 3: fixed steps of Time::fixedDeltaTime of scaled time from an
// accumulator (none at time scale 0). A frame catches up on all the steps its time holds, up to
// the longest frame the engine allows (Time::maxFrameTime, 20 steps); only time beyond that (a
// time scale above 1 on a long frame) is dropped. Before each step,
// transforms moved by code are written into the world; after it, dynamic bodies write their
// poses back and trigger-enter and collision-enter events go out in collider creation order.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Physics.h"

namespace platform {

class Scene;
class Collider;
class Rigidbody;
namespace detail {
struct BodyState;
struct ColliderState;
}  // namespace detail

class PhysicsWorld {
public:
    // Enough for a frame of Time::maxFrameTime at time scale 1.
    static constexpr int maxStepsPerFrame = static_cast<int>(Time::maxFrameTime / Time::fixedDeltaTime + 0.5f);
    static constexpr int layerCount = 32;

    explicit PhysicsWorld(Scene& scene);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // `beforeStep` runs before each fixed step (the scene's FixedUpdate pass).
    void Simulate(float scaledDeltaTime, const std::function<void()>& beforeStep = {});
    // Fixed steps taken since the world was made.
    int64_t stepCount() const;

    Vector3 gravity() const;
    void SetGravity(Vector3 g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);
    int OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int maxResults, int layerMask,
                              QueryTriggerInteraction triggers);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                    int layerMask, QueryTriggerInteraction triggers);
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    void SyncTransforms();

    // What the world holds and does, for benchmarks and diagnostics.
    struct Stats {
        int bodies = 0;
        int awakeBodies = 0;
        int colliders = 0;
        int pairs = 0;      // broadphase pairs
        int manifolds = 0;  // pairs with contact points after the last step
    };
    Stats stats() const;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    friend struct detail::BodyState;
    friend struct detail::ColliderState;

    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
