// The orbit camera on the player's rig: circling the runner, aiming between the look-ahead
// marker and the model, and the tweens back to the race placement.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Quaternion.h"
#include "PlayerFixture.h"

using namespace platform;
using playertest::PlayerFixture;

namespace {

class CameraOrbitTest : public PlayerFixture {
protected:
    // Bearing of the rig around the runner, seen from above, in degrees.
    float Bearing() const {
        const Vector3 d = rig.theCamera->transform().Position() - rig.root->transform().Position();
        return std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    }
};

TEST_F(CameraOrbitTest, OrbitTurnsAtItsSpeedAndWinsOverTheAim) {
    struct Case {
        float speedMod;
        float seconds;
        float turn;
    };
    // 2 degrees a second is 180 s a turn; 10 is 36 s.
    const Case cases[] = {{2.0f, 9.0f, 18.0f}, {10.0f, 9.0f, 90.0f}};
    for (const Case& c : cases) {
        rig.orbit->rotateCamera = true;
        rig.orbit->advancedCamera = true;  // the orbit comes first
        rig.orbit->speedMod = c.speedMod;
        const float before = Bearing();
        const float distance = Vector3::Distance(rig.theCamera->transform().Position(), rig.root->transform().Position());
        StepSeconds(c.seconds);
        EXPECT_NEAR(Mathf::DeltaAngle(before, Bearing()), c.turn, 0.2f) << c.speedMod;
        EXPECT_NEAR(Vector3::Distance(rig.theCamera->transform().Position(), rig.root->transform().Position()),
                    distance, 1e-2f);
    }
}

TEST_F(CameraOrbitTest, ResetsPlaceTheRigAtOnceWithTimeZero) {
    struct Case {
        int which;
        Vector3 euler;
    };
    const Case cases[] = {{1, {0, 25, 90}}, {2, {0, 30, 90}}};
    for (const Case& c : cases) {
        rig.orbit->rotateCamera = true;
        StepSeconds(3.0f);
        rig.orbit->rotateCamera = false;
        if (c.which == 1) rig.orbit->ResetCamera(0.0f);
        else rig.orbit->ResetCamera2(0.0f);
        const Transform& t = rig.theCamera->transform();
        EXPECT_LT(Vector3::Distance(t.LocalPosition(), rig.orbit->startPosition), 1e-4f);
        EXPECT_LT(Quaternion::Angle(t.LocalRotation(), Quaternion::Euler(c.euler)), 0.01f);
    }
    EXPECT_EQ(rig.orbit->startPosition, settings.rigPosition);
}

TEST_F(CameraOrbitTest, AimLooksBetweenTheMarkerAndTheModelTwentyFiveDegreesDown) {
    StartRace();
    rig.orbit->advancedCamera = true;
    StepSeconds(1.0f);
    const Transform& t = rig.theCamera->transform();
    EXPECT_NEAR(t.LocalEulerAngles().y, 25.0f, 1e-3f);
    // Seen from above the camera points ahead along the road, at the midpoint of the two.
    const Vector3 forward = t.Forward();
    EXPECT_GT(forward.z, 0.8f);
    EXPECT_NEAR(forward.x, 0.0f, 1e-3f);
}

TEST_F(CameraOrbitTest, FinishViewTweensLinearlyToItsPlace) {
    rig.orbit->ResetCameraFinish(2.0f);
    StepSeconds(1.0f);
    const Vector3 start = settings.rigPosition;
    const Vector3 end{-5.4f, 0.0f, 20.0f};
    EXPECT_NEAR(rig.theCamera->transform().LocalPosition().z, (start.z + end.z) * 0.5f, 0.05f);
    StepSeconds(1.05f);
    EXPECT_LT(Vector3::Distance(rig.theCamera->transform().LocalPosition(), end), 1e-3f);
    EXPECT_LT(Quaternion::Angle(rig.theCamera->transform().LocalRotation(), Quaternion::Euler(180, -25, 90)), 0.05f);
}

}  // namespace
