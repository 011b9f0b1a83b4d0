// Trigger pairs only need to know whether they touch, so Bullet keeps no contact manifold for
// them: the world's near callback hands each trigger pair here once a step. A convex pair is one
// GJK distance query; a convex shape against a triangle mesh stops at the first triangle it
// touches, where Bullet would build and refine contacts with every triangle under it.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "platform/physics/PhysicsInternal.h"

namespace platform {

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

bool IsBox(const btCollisionShape* s) { return s->getShapeType() == BOX_SHAPE_PROXYTYPE; }

// Boxes are the usual trigger, and a separating-axis test settles a box pair or a box and a
// triangle in a few dozen operations. Their exact corners stand in for Bullet's rounded ones,
// and one side grows by the touching gap (so a corner counts a hair early).
bool BoxesTouch(const btBoxShape* boxA, const btTransform& ta, const btBoxShape* boxB, const btTransform& tb) {
    btVector3 a = boxA->getHalfExtentsWithMargin() + btVector3(touchDistance, touchDistance, touchDistance);
    btVector3 b = boxB->getHalfExtentsWithMargin();
    btMatrix3x3 r = ta.getBasis().transposeTimes(tb.getBasis());  // r[i][j]: A's axis i along B's axis j
    btVector3 t = (tb.getOrigin() - ta.getOrigin()) * ta.getBasis();  // B's centre in A's axes
    btScalar absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) absR[i][j] = btFabs(r[i][j]) + 1e-6f;  // parallel edges stay sound
    for (int i = 0; i < 3; ++i)
        if (btFabs(t[i]) > a[i] + b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        btScalar d = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (btFabs(d) > a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j] + b[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            btScalar ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
            btScalar rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            if (btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// The triangle's corners are in the box's own frame, centred on it.
bool BoxTouchesTriangle(const btVector3& halfExtents, const btVector3 (&v)[3]) {
    btVector3 h = halfExtents + btVector3(touchDistance, touchDistance, touchDistance);
    auto separates = [&](const btVector3& axis) {
        btScalar p0 = axis.dot(v[0]), p1 = axis.dot(v[1]), p2 = axis.dot(v[2]);
        btScalar radius = h.x() * btFabs(axis.x()) + h.y() * btFabs(axis.y()) + h.z() * btFabs(axis.z());
        return btMin(p0, btMin(p1, p2)) > radius || btMax(p0, btMax(p1, p2)) < -radius;
    };
    for (int i = 0; i < 3; ++i) {
        btScalar lo = btMin(v[0][i], btMin(v[1][i], v[2][i])), hi = btMax(v[0][i], btMax(v[1][i], v[2][i]));
        if (lo > h[i] || hi < -h[i]) return false;
    }
    const btVector3 edges[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    if (separates(edges[0].cross(edges[1]))) return false;
    const btVector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const btVector3& e : edges)
        for (const btVector3& u : axes)
            if (separates(u.cross(e))) return false;
    return true;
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
        if (IsBox(convex)) {
            const btVector3 local[3] = {convexInMesh.invXform(corners[0]), convexInMesh.invXform(corners[1]),
                                        convexInMesh.invXform(corners[2])};
            touching = BoxTouchesTriangle(static_cast<const btBoxShape*>(convex)->getHalfExtentsWithMargin(), local);
            return;
        }
        btTriangleShape triangle(corners[0], corners[1], corners[2]);
        triangle.setMargin(0.0f);
        touching = ConvexTouch(convex, convexInMesh, &triangle, btTransform::getIdentity());
    }
};

// Bullet's own walk of a mesh's tree visits every triangle under the box and cannot stop; this
// one is the same stackless walk of the quantized tree, ending at the first touching triangle.
// Returns false when the mesh is not laid out the way the walk reads it (the caller falls back).
bool WalkUntilTouching(btBvhTriangleMeshShape& mesh, FirstTouchingTriangle& cb, const btVector3& lo,
                       const btVector3& hi) {
    btOptimizedBvh* bvh = mesh.getOptimizedBvh();
    btStridingMeshInterface* triangles = mesh.getMeshInterface();
    if (!bvh || !bvh->isQuantized() || !triangles || triangles->getNumSubParts() != 1) return false;
    const QuantizedNodeArray& nodes = bvh->getQuantizedNodeArray();
    if (nodes.size() == 0) return false;
    const unsigned char* vertexBase = nullptr;
    const unsigned char* indexBase = nullptr;
    int vertexCount = 0, vertexStride = 0, indexStride = 0, faceCount = 0;
    PHY_ScalarType vertexType = PHY_FLOAT, indexType = PHY_INTEGER;
    triangles->getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, vertexStride, &indexBase,
                                                indexStride, faceCount, indexType, 0);
    if (vertexType != PHY_FLOAT || indexType != PHY_INTEGER) {
        triangles->unLockReadOnlyVertexBase(0);
        return false;
    }
    const btVector3 scale = triangles->getScaling();
    unsigned short qlo[3], qhi[3];
    bvh->quantizeWithClamp(qlo, lo, 0);
    bvh->quantizeWithClamp(qhi, hi, 1);
    const int end = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    for (int i = 0; i < end && !cb.touching;) {
        const btQuantizedBvhNode& node = nodes[i];
        bool overlap = testQuantizedAabbAgainstQuantizedAabb(qlo, qhi, node.m_quantizedAabbMin, node.m_quantizedAabbMax);
        bool leaf = node.isLeafNode();
        if (leaf && overlap) {
            int t = node.getTriangleIndex();
            if (t < faceCount) {
                const int* index = reinterpret_cast<const int*>(indexBase + static_cast<size_t>(t) * indexStride);
                btVector3 corners[3];
                for (int k = 0; k < 3; ++k) {
                    const float* v = reinterpret_cast<const float*>(vertexBase + static_cast<size_t>(index[k]) * vertexStride);
                    corners[k] = btVector3(v[0] * scale.x(), v[1] * scale.y(), v[2] * scale.z());
                }
                cb.processTriangle(corners, 0, t);
            }
        }
        i += (overlap || leaf) ? 1 : node.getEscapeIndex();
    }
    triangles->unLockReadOnlyVertexBase(0);
    return true;
}

bool MeshTouch(const btConvexShape* convex, const btTransform& convexPose, const btConcaveShape* mesh,
               const btTransform& meshPose) {
    FirstTouchingTriangle cb;
    cb.convex = convex;
    cb.convexInMesh = meshPose.inverse() * convexPose;
    btVector3 lo, hi;
    convex->getAabb(cb.convexInMesh, lo, hi);
    btVector3 pad(touchDistance, touchDistance, touchDistance);
    bool walked = false;
    if (mesh->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        // Bullet's accessors for the tree are not const; the walk only reads.
        auto& bvhMesh = const_cast<btBvhTriangleMeshShape&>(static_cast<const btBvhTriangleMeshShape&>(*mesh));
        walked = WalkUntilTouching(bvhMesh, cb, lo - pad, hi + pad);
    }
    if (!walked) mesh->processAllTriangles(&cb, lo - pad, hi + pad);
    return cb.touching;
}

bool ShapesTouch(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b, const btTransform& tb) {
    if (IsBox(a) && IsBox(b))
        return BoxesTouch(static_cast<const btBoxShape*>(a), ta, static_cast<const btBoxShape*>(b), tb);
    if (a->isConvex() && b->isConvex())
        return ConvexTouch(static_cast<const btConvexShape*>(a), ta, static_cast<const btConvexShape*>(b), tb);
    if (a->isConvex() && b->isConcave())
        return MeshTouch(static_cast<const btConvexShape*>(a), ta, static_cast<const btConcaveShape*>(b), tb);
    if (a->isConcave() && b->isConvex())
        return MeshTouch(static_cast<const btConvexShape*>(b), tb, static_cast<const btConcaveShape*>(a), ta);
    return false;  // two meshes never meet
}

// Each collider of a Bullet object with its shape and world pose: a collider's own object, the
// triggers of a hollow body's trigger object, or the solids of a body (one shape, or the children
// of its compound).
template <class F>
void ForEachPart(const btCollisionObject* o, F&& f) {
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    const btTransform& pose = o->getWorldTransform();
    if (tag->collider) {
        f(tag->collider, o->getCollisionShape(), pose);
        return;
    }
    const auto& parts = detail::PartsOf(*tag);
    if (const btCompoundShape* compound = detail::CompoundOf(*tag)) {
        int n = compound->getNumChildShapes();
        for (int i = 0; i < n && i < static_cast<int>(parts.size()); ++i)
            f(parts[static_cast<size_t>(i)], compound->getChildShape(i), pose * compound->getChildTransform(i));
    } else if (parts.size() == 1) {
        f(parts[0], o->getCollisionShape(), pose);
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
            if (!LayersMeet(c0->layerBits, c1->layerBits)) return;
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
