/*
 * Checks the road mesh that is built along a path: its size, shape, facing, collider and the way
 * it finds its path. Each test makes a small object tree with the path above the road builder,
 * sets options on the builder and then calls CreateTrack, which reads them at that moment. The
 * mesh holds eight vertices for each path point used, so point n starts at vertex 8n, and the
 * fixed indices in the tests rest on that. Its three triangle lists are the top, the underside and
 * the sides.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Scene.h"
#include "platform/path/BezierPath.h"
#include "platform/path/VertexPath.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "track/RoadMeshCreator.h"
#include "track/TrackPath.h"

using namespace platform;
using track::RoadMeshCreator;
using track::TrackPath;

namespace {

// A track copy in miniature: Track root > "Path" (tagged, TrackPath) > road builder.
struct RoadFixture : ::testing::Test {
    Scene scene;
    GameObject* root = scene.CreateGameObject("Track");
    GameObject* pathObject = nullptr;
    RoadMeshCreator* road = nullptr;

    // Only prepares the tree and the settings. The test calls CreateTrack itself, so it can change
    // a setting or the tag before anything is built.
    void Build(VertexPath path) {
        pathObject = scene.CreateGameObject("Path", root);
        pathObject->tag = "Path";
        pathObject->AddComponent<TrackPath>()->SetVertexPath(std::move(path));
        GameObject* builder = scene.CreateGameObject("Road Mesh Builder", pathObject);
        road = builder->AddComponent<RoadMeshCreator>();
        road->roadWidth = 2.0f;
        road->thickness = 0.5f;
        road->roadMaterial = Material::Make("road", Color::white());
        road->undersideMaterial = Material::Make("under", Color::blue());
        road->textureTiling = 3.0f;
    }
    // A straight path along +Z with points 5 apart: North(4) has points at z = 0, 5, 10 and 15.
    static VertexPath North(int vertices) {
        std::vector<Vector3> points;
        for (int i = 0; i < vertices; ++i) points.push_back({0, 0, 5.0f * i});
        return VertexPath::FromPoints(points, false, PathSpace::XZ);
    }
};

}  // namespace

// Each stretch between neighbouring points adds 6 indices to the top, 6 to the underside and 12 to
// the sides. The open road has 5 points and 4 stretches: 40 vertices, 24 and 48 indices. Leaving
// out two points gives 3 points and 2 stretches: 24, 12 and 24. The closed road has a fifth
// stretch back to the start: 30 and 60 indices from the same 40 vertices.
TEST_F(RoadFixture, CountsForOpenClosedAndShortenedRoads) {
    struct Case {
        const char* name;
        bool closed;
        int ignoreLastPoints;
        size_t vertices, topIndices, sideIndices;
    };
    // The open path has 5 vertices; the closed square has 5 too (its last repeats its first).
    const Case cases[] = {
        {"open", false, 0, 40, 24, 48},
        {"open, last two left out", false, 2, 24, 12, 24},
        {"closed", true, 0, 40, 30, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, so the builder cannot pick up the tagged path of an earlier
        // one.
        Scene local;
        GameObject* p = local.CreateGameObject("Path");
        p->tag = "Path";
        p->AddComponent<TrackPath>()->SetVertexPath(
            c.closed ? VertexPath::FromPoints({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, true, PathSpace::XZ)
                     : North(5));
        auto* builder = local.CreateGameObject("Builder", p)->AddComponent<RoadMeshCreator>();
        builder->ignoreLastPoints = c.ignoreLastPoints;
        builder->CreateTrack();
        const Mesh& mesh = *builder->mesh();
        ASSERT_EQ(mesh.subMeshCount(), 3);
        EXPECT_EQ(mesh.vertices.size(), c.vertices);
        EXPECT_EQ(mesh.normals.size(), c.vertices);
        EXPECT_EQ(mesh.uv.size(), c.vertices);
        EXPECT_EQ(mesh.GetTriangles(0).size(), c.topIndices);
        EXPECT_EQ(mesh.GetTriangles(1).size(), c.topIndices);
        EXPECT_EQ(mesh.GetTriangles(2).size(), c.sideIndices);
        // An index past the end is the likely mistake where a closed road wraps round, as its last
        // stretch has no further points to use.
        for (int s = 0; s < 3; ++s)
            for (uint32_t i : mesh.GetTriangles(s)) ASSERT_LT(i, mesh.vertices.size());
        if (c.closed) {
            // The last step joins back to the first vertices.
            const auto& top = mesh.GetTriangles(0);
            // The last stretch owns the final 6 indices, here 24 to 29, so size - 5 = 25 is its
            // second one. It must be vertex 0, the first point's left edge.
            EXPECT_EQ(top[top.size() - 5], 0u);
        }
    }
}

TEST_F(RoadFixture, TopFacesUpUndersideDownOnThePathAtTheWorldOrigin) {
    Build(North(4));
    road->roadWidth = -2.0f;  // the same road as +2
    road->CreateTrack();
    GameObject* holder = road->meshHolder.get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name, "Road Mesh Holder");
    EXPECT_EQ(holder->layer, 9);
    EXPECT_EQ(holder->transform().Parent(), &pathObject->transform());
    // The holder hangs under the path object but stays at the origin, as the vertices are already
    // in world positions.
    EXPECT_EQ(holder->transform().Position(), Vector3::zero());

    const Mesh& mesh = *road->mesh();
    // Step 1 (z = 5): left and right edges, then the bottom 0.5 below.
    EXPECT_EQ(mesh.vertices[8], (Vector3{-2, 0, 5}));
    // The width is measured from the centre line to each edge, so a setting of 2 makes a road 4
    // across.
    EXPECT_EQ(mesh.vertices[9], (Vector3{2, 0, 5}));
    EXPECT_EQ(mesh.vertices[10], (Vector3{-2, -0.5f, 5}));
    // Vertex 13 is 8 + 5, a second copy of the right top edge for the side wall. The walls need
    // their own vertices because their normals point sideways while those of the top point up.
    EXPECT_EQ(mesh.vertices[13], mesh.vertices[9]);
    EXPECT_EQ(mesh.normals[8], Vector3::up());
    EXPECT_EQ(mesh.normals[12], (Vector3{-1, 0, 0}));
    EXPECT_NEAR(mesh.uv[9].x, 1.0f, 1e-6f);
    // The texture runs once along the whole path: 5 of 15 gives 1/3. Repeats come from the
    // material's scale, checked below.
    EXPECT_NEAR(mesh.uv[9].y, 1.0f / 3.0f, 1e-5f);
    // Gives the sign of a triangle's facing from its winding. For a = (-2, 0, 0), b = (-2, 0, 5),
    // c = (2, 0, 0) the y part is 5 * 4 = 20, so it faces up.
    auto faceY = [&](const std::vector<uint32_t>& list, size_t t) {
        Vector3 a = mesh.vertices[list[t]], b = mesh.vertices[list[t + 1]], c = mesh.vertices[list[t + 2]];
        return Vector3::Cross(b - a, c - a).y;  // clockwise faces the viewer in this space
    };
    for (size_t t = 0; t < mesh.GetTriangles(0).size(); t += 3) {
        EXPECT_GT(faceY(mesh.GetTriangles(0), t), 0.0f);
        EXPECT_LT(faceY(mesh.GetTriangles(1), t), 0.0f);
    }

    auto* renderer = holder->GetComponent<MeshRenderer>();
    ASSERT_EQ(renderer->materials.size(), 3u);
    EXPECT_EQ(renderer->materials[0], road->roadMaterial);
    // The sides share the underside's material.
    EXPECT_EQ(renderer->materials[2], road->undersideMaterial);
    EXPECT_EQ(road->roadMaterial->mainTextureScale.y, 3.0f);
    EXPECT_FALSE(renderer->castShadows);
    EXPECT_TRUE(renderer->isStatic);
    auto* collider = holder->GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->triangleCount(), mesh.triangleCount());
}

TEST_F(RoadFixture, AirborneRunnersFindTheRoadOnLayerNine) {
    Build(North(11));
    road->CreateTrack();
    RaycastHit hit;
    // Starts 10 above the road and inside its edge, with a mask for layer 9 alone, so only the
    // road can answer.
    ASSERT_TRUE(Physics::Raycast({1, 10, 20}, Vector3::down(), hit, 50.0f, 1 << 9));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({3, 10, 20}, Vector3::down(), 50.0f, 1 << 9));  // beyond the 2 m edge
}

TEST_F(RoadFixture, FlattenedFreePathUsesThePathUp) {
    // A banked 3D path: followed, the road tilts; flattened, both edges stay level.
    BezierPath banked({{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, true, 30.0f}, {{0, 0, 40}, {0, 0, 40}, {0, 0, 40}, true, 30.0f}},
                      false, PathSpace::XYZ);
    Build(VertexPath(banked, 1.0f));
    road->CreateTrack();
    // Vertices 80 and 81 are the left and right top edges of point 10.
    Vector3 left = road->mesh()->vertices[80], right = road->mesh()->vertices[81];
    EXPECT_GT(std::fabs(left.y - right.y), 1.0f);
    road->flattenSurface = true;
    road->CreateTrack();
    // Both corners are copies from the first mesh, so they must be read again after the rebuild.
    left = road->mesh()->vertices[80];
    right = road->mesh()->vertices[81];
    EXPECT_NEAR(left.y, right.y, 1e-4f);
    EXPECT_NEAR(road->mesh()->normals[80].y, 1.0f, 1e-5f);
}

TEST_F(RoadFixture, WithoutATaggedPathNothingIsBuilt) {
    Build(North(4));
    pathObject->tag = "Untagged";
    // Counted after the tree is made and before CreateTrack, so even an empty holder left behind
    // would show.
    size_t before = scene.objectCount();
    road->CreateTrack();
    EXPECT_FALSE(road->meshHolder);
    EXPECT_EQ(scene.objectCount(), before);
}
