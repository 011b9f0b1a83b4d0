/*
 * Hands each static physics call to the physics world of the scene that is current at that moment.
 * No state is kept here, so gravity and layer settings go to that one world. The hit helpers at
 * the end look up the collider's body when asked, not when the cast was made.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {
PhysicsWorld& World() { return PhysicsWorld::Of(Scene::Current()); }
}  // namespace

Vector3 Physics::gravity() { return World().gravity(); }
void Physics::SetGravity(Vector3 g) { World().SetGravity(g); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { World().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return World().GetIgnoreLayerCollision(a, b); }

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return World().OverlapSphere(center, radius, layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int maxResults, int layerMask,
                                   QueryTriggerInteraction triggers) {
    return World().OverlapSphereNonAlloc(center, radius, results, maxResults, layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    return World().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                              int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    // The hit leaves this function only on success, so a miss is an empty optional, not a hit with
    // default values.
    if (!World().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers)) return std::nullopt;
    return hit;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The world's cast needs somewhere to write its hit; this form reports only whether there was
    // one.
    RaycastHit hit;
    return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

void Physics::SyncTransforms() { World().SyncTransforms(); }

// Null both for a static collider and for a hit without a collider.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    Rigidbody* rb = collider->attachedRigidbody();
    // A collider on a child of a body gives the body's transform, so hitting a car's door leads to
    // the car; a static collider gives its own.
    return rb ? &rb->transform() : &collider->transform();
}

}  // namespace platform
