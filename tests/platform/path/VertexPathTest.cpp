/*
 * Checks the sampling of Bezier paths into evenly spaced vertices with lengths, times, tangents
 * and normals. Each test builds a BezierPath, converts it to a VertexPath at a given spacing, then
 * reads the arrays directly or queries by distance. XZ paths must be flat with normals to the
 * right of travel, while XYZ paths keep their heights and carry a frame along the curve. Expected
 * values come from shapes whose geometry is known, such as a line and a circle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/path/BezierPath.h"
#include "platform/path/VertexPath.h"

using namespace platform;

namespace {

// Compares each component on its own, so eps bounds the error per axis, not the distance.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Runs along +Z from 0 to 100 at spacing 1, so vertex i sits near z = i and a distance along the
// path reads directly as z.
VertexPath Straight100() {
    return VertexPath(BezierPath::Smooth({{0, 0, 0}, {0, 0, 100}}, false, PathSpace::XZ), 1.0f);
}

// A circle of radius r from four anchors with the usual quarter-circle handles.
BezierPath Circle(float r, PathSpace space) {
    // Handle length for a quarter arc: r = 50 gives about 27.6. Each anchor lists its position,
    // then the incoming and the outgoing handle, and the first anchor is not repeated because the
    // path is built closed.
    const float k = 0.5522847f * r;
    std::vector<BezierAnchor> anchors = {
        {{0, 0, r}, {-k, 0, r}, {k, 0, r}, false, 0},
        {{r, 0, 0}, {r, 0, k}, {r, 0, -k}, false, 0},
        {{0, 0, -r}, {k, 0, -r}, {-k, 0, -r}, false, 0},
        {{-r, 0, 0}, {-r, 0, -k}, {-r, 0, k}, false, 0},
    };
    return BezierPath(anchors, true, space);
}

}  // namespace

TEST(VertexPath, StraightPathIsExactlyItsLengthWithEvenSpacing) {
    VertexPath path = Straight100();
    EXPECT_NEAR(path.length, 100.0f, 1e-3f);
    // 100 units at spacing 1 make 100 segments, hence 101 points with both ends included.
    ASSERT_EQ(path.NumPoints(), 101);
    for (int i = 1; i < path.NumPoints(); ++i)
        EXPECT_NEAR(Vector3::Distance(path.vertices[i - 1], path.vertices[i]), 1.0f, 0.02f) << i;
    ExpectNear(path.vertices.back(), {0, 0, 100});
}

TEST(VertexPath, ClosedCircleIsWithinATenthOfAPercentAndEndsOnItsStart) {
    VertexPath path(Circle(50.0f, PathSpace::XZ), 0.5f);
    float expected = 2.0f * Mathf::PI * 50.0f;
    EXPECT_LT(std::fabs(path.length - expected) / expected, 0.001f);
    EXPECT_TRUE(path.isClosed);
    // A closed path stores its start again as the last vertex, so the closing segment counts
    // towards the length.
    ExpectNear(path.vertices.back(), path.vertices.front());
    // Looping past the end comes back round without a seam.
    ExpectNear(path.PointAtDistance(path.length + 5.0f), path.PointAtDistance(5.0f));
}

TEST(VertexPath, TimesRiseAndFlatNormalsAreHorizontalToTheRight) {
    BezierPath s = BezierPath::Smooth({{0, 0, 0}, {0, 5, 40}, {30, -3, 80}, {-20, 0, 130}, {0, 0, 170}}, false, PathSpace::XZ);
    VertexPath path(s, 1.0f);
    // Keeps the loop below from passing on a nearly empty path; the anchors alone span 170 in z.
    ASSERT_GT(path.NumPoints(), 100);
    EXPECT_EQ(path.times.front(), 0.0f);
    EXPECT_EQ(path.times.back(), 1.0f);
    EXPECT_NEAR(path.cumulativeLengths.back(), path.length, 1e-3f);
    for (int i = 0; i < path.NumPoints(); ++i) {
        // Times must rise strictly: two equal neighbours would leave a zero interval to
        // interpolate over.
        if (i > 0) {
            EXPECT_GT(path.times[i], path.times[i - 1]) << i;
        }
        EXPECT_EQ(path.vertices[i].y, 0.0f);  // a flat path drops its anchors' heights
        Vector3 n = path.normals[i], t = path.tangents[i];
        EXPECT_NEAR(n.y, 0.0f, 1e-6f);
        EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(n, t), 0.0f, 1e-4f);
        // Travel (0, 0, 1) with normal (1, 0, 0) gives a cross product y of +1; a normal to the
        // left would give -1.
        EXPECT_GT(Vector3::Cross(t, n).y, 0.999f) << "normal must point to the right of travel at " << i;
    }
    // Heading north, the right is east.
    ExpectNear(Straight100().normals[10], {1, 0, 0});
}

TEST(VertexPath, EndModesPastBothEnds) {
    VertexPath path = Straight100();
    struct Case {
        float distance;
        EndOfPathMode mode;
        float z;
    };
    // On a path of length 100, Loop wraps (-5 to 95, 250 to 50), Stop clamps, and Reverse bounces
    // back (105 to 95, -5 to 5). A distance of exactly 100 under Loop is already the start, 0.
    const Case cases[] = {
        {105, EndOfPathMode::Loop, 5},    {105, EndOfPathMode::Stop, 100}, {105, EndOfPathMode::Reverse, 95},
        {-5, EndOfPathMode::Loop, 95},    {-5, EndOfPathMode::Stop, 0},    {-5, EndOfPathMode::Reverse, 5},
        {250, EndOfPathMode::Loop, 50},   {150, EndOfPathMode::Reverse, 50}, {-250, EndOfPathMode::Loop, 50},
        {100, EndOfPathMode::Stop, 100},  {100, EndOfPathMode::Loop, 0},  {42.5f, EndOfPathMode::Stop, 42.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(path.PointAtDistance(c.distance, c.mode).z, c.z, 1e-3f)
            << c.distance << " mode " << static_cast<int>(c.mode);
}

TEST(VertexPath, RotationLooksAlongThePathWithLocalYAcrossIt) {
    VertexPath path(BezierPath::Smooth({{0, 0, 0}, {50, 0, 0}}, false, PathSpace::XZ), 1.0f);
    // Local up follows the path's normal rather than world up, so an object given this rotation
    // lies on its side on a flat path.
    Quaternion q = path.RotationAtDistance(20.0f);
    ExpectNear(q * Vector3::forward(), {1, 0, 0});
    ExpectNear(q * Vector3::up(), {0, 0, -1});  // heading east, the right is south
}

TEST(VertexPath, FreePathsCarrySmoothFramesAndBanking) {
    // A closed loop that climbs and dips: its frame must close without a jump at the seam.
    std::vector<Vector3> anchors;
    for (int k = 0; k < 8; ++k) {
        float a = 2.0f * Mathf::PI * k / 8.0f;
        anchors.push_back({40.0f * std::cos(a), (k % 2 ? 8.0f : -4.0f), 30.0f * std::sin(a)});
    }
    VertexPath loop(BezierPath::Smooth(anchors, true, PathSpace::XYZ), 1.0f);
    for (int i = 0; i < loop.NumPoints(); ++i) {
        EXPECT_NEAR(loop.normals[i].magnitude(), 1.0f, 1e-3f);
        EXPECT_NEAR(Vector3::Dot(loop.normals[i], loop.tangents[i]), 0.0f, 1e-3f);
        // A frame that gathered twist and corrected it all at one point would exceed this limit
        // between two neighbours.
        if (i > 0) {
            EXPECT_LT(Vector3::Angle(loop.normals[i - 1], loop.normals[i]), 8.0f) << i;
        }
    }
    ExpectNear(loop.normals.back(), loop.normals.front());

    // Banking 90 degrees turns a level path's normal from its right to straight up.
    BezierPath banked({{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, true, 90.0f}, {{0, 0, 30}, {0, 0, 30}, {0, 0, 30}, true, 90.0f}},
                      false, PathSpace::XYZ);
    // Both anchors carry the same 90 degrees, so the bank is constant and vertex 15, halfway along
    // the 30 units, shows it in full.
    VertexPath level(banked, 1.0f);
    ExpectNear(level.normals[15], {0, 1, 0});
}

TEST(VertexPath, MovedCopyKeepsItsShape) {
    VertexPath path = Straight100();
    VertexPath moved;
    // The yaw turns +Z into +X, so the point 30 along lands at (30, 0, 0) + (10, 2, 0) = (40, 2,
    // 0).
    path.TransformInto(moved, {10, 2, 0}, Quaternion::Euler(0, 90, 0), Vector3::one());
    EXPECT_NEAR(moved.length, 100.0f, 1e-3f);
    ExpectNear(moved.vertices[0], {10, 2, 0});
    ExpectNear(moved.PointAtDistance(30.0f), {40, 2, 0});
    EXPECT_GT(Vector3::Cross(moved.tangents[5], moved.normals[5]).y, 0.999f);
}
