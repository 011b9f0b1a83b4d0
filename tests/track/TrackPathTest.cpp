/*
 * Checks how TrackPath turns distances into points and positions back into distances, on two small
 * paths whose answers can be worked out by hand. Each test runs on its own fixture and scene, gets
 * a path from MakePath and compares answers in world space. The expected numbers rest on the 10 m
 * spacing: vertex i of either path lies at distance 10 * i, so changing a point list shifts the
 * expectations in the tests.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/path/VertexPath.h"
#include "track/TrackPath.h"

using namespace platform;
using track::PointAndDistance;
using track::TrackPath;

namespace {

// Checks each axis without stopping at the first mismatch. A NaN coordinate fails too, since no
// comparison with NaN holds, so a division of zero by zero could not slip through.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Four vertices 10 m apart heading north (open), or a 10 m square (closed: five vertices,
// the last repeating the first).
struct PathFixture : ::testing::Test {
    Scene scene;
    // The path belongs to the fixture's scene, so the pointer is for use within one test and the
    // tests never delete it.
    TrackPath* MakePath(bool closed) {
        GameObject* o = scene.CreateGameObject("Path");
        o->tag = "Path";
        auto* path = o->AddComponent<TrackPath>();
        if (closed)
            path->SetVertexPath(VertexPath::FromPoints({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, true, PathSpace::XZ));
        else
            path->SetVertexPath(VertexPath::FromPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}}, false, PathSpace::XZ));
        return path;
    }
};

}  // namespace

TEST_F(PathFixture, DistancesPastBothEndsFollowTheEndMode) {
    TrackPath* path = MakePath(false);
    ASSERT_FLOAT_EQ(path->length(), 30.0f);
    struct Case {
        float distance;
        EndOfPathMode end;
        float z;
        int index;
    };
    // On the 30 m path, 35 is 5 m too far: Loop starts again at 5, Stop holds at 30, Reverse comes
    // back to 25. For -5, Loop counts back from the end to 25 and Reverse mirrors it to 5. The
    // index is the vertex at or before the resulting point, so 25 gives 2, and a distance exactly
    // on a vertex gives that vertex (20 gives 2).
    const Case cases[] = {
        {35, EndOfPathMode::Loop, 5, 0},     {35, EndOfPathMode::Stop, 30, 3}, {35, EndOfPathMode::Reverse, 25, 2},
        {-5, EndOfPathMode::Loop, 25, 2},    {-5, EndOfPathMode::Stop, 0, 0},  {-5, EndOfPathMode::Reverse, 5, 0},
        {15, EndOfPathMode::Stop, 15, 1},    {20, EndOfPathMode::Stop, 20, 2}, {0, EndOfPathMode::Loop, 0, 0},
    };
    for (const Case& c : cases) {
        // A failure inside ExpectNear reports the helper's own line, so the trace is what tells
        // which case broke.
        SCOPED_TRACE(testing::Message() << c.distance << " mode " << static_cast<int>(c.end));
        ExpectNear(path->PointAtDistance(c.distance, c.end), {0, 0, c.z});
        EXPECT_EQ(path->GetPointIndexAtDistance(c.distance, c.end), c.index);
    }
}

TEST_F(PathFixture, OneSegmentWindowClampsToThatSegment) {
    TrackPath* path = MakePath(false);
    struct Case {
        Vector3 p;
        float z;
    };
    // Window 1..2: only the segment from vertex 1 (10 m) to vertex 2 (20 m).
    const Case cases[] = {{{3, 0, 25}, 20}, {{3, 0, 15}, 15}, {{-3, 0, 2}, 10}};
    // The first and last positions lie past the window's ends and must give 20 and 10, although
    // the whole path has closer points at 25 and 2.
    for (const Case& c : cases) {
        PointAndDistance r = path->GetClosestPointAndDistanceOnPathWithLimits(c.p, 1, 2);
        ExpectNear(r.point, {0, 0, c.z});
        EXPECT_NEAR(r.distance, c.z, 1e-3f);
    }
}

TEST_F(PathFixture, OpenPathsStopAtTheirLastVertexClosedPathsWrap) {
    TrackPath* open = MakePath(false);
    // Vertex 4 does not exist on the open path, so the window shrinks to the segment from 20 m to
    // 30 m.
    PointAndDistance beyond = open->GetClosestPointAndDistanceOnPathWithLimits({0, 0, 40}, 2, 4);
    ExpectNear(beyond.point, {0, 0, 30});
    EXPECT_NEAR(beyond.distance, 30.0f, 1e-3f);
    // A window holding only the last vertex has no segment to search.
    PointAndDistance last = open->GetClosestPointAndDistanceOnPathWithLimits({5, 0, 0}, 3, 4);
    ExpectNear(last.point, {0, 0, 30});
    EXPECT_NEAR(last.distance, 30.0f, 1e-3f);

    TrackPath* square = MakePath(true);
    ASSERT_EQ(square->VertexCount(), 5);
    ASSERT_FLOAT_EQ(square->length(), 40.0f);
    // Window 3..4 is the closing side, from (10, 0, 0) at 30 m back to the origin at 40 m. Halfway
    // along it, x = 5 gives 35.
    PointAndDistance closing = square->GetClosestPointAndDistanceOnPathWithLimits({5, 0, -1}, 3, 4);
    ExpectNear(closing.point, {5, 0, 0});
    EXPECT_NEAR(closing.distance, 35.0f, 1e-3f);
    // The window at the seam wraps to vertex 0 instead of reading past the end.
    PointAndDistance seam = square->GetClosestPointAndDistanceOnPathWithLimits({-1, 0, -1}, 4, 5);
    ExpectNear(seam.point, {0, 0, 0});
    EXPECT_NEAR(seam.distance, 40.0f, 1e-3f);
    // The nearest side runs from (10, 0, 10), at 20 m, down to (10, 0, 0). Reaching z = 4 takes 6
    // m more, hence 26.
    EXPECT_NEAR(square->ClosestDistanceAlongPath({11, 0, 4}), 26.0f, 1e-3f);
}

TEST_F(PathFixture, PositionsBeyondTheEndsGiveTheEndVertices) {
    TrackPath* path = MakePath(false);
    PointAndDistance before = path->GetClosestPointAndDistanceOnPath({0, 0, -10});
    ExpectNear(before.point, {0, 0, 0});
    EXPECT_NEAR(before.distance, 0.0f, 1e-4f);
    // The sideways metre must not matter: the projection falls past the last vertex and is clamped
    // there.
    PointAndDistance after = path->GetClosestPointAndDistanceOnPath({1, 0, 50});
    ExpectNear(after.point, {0, 0, 30});
    EXPECT_NEAR(after.distance, 30.0f, 1e-3f);
    EXPECT_NEAR(path->ClosestDistanceAlongPath({2, 5, 12}), 12.0f, 1e-3f);
}

TEST_F(PathFixture, EmptyOrOutOfRangeWindowsNeverDivideByZero) {
    TrackPath* path = MakePath(false);
    // A window without a segment answers with its first vertex, here vertex 2 at 20 m, even though
    // the path passes closer at z = 5.
    PointAndDistance empty = path->GetClosestPointAndDistanceOnPathWithLimits({5, 0, 5}, 2, 2);
    ExpectNear(empty.point, {0, 0, 20});
    EXPECT_NEAR(empty.distance, 20.0f, 1e-4f);
    // Swapped limits are not reordered. The answer is the vertex of the first limit, 3, and not a
    // search of 1..3.
    PointAndDistance reversed = path->GetClosestPointAndDistanceOnPathWithLimits({5, 0, 5}, 3, 1);
    ExpectNear(reversed.point, {0, 0, 30});
    // Limits outside the vertex range are clamped to it, so this amounts to a search of the whole
    // path.
    PointAndDistance wide = path->GetClosestPointAndDistanceOnPathWithLimits({5, 0, 17}, -4, 100);
    ExpectNear(wide.point, {0, 0, 17});
    EXPECT_NEAR(wide.distance, 17.0f, 1e-3f);
}

TEST_F(PathFixture, AnswersFollowThePathObjectInTheWorld) {
    TrackPath* path = MakePath(false);
    ExpectNear(path->PointAtDistance(5.0f), {0, 0, 5});
    // Yaw 90 turns north (+Z) into east (+X), so 5 m along the path becomes x = 100 + 5. The query
    // at 5 m was made before the move too, so an answer kept from then would fail.
    path->transform().SetPositionAndRotation({100, 0, 0}, Quaternion::Euler(0, 90, 0));
    ExpectNear(path->Vertex(0), {100, 0, 0});
    ExpectNear(path->PointAtDistance(5.0f), {105, 0, 0});
    EXPECT_NEAR(path->ClosestDistanceAlongPath({112, 3, 0}), 12.0f, 1e-3f);
    // The frame turns with it: heading east, local Y points south.
    ExpectNear(path->RotationAtDistance(5.0f) * Vector3::up(), {0, 0, -1});
}
