#pragma once
// The Bullet world of one scene, made when the scene first needs it (a collider or body going
// live, a query, the collision matrix) and destroyed after the scene's objects. It takes each of
// the scene's fixed steps at frame step 3 (Scene::Frame keeps the accumulator). In a step,
// transforms moved by code are written into the world first; then dynamic bodies write their
// poses back and trigger-enter and collision-enter events go out in collider creation order.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/SceneSystem.h"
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

class PhysicsWorld : public SceneSystem {
public:
    static constexpr SystemSlot slot = SystemSlot::Physics;
    static constexpr int layerCount = 32;

    // The scene's world, made on first use.
    static PhysicsWorld& Of(Scene& scene);

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    // One step of Time::fixedDeltaTime (the scene calls it; benchmarks step a world alone).
    void FixedStep() override;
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
