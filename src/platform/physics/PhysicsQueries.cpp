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
// Up to this many colliders on a cast's layers are swept without the broadphase.
constexpr size_t directSweepLimit = 16;
// A mesh cast keeps up to this many triangles' edge tests for after its face tests.
constexpr size_t deferredEdgeLimit = 64;

bool IsTriangleMesh(const btCollisionObject* o) {
    return o->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

struct QueryFilter {
    uint32_t mask;
    bool triggers;
    bool meshes = true;

    bool Accepts(const btCollisionObject* o) const {
        if (!meshes && IsTriangleMesh(o)) return false;
        auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
        if (!tag) return false;
        if (tag->triggerGroup) return triggers && (tag->body->triggerLayerBits & mask) != 0;
        if (tag->body) {
            return (tag->body->layerBits & mask) != 0;
        }
        return Accepts(tag->collider);
    }
    bool Accepts(const ColliderState* c) const {
        if (!c || !c->world) return false;
        if (!triggers && c->isTrigger()) return false;
        return (c->layerBits & mask) != 0;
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
        // A hit at the very start is a collider the sphere began inside; casts pass those over.
        if (!filter.Accepts(c) || r.m_hitFraction <= 0 || r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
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

// Distance from p to the closest point of triangle (a, b, c) with unit normal n, squared.
float DistanceToTriangle2(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c,
                          const btVector3& n) {
    auto inside = [&](const btVector3& q) {
        return (b - a).cross(q - a).dot(n) >= 0.0f && (c - b).cross(q - b).dot(n) >= 0.0f &&
               (a - c).cross(q - c).dot(n) >= 0.0f;
    };
    btScalar h = (p - a).dot(n);
    if (inside(p - n * h)) return h * h;
    auto segment = [&](const btVector3& u, const btVector3& v) {
        btVector3 e = v - u;
        btScalar s = std::clamp((p - u).dot(e) / std::max(e.length2(), btScalar(1e-12f)), btScalar(0), btScalar(1));
        return (p - (u + e * s)).length2();
    };
    return std::min(segment(a, b), std::min(segment(b, c), segment(c, a)));
}

// Bullet's general convex cast is slow against triangle meshes; a sphere swept along a ray
// has an exact answer: the first touch of the triangle's face, one of its edges (a capsule
// around the edge) or one of its corners (a sphere around it). Triangles the sphere already
// overlaps at the start are passed over, as a cast ignores what it starts inside.
struct SphereSweep : btTriangleCallback {
    btVector3 from, dir;  // in the mesh's frame; dir has unit length
    btScalar radius;
    btScalar best;        // nearest hit distance so far
    btVector3 contact;
    bool hit = false;
    const btVector3* startsOnTriangle = nullptr;  // the triangle `startsOn` was asked of
    bool startsOn = false;

    void processTriangle(btVector3* t, int, int) override {
        btVector3 n = (t[1] - t[0]).cross(t[2] - t[0]);
        if (n.length2() < 1e-20f) return;
        Sweep(t, n.normalized());
    }
    // The triangle t with its unit normal n.
    // Callers that pass each triangle once, in a buffer they may reuse, come through here.
    void Sweep(const btVector3* t, const btVector3& normal) {
        startsOnTriangle = nullptr;
        btScalar earliest;
        if (Face(t, normal, earliest)) Edges(t, normal);
    }
    // The first touch of t's face. Returns whether its edges and corners may still be met
    // first, and then `earliest`, the distance before which nothing of t can be touched.
    bool Face(const btVector3* t, const btVector3& normal, btScalar& earliest) {
        btVector3 n = normal;
        btScalar height = (from - t[0]).dot(n);
        if (height < 0) {
            n = -n;
            height = -height;
        }
        earliest = 0;
        if (height < radius) return true;
        btScalar approach = dir.dot(n);
        if (approach >= 0) return false;  // never comes closer to the plane
        btScalar d = (height - radius) / -approach;
        if (d >= best) return false;  // a tie with the best hit so far changes nothing
        btVector3 q = from + dir * d - n * radius;
        if ((t[1] - t[0]).cross(q - t[0]).dot(n) >= 0 && (t[2] - t[1]).cross(q - t[1]).dot(n) >= 0 &&
            (t[0] - t[2]).cross(q - t[2]).dot(n) >= 0) {
            Touch(t, normal, d, q);
            return false;
        }
        earliest = d;
        return true;
    }
    // The first touch of t's edges (capsules around them) and corners (spheres around them).
    void Edges(const btVector3* t, const btVector3& normal) {
        for (int i = 0; i < 3; ++i) {
            const btVector3& p = t[i];
            const btVector3& q = t[(i + 1) % 3];
            btVector3 e = q - p, m = from - p;
            btScalar ee = e.length2(), md = m.dot(e), nd = dir.dot(e);
            btScalar a = ee - nd * nd;
            if (a > 1e-12f) {
                btScalar b = ee * m.dot(dir) - md * nd;
                btScalar c = ee * (m.length2() - radius * radius) - md * md;
                btScalar disc = b * b - a * c;
                if (disc >= 0) {
                    btScalar d = (-b - std::sqrt(disc)) / a;
                    btScalar s = (md + d * nd) / ee;
                    if (d >= 0 && d <= best && s >= 0 && s <= 1) Touch(t, normal, d, p + e * s);
                }
            }
            btScalar b = m.dot(dir), c = m.length2() - radius * radius, disc = b * b - c;
            if (disc >= 0) {
                btScalar d = -b - std::sqrt(disc);
                if (d >= 0 && d <= best) Touch(t, normal, d, p);
            }
        }
    }
    // A touch of t at distance d counts unless the sphere starts on t. Asked only of a triangle
    // it would hit, with the normal of the triangle's own winding; at most once per triangle.
    void Touch(const btVector3* t, const btVector3& normal, btScalar d, const btVector3& at) {
        if (startsOnTriangle != t)
            startsOn = DistanceToTriangle2(from, t[0], t[1], t[2], normal) < radius * radius;
        startsOnTriangle = t;
        if (!startsOn) Take(d, at);
    }
    void Take(btScalar d, const btVector3& at) {
        best = d;
        contact = at;
        hit = true;
    }
};

// Bullet's sweep over the broadphase with one change: a box is met exactly, as the twelve
// triangles of its faces (faces, edges and corners, like a mesh), instead of by Bullet's
// iterative convex cast, which costs several times as much.
struct BroadphaseSweep : btBroadphaseRayCallback {
    const btConvexShape* shape;
    btTransform from, to;
    btScalar radius, length;
    SweepCallback* result;

    BroadphaseSweep(const btConvexShape* s, const btTransform& f, const btTransform& t, btScalar r, SweepCallback& cb)
        : shape(s), from(f), to(t), radius(r), result(&cb) {
        btVector3 ray = to.getOrigin() - from.getOrigin();
        length = ray.length();
        btVector3 dir = ray.fuzzyZero() ? btVector3(0, 0, 0) : ray / length;
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = dir.dot(ray);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result->m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result->needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* s = object->getCollisionShape();
        if (s->getShapeType() == BOX_SHAPE_PROXYTYPE)
            SweepBox(object, static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin());
        else
            btCollisionWorld::objectQuerySingle(shape, from, to, object, s, object->getWorldTransform(), *result, 0);
        return true;
    }

    void SweepBox(const btCollisionObject* object, const btVector3& h) {
        const btTransform& pose = object->getWorldTransform();
        SphereSweep sweep;
        sweep.from = pose.invXform(from.getOrigin());
        sweep.dir = pose.getBasis().transpose() * ((to.getOrigin() - from.getOrigin()) / length);
        sweep.radius = radius;
        sweep.best = result->m_closestHitFraction * length;
        // A box the sphere starts in or on is passed over, as Bullet's cast does.
        btScalar outside2 = 0;
        for (int i = 0; i < 3; ++i) {
            btScalar o = btMax(btFabs(sweep.from[i]) - h[i], btScalar(0));
            outside2 += o * o;
        }
        if (outside2 < radius * radius) return;
        static constexpr int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        btVector3 corner[8];
        for (int i = 0; i < 8; ++i) corner[i] = btVector3(i & 4 ? h.x() : -h.x(), i & 2 ? h.y() : -h.y(), i & 1 ? h.z() : -h.z());
        for (const auto& f : faces) {
            btVector3 t0[3] = {corner[f[0]], corner[f[1]], corner[f[2]]};
            btVector3 t1[3] = {corner[f[0]], corner[f[2]], corner[f[3]]};
            sweep.processTriangle(t0, 0, 0);
            sweep.processTriangle(t1, 0, 0);
        }
        if (!sweep.hit) return;
        ColliderState* c = detail::ColliderAt(object, -1);
        if (!result->filter.Accepts(c)) return;
        result->m_closestHitFraction = sweep.best / length;
        result->hit = c;
        result->point = pose * sweep.contact;
        result->normal = pose.getBasis() * ((sweep.from + sweep.dir * sweep.best - sweep.contact) / radius);
    }
};

float CastLength(float maxDistance) { return std::isfinite(maxDistance) ? maxDistance : longestCast; }

}  // namespace

int PhysicsWorld::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int maxResults,
                                        int layerMask, QueryTriggerInteraction triggers) {
    Impl& w = *impl_;
    w.Sync(false, static_cast<uint32_t>(layerMask));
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
    w.Sync(false, static_cast<uint32_t>(layerMask));
    Vector3 d = direction.normalized();
    QueryFilter filter{static_cast<uint32_t>(layerMask), triggers == QueryTriggerInteraction::Collide, false};

    // Convex colliders through Bullet...
    w.querySphere.setUnscaledRadius(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + d * length));
    SweepCallback cb;
    cb.filter = filter;
    BroadphaseSweep sweep(&w.querySphere, from, to, radius, cb);
    btVector3 reach(radius, radius, radius);
    // The few colliders on the mask's layers (the water, the big trampolines) are swept one by
    // one; only a mask that takes in many walks the broadphase.
    const uint32_t mask = static_cast<uint32_t>(layerMask);
    size_t candidates = 0;
    for (uint32_t bits = mask; bits; bits &= bits - 1) candidates += w.byLayer[__builtin_ctz(bits)].size();
    if (candidates <= directSweepLimit) {
        btVector3 lo = from.getOrigin(), hi = from.getOrigin();
        lo.setMin(to.getOrigin());
        hi.setMax(to.getOrigin());
        lo -= reach;
        hi += reach;
        const btCollisionObject* swept[directSweepLimit];
        size_t sweptCount = 0;
        for (uint32_t bits = mask; bits; bits &= bits - 1) {
            for (const ColliderState* c : w.byLayer[__builtin_ctz(bits)]) {
                const btCollisionObject* o = detail::ObjectInWorld(*c);
                if (!o || !o->getBroadphaseHandle()) continue;
                // A body with several colliders on these layers is one Bullet object.
                if (std::find(swept, swept + sweptCount, o) != swept + sweptCount) continue;
                swept[sweptCount++] = o;
                const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
                if (!TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
                if (!sweep.process(proxy)) break;
            }
        }
    } else {
        w.broadphase.rayTest(from.getOrigin(), to.getOrigin(), sweep, -reach, reach);
    }
    ColliderState* nearest = cb.hit;
    btScalar best = cb.hit ? cb.m_closestHitFraction * length : length;
    btVector3 point = cb.point, normal = cb.normal;

    // ...and triangle meshes exactly.
    btVector3 a = ToBt(origin), dir = ToBt(d);
    for (ColliderState* c : w.meshes) {
        if (!filter.Accepts(c)) continue;
        btVector3 b = a + dir * best;
        btVector3 lo = a, hi = a;
        lo.setMin(b);
        hi.setMax(b);
        btVector3 pad(radius, radius, radius);
        const btBroadphaseProxy* proxy = c->object->getBroadphaseHandle();
        if (!TestAabbAgainstAabb2(lo - pad, hi + pad, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
        const btTransform& pose = c->object->getWorldTransform();
        SphereSweep sweep;
        sweep.from = pose.invXform(a);
        sweep.dir = pose.getBasis().transpose() * dir;
        sweep.radius = radius;
        sweep.best = best;
        btVector3 end = sweep.from + sweep.dir * best;
        btVector3 localLo = sweep.from, localHi = sweep.from;
        localLo.setMin(end);
        localHi.setMax(end);
        // Faces first: a face hit nearer than a triangle's plane saves that triangle's edge tests,
        // the most of a cast's work. Edges wait for after the faces, up to a buffer's worth.
        struct Deferred {
            const btVector3* corners;
            const btVector3* normal;
            btScalar earliest;
        };
        Deferred deferred[deferredEdgeLimit];
        size_t deferredCount = 0;
        bool swept = c->shape->grid && c->shape->grid->ForEachTriangleUnder(
                                           localLo - pad, localHi + pad, [&](const btVector3* corners, const btVector3& normal) {
                                               btScalar earliest;
                                               if (!sweep.Face(corners, normal, earliest)) return;
                                               if (deferredCount < deferredEdgeLimit)
                                                   deferred[deferredCount++] = {corners, &normal, earliest};
                                               else
                                                   sweep.Edges(corners, normal);
                                           });
        for (size_t i = 0; i < deferredCount; ++i)
            if (deferred[i].earliest < sweep.best) sweep.Edges(deferred[i].corners, *deferred[i].normal);
        if (!swept) {
            auto* mesh = static_cast<btBvhTriangleMeshShape*>(c->object->getCollisionShape());
            mesh->performConvexcast(&sweep, sweep.from, end, -pad, pad);
        }
        if (!sweep.hit) continue;
        nearest = c;
        best = sweep.best;
        point = pose * sweep.contact;
        normal = pose.getBasis() * ((sweep.from + sweep.dir * best - sweep.contact) / radius);
    }
    if (!nearest) return false;
    hit.collider = &nearest->owner;
    hit.point = FromBt(point);
    hit.normal = FromBt(normal.fuzzyZero() ? btVector3(0, 0, 0) : normal.normalized());
    hit.distance = best;
    return true;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    Impl& w = *impl_;
    float length = CastLength(maxDistance);
    if (direction.sqrMagnitude() < 1e-12f || !(length > 0.0f)) return false;
    w.Sync(false, static_cast<uint32_t>(layerMask));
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
