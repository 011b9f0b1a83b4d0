/*
 * Checks contact finding between a box centred on the origin and a single triangle, called
 * directly without a physics world. A table covers face, corner and edge contacts, comparing the
 * point count, normal and separations; two further tests cover the triangle's margin and a
 * triangle with no area.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics/BoxTriangleCollision.h"

using platform::detail::BoxTriangleContacts;
using platform::detail::FindBoxTriangleContacts;

namespace {

// The box spans x ±1, y ±0.5 and z ±0.75, so its bottom face is at y = -0.5 and its top at 0.5.
const btVector3 halfExtents(1.0f, 0.5f, 0.75f);
constexpr btScalar reach = 0.02f;

// A triangle far wider than the box, level at height y.
void Floor(btScalar y, btVector3 (&v)[3]) {
    v[0] = {-20, y, -20};
    v[1] = {-20, y, 20};
    v[2] = {20, y, 0};
}

TEST(BoxTriangleCollision, FindsTheFeaturesThatTouch) {
    const btVector3 diagonal = btVector3(1, 1, 0).normalized();
    // A triangle edge running across the box's top right edge, 2 cm inside it.
    const btVector3 p = btVector3(1, 0.5f, 0) - diagonal * 0.02f;
    const struct {
        const char* name;
        btVector3 v[3];
        // Four when the box's face corners lie over the triangle, three when a small triangle fits
        // inside the face, one for a lone corner or an edge crossing.
        int count;
        // Points from the triangle towards the box whatever the winding, hence +Y for both floors
        // and -Y for the ceiling.
        btVector3 normal;
        // Positive for a gap, negative for overlap: a floor at -0.51 gives 0.01, one at -0.48
        // gives -0.02. At -0.53 the gap of 0.03 exceeds reach, so nothing is reported; reach does
        // not limit depth, as the spike's -0.05 shows.
        btScalar separation;
    } cases[] = {
        {"floor 1 cm below", {{-20, -0.51f, -20}, {-20, -0.51f, 20}, {20, -0.51f, 0}}, 4, {0, 1, 0}, 0.01f},
        {"floor 2 cm into the box", {{-20, -0.48f, -20}, {-20, -0.48f, 20}, {20, -0.48f, 0}}, 4, {0, 1, 0}, -0.02f},
        {"floor out of reach", {{-20, -0.53f, -20}, {-20, -0.53f, 20}, {20, -0.53f, 0}}, 0, {0, 0, 0}, 0},
        {"floor wound the other way", {{-20, -0.48f, -20}, {20, -0.48f, 0}, {-20, -0.48f, 20}}, 4, {0, 1, 0}, -0.02f},
        {"ceiling over the box", {{-20, 0.49f, -20}, {-20, 0.49f, 20}, {20, 0.49f, 0}}, 4, {0, -1, 0}, -0.01f},
        {"a small triangle under the bottom face", {{0, -0.49f, 0}, {0.3f, -0.49f, 0}, {0, -0.49f, 0.3f}}, 3, {0, 1, 0}, -0.01f},
        {"a spike up into the bottom face", {{0.2f, -0.45f, 0.1f}, {-1.5f, -2.5f, 0.1f}, {1.9f, -2.5f, 1.0f}}, 1, {0, 1, 0}, -0.05f},
        {"a wall against the right face", {{1.01f, -5, -5}, {1.01f, 5, -5}, {1.01f, 0, 5}}, 4, {-1, 0, 0}, 0.01f},
        {"edge across edge", {p + btVector3(-0.5f, 0.5f, 0), p + btVector3(0.5f, -0.5f, 0), p + btVector3(0.5f, 0.5f, 1)},
         1, -diagonal, -0.02f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoxTriangleContacts found;
        FindBoxTriangleContacts(halfExtents, c.v, 0.0f, reach, found);
        ASSERT_EQ(found.count, c.count);
        if (c.count == 0) continue;
        EXPECT_NEAR(found.normal.dot(c.normal), 1.0f, 1e-4f);
        for (int k = 0; k < found.count; ++k) {
            EXPECT_NEAR(found.separations[k], c.separation, 1e-4f) << "point " << k;
            // Each point lies on the triangle's plane.
            const btVector3 n = (c.v[1] - c.v[0]).cross(c.v[2] - c.v[0]).normalized();
            EXPECT_NEAR((found.points[k] - c.v[0]).dot(n), 0.0f, 1e-4f) << "point " << k;
        }
    }
}

TEST(BoxTriangleCollision, TheTrianglesMarginThickensIt) {
    btVector3 v[3];
    // The gap of 0.03 is out of reach by itself; a margin of 0.04 raises the surface to -0.49,
    // which overlaps the bottom face by 0.01.
    Floor(-0.53f, v);
    BoxTriangleContacts found;
    FindBoxTriangleContacts(halfExtents, v, 0.04f, reach, found);
    ASSERT_EQ(found.count, 4);
    for (int k = 0; k < found.count; ++k) {
        EXPECT_NEAR(found.separations[k], -0.01f, 1e-4f);
        EXPECT_NEAR(found.points[k].y(), -0.49f, 1e-4f);  // on the thickened surface
    }
}

TEST(BoxTriangleCollision, ASliverGivesNoContact) {
    // The three corners lie on one line, so the triangle has no plane normal, although it runs
    // through the inside of the box.
    const btVector3 v[3] = {{0, -0.4f, 0}, {1, -0.4f, 0}, {2, -0.4f, 0}};
    BoxTriangleContacts found;
    FindBoxTriangleContacts(halfExtents, v, 0.0f, reach, found);
    EXPECT_EQ(found.count, 0);
}

}  // namespace
