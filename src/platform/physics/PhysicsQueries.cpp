// Overlap, sphere-cast and ray queries. Each first writes transforms moved by code into the
// world, and filters only by its own layer mask (one way), so a collider's layer never hides it.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace platform {

using detail::ColliderState;
using detail::FromBt;
using detail::ObjectTag;
using detail::ToBt;

namespace {

// Longest sweep we trust to single precision; "infinite" casts stop here.
constexpr float longestCast = 100000.0f;

struct QueryFilter {
    uint32_t mask;
    bool triggers;

    bool Accepts(const btCollisionObject* o) const {
        auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
        if (!tag) return false;
        if (tag->body) return (tag->body->layerBits & mask) != 0;
        return Accepts(tag->collider);
    }
    bool Accepts(const ColliderState* c) const {
        if (!c || !c->world) return false;
        if (!triggers && c->isTrigger()) return false;
        return (detail::LayerBit(*c->owner.gameObject()) & mask) != 0;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* query;
    std::vector<ColliderState*>* found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 1e-4f) return 0;
        bool first = w0->getCollisionObject() != query;
        const btCollisionObjectWrapper* w = first ? w0 : w1;
        int index = first ? index0 : index1;
        if (index < 0) index = w->m_index;
        ColliderState* c = detail::ColliderAt(w->getCollisionObject(), index);
        if (filter.Accepts(c)) found->push_back(c);
        return 0;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    ColliderState* hit = nullptr;
    btVector3 point, normal;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = detail::ColliderAt(r.m_hitCollisionObject, index);
        if (!filter.Accepts(c) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = c;
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    ColliderState* hit = nullptr;
    btVector3 normal;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* tag = static_cast<const ObjectTag*>(r.m_collisionObject->getUserPointer());
        // For a compound the shape info names the child; for a mesh it names a triangle.
        int index = tag && tag->body && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = detail::ColliderAt(r.m_collisionObject, index);
        if (!filter.Accepts(c) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

float CastLength(float maxDistance) { return std::isfinite(maxDistance) ? maxDistance : longestCast; }

}  // namespace

int PhysicsWorld::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int maxResults,
                                        int layerMask, QueryTriggerInteraction triggers) {
    Impl& w = *impl_;
    w.Sync(false);
    w.found.clear();
    if (radius < 0.0f) return 0;
    w.querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
    w.queryObject.setCollisionShape(&w.querySphere);
    w.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb;
    cb.filter = {static_cast<uint32_t>(layerMask), triggers == QueryTriggerInteraction::Collide};
    cb.query = &w.queryObject;
    cb.found = &w.found;
    w.world.contactTest(&w.queryObject, cb);
    std::sort(w.found.begin(), w.found.end(), [](const ColliderState* a, const ColliderState* b) {
        return a->owner.creationIndex() < b->owner.creationIndex();
    });
    w.found.erase(std::unique(w.found.begin(), w.found.end()), w.found.end());
    int n = std::min(static_cast<int>(w.found.size()), std::max(maxResults, 0));
    for (int i = 0; i < n; ++i) results[i] = &w.found[static_cast<size_t>(i)]->owner;
    return n;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    OverlapSphereNonAlloc(center, radius, nullptr, 0, layerMask, triggers);
    std::vector<Collider*> out;
    out.reserve(impl_->found.size());
    for (ColliderState* c : impl_->found) out.push_back(&c->owner);
    return out;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) {
    if (radius <= 0.0f) return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    Impl& w = *impl_;
    float length = CastLength(maxDistance);
    if (direction.sqrMagnitude() < 1e-12f || !(length > 0.0f)) return false;
    w.Sync(false);
    Vector3 d = direction.normalized();
    w.querySphere.setUnscaledRadius(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + d * length));
    SweepCallback cb;
    cb.filter = {static_cast<uint32_t>(layerMask), triggers == QueryTriggerInteraction::Collide};
    w.world.convexSweepTest(&w.querySphere, from, to, cb);
    if (!cb.hit) return false;
    hit.collider = &cb.hit->owner;
    hit.point = FromBt(cb.point);
    hit.normal = FromBt(cb.normal.fuzzyZero() ? btVector3(0, 0, 0) : cb.normal.normalized());
    hit.distance = cb.m_closestHitFraction * length;
    return true;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    Impl& w = *impl_;
    float length = CastLength(maxDistance);
    if (direction.sqrMagnitude() < 1e-12f || !(length > 0.0f)) return false;
    w.Sync(false);
    Vector3 d = direction.normalized();
    btVector3 from = ToBt(origin), to = ToBt(origin + d * length);
    RayCallback cb;
    cb.filter = {static_cast<uint32_t>(layerMask), triggers == QueryTriggerInteraction::Collide};
    w.world.rayTest(from, to, cb);
    if (!cb.hit) return false;
    hit.collider = &cb.hit->owner;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + d * hit.distance;
    hit.normal = FromBt(cb.normal.fuzzyZero() ? btVector3(0, 0, 0) : cb.normal.normalized());
    return true;
}

}  // namespace platform
