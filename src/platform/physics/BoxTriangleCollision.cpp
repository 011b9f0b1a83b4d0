#include "platform/physics/BoxTriangleCollision.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <new>
#include <utility>

namespace platform::detail {

namespace {

// A face keeps the contact unless another axis separates the shapes clearly further: a box lying
// on the road rests on the road's face, not on one of its edges that happens to be as close.
constexpr btScalar boxFaceBias = 0.005f;
constexpr btScalar edgeBias = 0.01f;

btScalar BoxRadius(const btVector3& h, const btVector3& axis) {
    return btFabs(axis.x()) * h.x() + btFabs(axis.y()) * h.y() + btFabs(axis.z()) * h.z();
}

// How far apart the box and the triangle are along a unit axis, and from which side: `axis`
// comes back turned from the box toward the triangle.
btScalar Separation(const btVector3& h, const btVector3 v[3], btScalar margin, btVector3& axis) {
    btScalar d0 = axis.dot(v[0]), d1 = axis.dot(v[1]), d2 = axis.dot(v[2]);
    btScalar lowest = btMin(btMin(d0, d1), d2), highest = btMax(btMax(d0, d1), d2);
    btScalar r = BoxRadius(h, axis) + margin;
    if (lowest - r >= -highest - r) return lowest - r;
    axis = -axis;
    return -highest - r;
}

// The axis of least overlap among those tried (the box's axis and the triangle's edge that made
// it); Try says false once an axis separates the two by more than `reach`.
struct BestAxis {
    btVector3 axis{0, 0, 0};
    btScalar separation = -BT_LARGE_FLOAT;
    int box = -1, triangle = -1;

    bool Try(const btVector3& h, const btVector3 v[3], btScalar margin, btScalar reach, btVector3 candidate, int i, int j) {
        const btScalar s = Separation(h, v, margin, candidate);
        if (s > reach) return false;
        if (s > separation) {
            separation = s;
            axis = candidate;
            box = i;
            triangle = j;
        }
        return true;
    }
};

// Keeps the part of a convex polygon where n · p >= d (one pass of Sutherland-Hodgman).
int Clip(const btVector3* in, int count, const btVector3& n, btScalar d, btVector3* out) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const btVector3& a = in[i];
        const btVector3& b = in[i + 1 == count ? 0 : i + 1];
        btScalar da = n.dot(a) - d, db = n.dot(b) - d;
        if (da >= 0) out[kept++] = a;
        if ((da >= 0) != (db >= 0)) out[kept++] = a + (b - a) * (da / (da - db));
    }
    return kept;
}

void Add(BoxTriangleContacts& out, const btVector3& point, btScalar separation) {
    if (out.count == 8) return;
    out.points[out.count] = point;
    out.separations[out.count] = separation;
    ++out.count;
}

// The triangle's face holds the box: the box's face turned most against it, cut to the
// triangle's prism, gives the points.
void TriangleFaceContacts(const btVector3& h, const btVector3 v[3], const btVector3 e[3], const btVector3& n,
                          btScalar margin, btScalar reach, BoxTriangleContacts& out) {
    const int i = n.closestAxis();
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    const btScalar side = n[i] > 0 ? -h[i] : h[i];
    btVector3 a[8], b[8];
    const btScalar js[4] = {h[j], -h[j], -h[j], h[j]}, ks[4] = {h[k], h[k], -h[k], -h[k]};
    for (int c = 0; c < 4; ++c) {
        a[c][i] = side;
        a[c][j] = js[c];
        a[c][k] = ks[c];
    }
    int count = 4;
    for (int m = 0; m < 3 && count > 0; ++m) {
        btVector3 inward = n.cross(e[m]);
        if (inward.dot(v[(m + 2) % 3] - v[m]) < 0) inward = -inward;
        count = Clip(m % 2 ? b : a, count, inward, inward.dot(v[m]), m % 2 ? a : b);
    }
    const btVector3* polygon = b;  // three clips: a -> b -> a -> b
    out.normal = n;
    for (int c = 0; c < count; ++c) {
        btScalar s = n.dot(polygon[c] - v[0]) - margin;
        if (s <= reach) Add(out, polygon[c] - n * s, s);
    }
}

// One of the box's faces holds the triangle: the triangle cut to that face's prism gives the
// points. `axis` is the face's outward normal, toward the triangle.
void BoxFaceContacts(const btVector3& h, const btVector3 v[3], int i, const btVector3& axis, btScalar margin,
                     btScalar reach, BoxTriangleContacts& out) {
    btVector3 a[8] = {v[0], v[1], v[2]}, b[8];
    int count = 3;
    btVector3* from = a;
    btVector3* to = b;
    for (int k = 0; k < 3 && count > 0; ++k) {
        if (k == i) continue;
        for (btScalar sign : {btScalar(1), btScalar(-1)}) {
            btVector3 n(0, 0, 0);
            n[k] = -sign;  // keep sign * p[k] <= h[k]
            count = Clip(from, count, n, -h[k], to);
            std::swap(from, to);
        }
    }
    out.normal = -axis;
    for (int c = 0; c < count; ++c) {
        btScalar s = axis.dot(from[c]) - margin - h[i];
        if (s <= reach) Add(out, from[c] - axis * margin, s);
    }
}

// The closest points of segments p0-p1 and q0-q1.
void ClosestOnSegments(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1, btVector3& onP,
                       btVector3& onQ) {
    const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r), c = d1.dot(r), b = d1.dot(d2);
    const btScalar denominator = a * e - b * b;
    btScalar s = denominator > SIMD_EPSILON ? btClamped((b * f - c * e) / denominator, btScalar(0), btScalar(1)) : 0;
    btScalar t = e > SIMD_EPSILON ? (b * s + f) / e : 0;
    if (t < 0) {
        t = 0;
        s = a > SIMD_EPSILON ? btClamped(-c / a, btScalar(0), btScalar(1)) : 0;
    } else if (t > 1) {
        t = 1;
        s = a > SIMD_EPSILON ? btClamped((b - c) / a, btScalar(0), btScalar(1)) : 0;
    }
    onP = p0 + d1 * s;
    onQ = q0 + d2 * t;
}

// A box edge crosses a triangle edge: one point, between the two.
void EdgeContact(const btVector3& h, const btVector3 v[3], int i, int j, const btVector3& axis, btScalar margin,
                 btScalar reach, BoxTriangleContacts& out) {
    btVector3 middle(0, 0, 0);
    for (int k = 0; k < 3; ++k)
        if (k != i) middle[k] = axis[k] > 0 ? h[k] : -h[k];
    btVector3 along(0, 0, 0);
    along[i] = h[i];
    btVector3 onBox, onTriangle;
    ClosestOnSegments(middle - along, middle + along, v[j], v[(j + 1) % 3], onBox, onTriangle);
    btScalar s = axis.dot(onTriangle - onBox) - margin;
    out.normal = -axis;
    if (s <= reach) Add(out, onTriangle - axis * margin, s);
}

class BoxTriangleAlgorithm : public btCollisionAlgorithm {
public:
    BoxTriangleAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                         const btCollisionObjectWrapper* b)
        : btCollisionAlgorithm(info), manifold_(info.m_manifold) {
        // Inside a mesh's pair the mesh's manifold is shared; a lone triangle object needs its own.
        if (!manifold_) {
            manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
            ownsManifold_ = true;
        }
    }

    ~BoxTriangleAlgorithm() override {
        if (ownsManifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                          btManifoldResult* result) override {
        const bool boxFirst = a->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
        const btCollisionObjectWrapper* boxSide = boxFirst ? a : b;
        const btCollisionObjectWrapper* triangleSide = boxFirst ? b : a;
        const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
        const auto* triangle = static_cast<const btTriangleShape*>(triangleSide->getCollisionShape());
        result->setPersistentManifold(manifold_);

        const btTransform& boxPose = boxSide->getWorldTransform();
        const btTransform toBox = boxPose.inverseTimes(triangleSide->getWorldTransform());
        const btVector3 corners[3] = {toBox(triangle->m_vertices1[0]), toBox(triangle->m_vertices1[1]),
                                      toBox(triangle->m_vertices1[2])};
        BoxTriangleContacts found;
        FindBoxTriangleContacts(box->getHalfExtentsWithMargin(), corners, triangle->getMargin(),
                                manifold_->getContactBreakingThreshold(), found);
        const btVector3 normal = boxPose.getBasis() * found.normal;  // from the triangle to the box
        for (int k = 0; k < found.count; ++k) {
            const btVector3 onTriangle = boxPose(found.points[k]);
            const btScalar separation = found.separations[k];
            // Bullet's normal points from the pair's second object to its first.
            if (boxFirst)
                result->addContactPoint(normal, onTriangle, separation);
            else
                result->addContactPoint(-normal, onTriangle + normal * separation, separation);
        }
        if (ownsManifold_) result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (ownsManifold_) manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_;
    bool ownsManifold_ = false;
};

struct BoxTriangleCreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxTriangleAlgorithm));
        return new (memory) BoxTriangleAlgorithm(info, a, b);
    }
};

}  // namespace

void FindBoxTriangleContacts(const btVector3& h, const btVector3 v[3], btScalar margin, btScalar reach,
                             BoxTriangleContacts& out) {
    out.count = 0;
    const btVector3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    btVector3 n = e[0].cross(e[1]);
    const btScalar area = n.length();
    if (area < btScalar(1e-9)) return;  // a sliver has no face to rest on
    n /= area;
    if (n.dot(v[0]) > 0) n = -n;  // toward the box's centre

    // The triangle's face: its distance is the same for all three corners.
    const btScalar faceSeparation = -n.dot(v[0]) - margin - BoxRadius(h, n);
    if (faceSeparation > reach) return;

    BestAxis face;
    for (int i = 0; i < 3; ++i) {
        btVector3 axis(0, 0, 0);
        axis[i] = 1;
        if (!face.Try(h, v, margin, reach, axis, i, -1)) return;
    }
    BestAxis edge;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            btVector3 unit(0, 0, 0);
            unit[i] = 1;
            btVector3 axis = unit.cross(e[j]);
            const btScalar length = axis.length();
            if (length < btScalar(1e-6) * e[j].length() || length < btScalar(1e-9)) continue;  // parallel
            if (!edge.Try(h, v, margin, reach, axis / length, i, j)) return;
        }
    }

    btScalar best = faceSeparation;
    const bool onBoxFace = face.separation > best + boxFaceBias;
    if (onBoxFace) best = face.separation;
    const bool onEdges = edge.box >= 0 && edge.separation > best + edgeBias;
    if (onEdges) {
        EdgeContact(h, v, edge.box, edge.triangle, edge.axis, margin, reach, out);
        return;
    }
    if (onBoxFace)
        BoxFaceContacts(h, v, face.box, face.axis, margin, reach, out);
    else
        TriangleFaceContacts(h, v, e, n, margin, reach, out);
    // The two overlap but the face's cut came out empty (a corner grazing a corner): the nearest
    // features still touch somewhere.
    if (out.count == 0 && !onBoxFace) BoxFaceContacts(h, v, face.box, face.axis, margin, reach, out);
    if (out.count == 0 && edge.box >= 0) EdgeContact(h, v, edge.box, edge.triangle, edge.axis, margin, reach, out);
}

void RegisterBoxTriangleCollision(btCollisionDispatcher& dispatcher) {
    static BoxTriangleCreateFunc create;
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE, &create);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &create);
}

}  // namespace platform::detail
