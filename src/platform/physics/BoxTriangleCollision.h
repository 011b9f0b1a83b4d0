#pragma once
// Contacts between a box and one triangle of a mesh, found by separating axes and clipping. Bullet
// meets each triangle under a box with a general convex-convex test (GJK), about a microsecond a
// triangle; a box of wall debris sliding on the road meets several triangles every step. Only the
// sources of this folder and their tests include this file.
#include <btBulletCollisionCommon.h>

namespace platform::detail {

// Makes `dispatcher` use the box-triangle test for contacts, in both orders of the pair. Closest-
// point queries keep Bullet's own test.
void RegisterBoxTriangleCollision(btCollisionDispatcher& dispatcher);

// What the test finds for one box and one triangle, in the box's frame: the contact normal points
// from the triangle to the box, each point lies on the triangle's surface (its margin included)
// and each separation is negative where the two overlap. At most eight points.
struct BoxTriangleContacts {
    btVector3 normal{0, 0, 0};
    btVector3 points[8];
    btScalar separations[8];
    int count = 0;
};

// `halfExtents` of the box centred on the origin, `corners` of the triangle in the box's frame,
// `margin` the triangle's thickness on each side; contacts up to `reach` apart are kept.
void FindBoxTriangleContacts(const btVector3& halfExtents, const btVector3 corners[3], btScalar margin,
                             btScalar reach, BoxTriangleContacts& out);

}  // namespace platform::detail
