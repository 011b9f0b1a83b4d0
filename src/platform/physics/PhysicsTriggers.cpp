// Trigger pairs only need to know whether they touch, so Bullet keeps no contact manifold for
// them: the world's near callback hands each trigger pair here once a step. A convex pair is one
// GJK distance query; a convex shape against a triangle mesh stops at the first triangle it
// touches, where Bullet would build and refine contacts with every triangle under it.
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "platform/physics/PhysicsInternal.h"

namespace platform {

using detail::BodyState;
using detail::ColliderState;
using detail::ObjectTag;

namespace {

// Within this gap a pair counts as touching, as for contacts (see PhysicsEvents.cpp).
constexpr btScalar touchDistance = 0.01f;

bool ConvexTouch(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    // Distance measures the shapes without their rounding margins and fails when those cores
    // overlap: then the shapes overlap too.
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, tb.getOrigin() - ta.getOrigin(), r)) return true;
    return r.distance - a->getMargin() - b->getMargin() <= touchDistance;
}

struct FirstTouchingTriangle : btTriangleCallback {
    const btConvexShape* convex = nullptr;
    btTransform convexInMesh;
    bool touching = false;

    void processTriangle(btVector3* corners, int, int) override {
        if (touching) return;
        // Most triangles under a shape lie wholly below or above it: the triangle's plane
        // separates them, which two support points tell without a GJK query.
        btVector3 n = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
        btScalar area2 = n.length2();
        if (area2 > 1e-12f) {
            n /= btSqrt(area2);
            btVector3 down = -n * convexInMesh.getBasis();  // -n in the shape's own axes
            btVector3 lowest = convexInMesh(convex->localGetSupportingVertex(down));
            if ((lowest - corners[0]).dot(n) > touchDistance) return;
            btVector3 highest = convexInMesh(convex->localGetSupportingVertex(-down));
            if ((highest - corners[0]).dot(n) < -touchDistance) return;
        }
        btTriangleShape triangle(corners[0], corners[1], corners[2]);
        triangle.setMargin(0.0f);
        touching = ConvexTouch(convex, convexInMesh, &triangle, btTransform::getIdentity());
    }
};

bool MeshTouch(const btConvexShape* convex, const btTransform& convexPose, const btConcaveShape* mesh,
               const btTransform& meshPose) {
    FirstTouchingTriangle cb;
    cb.convex = convex;
    cb.convexInMesh = meshPose.inverse() * convexPose;
    btVector3 lo, hi;
    convex->getAabb(cb.convexInMesh, lo, hi);
    btVector3 pad(touchDistance, touchDistance, touchDistance);
    mesh->processAllTriangles(&cb, lo - pad, hi + pad);
    return cb.touching;
}

bool ShapesTouch(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b, const btTransform& tb) {
    if (a->isConvex() && b->isConvex())
        return ConvexTouch(static_cast<const btConvexShape*>(a), ta, static_cast<const btConvexShape*>(b), tb);
    if (a->isConvex() && b->isConcave())
        return MeshTouch(static_cast<const btConvexShape*>(a), ta, static_cast<const btConcaveShape*>(b), tb);
    if (a->isConcave() && b->isConvex())
        return MeshTouch(static_cast<const btConvexShape*>(b), tb, static_cast<const btConcaveShape*>(a), ta);
    return false;  // two meshes never meet
}

// Each collider of a Bullet object with its shape and world pose: a collider's own object, or
// the solids of a body (one shape, or the children of its compound).
template <class F>
void ForEachPart(const btCollisionObject* o, F&& f) {
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    const btTransform& pose = o->getWorldTransform();
    if (tag->collider) {
        f(tag->collider, o->getCollisionShape(), pose);
        return;
    }
    const BodyState& b = *tag->body;
    if (b.compound) {
        int n = b.compound->getNumChildShapes();
        for (int i = 0; i < n && i < static_cast<int>(b.solids.size()); ++i)
            f(b.solids[static_cast<size_t>(i)], b.compound->getChildShape(i), pose * b.compound->getChildTransform(i));
    } else if (b.solids.size() == 1) {
        f(b.solids[0], o->getCollisionShape(), pose);
    }
}

}  // namespace

bool PhysicsWorld::Impl::WasTouching(const Pair& p) const {
    return std::binary_search(previous.begin(), previous.end(), p);
}

void PhysicsWorld::Impl::TestTrigger(const btCollisionObject* o0, const btCollisionObject* o1) {
    // Between two sleeping sides (static objects sleep too) nothing moved, so they touch as they
    // did; unless code has just placed one of them there (built, enabled or moved it).
    bool asleep = !o0->isActive() && !o1->isActive();
    ForEachPart(o0, [&](ColliderState* c0, const btCollisionShape* s0, const btTransform& t0) {
        ForEachPart(o1, [&](ColliderState* c1, const btCollisionShape* s1, const btTransform& t1) {
            if (c0 == c1 || !c0->world || !c1->world) return;
            if (!c0->isTrigger() && !c1->isTrigger()) return;
            if (!c0->body && !c1->body) return;
            if (!LayersMeet(detail::LayerBit(*c0->owner.gameObject()), detail::LayerBit(*c1->owner.gameObject()))) return;
            bool swap = c1->owner.creationIndex() < c0->owner.creationIndex();
            ColliderState* a = swap ? c1 : c0;
            ColliderState* b = swap ? c0 : c1;
            Pair pair{a->owner.creationIndex(), b->owner.creationIndex(), a, b, true};
            bool still = asleep && c0->placedAtStep != steps && c1->placedAtStep != steps;
            if (still ? WasTouching(pair) : ShapesTouch(s0, t0, s1, t1)) triggerTouches.push_back(pair);
        });
    });
}

}  // namespace platform
