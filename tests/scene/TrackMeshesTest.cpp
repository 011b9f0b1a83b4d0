// The finish plaza's mesh: its top (paving and kerb rim) covers the slab's whole area exactly
// once and faces up, and its walls reach down to the slab's depth.
#include <cmath>

#include <gtest/gtest.h>

#include "scene/TrackMeshes.h"

namespace {

using platform::Vector3;

TEST(TrackMeshes, PlazaTopCoversItsAreaOnceAndItsWallsReachTheBottom) {
    const Vector3 size{34.0f, 2.0f, 44.0f};
    platform::MeshPtr mesh = scene::MakePlazaMesh(size, 4.8f);
    ASSERT_EQ(mesh->subMeshCount(), 3);
    ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
    double area = 0.0;
    for (int sub = 0; sub < 2; ++sub) {
        const auto& tris = mesh->GetTriangles(sub);
        ASSERT_FALSE(tris.empty());
        for (size_t i = 0; i < tris.size(); i += 3) {
            Vector3 a = mesh->vertices[tris[i]], b = mesh->vertices[tris[i + 1]], c = mesh->vertices[tris[i + 2]];
            // Seen from above: gaps or overlaps in the top would show as a wrong total.
            area += std::fabs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)) * 0.5;
            for (uint32_t v : {tris[i], tris[i + 1], tris[i + 2]}) {
                EXPECT_GT(mesh->normals[v].y, 0.5f);
                EXPECT_LE(mesh->vertices[v].y, 0.0f);
                EXPECT_GE(mesh->vertices[v].y, -0.2f);  // only the rounded edge dips below the top
            }
        }
    }
    EXPECT_NEAR(area, size.x * size.z, 1e-2);
    float lowest = 0.0f;
    for (uint32_t v : mesh->GetTriangles(2)) lowest = std::fmin(lowest, mesh->vertices[v].y);
    EXPECT_FLOAT_EQ(lowest, -size.y);
}

}  // namespace
