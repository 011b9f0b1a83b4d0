/*
 * Pins down the rotation conventions the rest of the code depends on, using vectors worked out by
 * hand. Euler angles are in degrees and act on a vector in the order roll (Z), pitch (X), yaw (Y);
 * a product of quaternions applies the right-hand one first. Results are compared within a
 * tolerance, as the sines and cosines are rounded.
 */
#include <gtest/gtest.h>

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

using namespace platform;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct MapCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

TEST(Math, WorkedRotations) {
    // For the last case: roll about Z leaves forward alone, then a yaw of 37 degrees swings it to
    // (sin 37, 0, cos 37).
    const float s = std::sin(37.0f * Mathf::Deg2Rad), c = std::cos(37.0f * Mathf::Deg2Rad);
    const MapCase cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // positive yaw turns clockwise seen from above
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, -90}, {0, 1, 0}, {1, 0, 0}},   // a runner's local Y points to its right
        {{0, 0, -90}, {1, 0, 0}, {0, -1, 0}},  // and its local X points down
        {{0, 37, -90}, {0, 0, 1}, {s, 0, c}},
    };
    for (const auto& k : cases) ExpectNear(Quaternion::Euler(k.euler) * k.input, k.expected);
}

TEST(Math, NestedRunnerFrames) {
    Quaternion runner = Quaternion::Euler(0, 0, -90);
    // The child's roll of 90 cancels the runner's -90, so up stays up.
    ExpectNear(runner * Quaternion::Euler(0, 0, 90) * Vector3::up(), Vector3::up());
    float s = std::sin(25.0f * Mathf::Deg2Rad), c = std::cos(25.0f * Mathf::Deg2Rad);
    // In the runner's frame the child faces (s, 0, c). The runner's roll then turns local X into
    // world down, which gives (0, -s, c).
    ExpectNear(runner * Quaternion::Euler(0, 25, 90) * Vector3::forward(), {0, -s, c});
    // (-5, 0, -14) in a (0, yaw, -90) frame: 5 m above and 14 m behind.
    Quaternion frame = Quaternion::Euler(0, 30, -90);
    Vector3 offset = frame * Vector3{-5, 0, -14};
    ExpectNear(offset, Vector3{0, 5, 0} - (frame * Vector3::forward()) * 14.0f);
}

TEST(Math, EulerRoundTripsReadBackInRange) {
    const Vector3 angles[] = {{10, 20, 30}, {-10, -20, -30}, {0, 270, 0}, {45, 359, 1}, {80, 100, 200}};
    for (Vector3 e : angles) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        // Compares the rotations, not the angles, because the numbers may differ: -10 reads back
        // as 350.
        EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(back)), 0.05f);
    }
}

TEST(Math, LookRotationAndSlerp) {
    EXPECT_NEAR(Quaternion::LookRotation(Vector3::right(), Vector3::up()).eulerAngles().y, 90.0f, 1e-3f);
    Vector3 a{3, 0, 0}, b{0, 0, 5};
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        // The length moves between 3 and 5 along the arc, whereas the straight midpoint (1.5, 0,
        // 2.5) is only about 2.92 long.
        float len = Vector3::Slerp(a, b, t).magnitude();
        EXPECT_GE(len, 3.0f - 1e-4f);
        EXPECT_LE(len, 5.0f + 1e-4f);
    }
    // Not a straight line: the midpoint lies outside the chord.
    EXPECT_GT(Vector3::Slerp(a, b, 0.5f).magnitude(), Vector3::Lerp(a, b, 0.5f).magnitude());
    Quaternion q0 = Quaternion::identity(), q1 = Quaternion::Euler(0, 90, 0);
    // A t outside 0 to 1 is clamped: 2 stops at 90 degrees and does not carry on to 180.
    EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(q0, q1, 2.0f), q1), 1e-3f);
    EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(q0, q1, -1.0f), q0), 1e-3f);
    // The order matters: right cross forward would point down.
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
}

}  // namespace
