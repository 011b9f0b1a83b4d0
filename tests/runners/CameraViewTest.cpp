// The player's camera rig views: the flight view of a launch and the way back to the track
// view, by camera view, and the views after water, a race-ending surface and the finish.
#include <gtest/gtest.h>

#include "platform/core/Quaternion.h"
#include "PlayerFixture.h"
#include "track/RunnerLayers.h"

using namespace platform;
using playertest::PlayerFixture;

namespace {

// Sends the player through launches and race endings by calling its contact handlers directly,
// then steps time and checks where the camera rig has gone. Each case sets the player up again and
// starts a race, and race.cameraView, set before the launch, selects the expected views. The
// checks are placed just before or after the moments when a tween or delay should end, so changing
// those times in the player means changing the waits here.
class CameraViewTest : public PlayerFixture {
protected:
    // Only x and z are compared. The y in the tables is not checked.
    void ExpectRigAt(Vector3 position, float tolerance = 1e-3f) {
        const Transform& t = rig.theCamera->transform();
        EXPECT_NEAR(t.LocalPosition().x, position.x, tolerance);
        EXPECT_NEAR(t.LocalPosition().z, position.z, tolerance);
    }
    // Measures the angle between the two rotations, so different Euler angles that describe the
    // same turn count as equal.
    void ExpectRigTurned(Vector3 euler) {
        EXPECT_LT(Quaternion::Angle(rig.theCamera->transform().LocalRotation(), Quaternion::Euler(euler)), 0.05f);
    }
};

// One row per view and trampoline size. The rotation belongs to the flight view and is not checked
// again after the return, and the track place is the same for both sizes.
struct LaunchView {
    int view;
    bool big;
    Vector3 rotation;
    Vector3 flight;
    Vector3 track;
};

TEST_F(CameraViewTest, LaunchesTweenToTheFlightViewAndBackToTheTrackView) {
    const LaunchView cases[] = {
        {0, false, {0, 55, 90}, {-13, 0, -15}, {-5, 0, -14}},  {0, true, {0, 55, 90}, {-17, 0, -21}, {-5, 0, -14}},
        {1, false, {0, 55, 90}, {-10, 0, -10}, {-4, 0, -10}},  {1, true, {0, 55, 90}, {-11, 0, -11}, {-4, 0, -10}},
        {2, false, {0, 60, 90}, {-18, 0, -19}, {-8, 0, -20}},  {2, true, {0, 60, 90}, {-22, 0, -25}, {-8, 0, -20}},
        {3, false, {0, 60, 90}, {-4, 0, -3}, {-2.5f, 0, -4.5f}}, {3, true, {0, 60, 90}, {-5, 0, -4.5f}, {-2.5f, 0, -4.5f}},
    };
    for (const LaunchView& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << (c.big ? " big" : " small"));
        player->Setup();
        race.cameraView = static_cast<track::RaceState::camView>(c.view);
        StartRace();
        Step(2);
        player->OnTriggerEnter(MakeTrigger(c.big ? track::LayerBigTrampoline : track::LayerSmallTrampoline));
        const float tweenTime = c.big ? 3.5f : 2.5f;
        // Just past the end of the tween but before the return starts: a small launch is checked
        // at 2.6 s, with the return due at 3.8 s.
        StepSeconds(tweenTime + 0.1f);
        ExpectRigAt(c.flight);
        ExpectRigTurned(c.rotation);
        EXPECT_NEAR(rig.mainCam->fieldOfView, settings.FOVAir, 0.01f);
        // Back over 0.35 s after the camera-return delay of 3.8 s or 5.4 s.
        const float returnDelay = c.big ? 5.4f : 3.8f;
        // Waits out the rest, counted from the launch. For a small one that is 3.8 + 0.4 - 2.6 =
        // 1.6 s, which ends at 4.2 s, 0.05 s after the return tween is over at 4.15 s.
        StepSeconds(returnDelay + 0.4f - (tweenTime + 0.1f));
        ExpectRigAt(c.track);
        EXPECT_NEAR(rig.mainCam->fieldOfView, settings.FOVTrack, 0.01f);
        while (player->inAir) Step(1);
    }
}

TEST_F(CameraViewTest, AViewOutsideTheTableLeavesTheRigButStillWidensTheView) {
    // The views in the launch table run from 0 to 3, so 7 matches none of them. The rig must then
    // stay put, while the field of view still changes.
    race.cameraView = static_cast<track::RaceState::camView>(7);
    StartRace();
    Step(2);
    const Vector3 before = rig.theCamera->transform().LocalPosition();
    player->OnTriggerEnter(MakeTrigger(track::LayerSmallTrampoline));
    StepSeconds(2.6f);
    EXPECT_NEAR(rig.theCamera->transform().LocalPosition().x, before.x, 1e-4f);
    EXPECT_NEAR(rig.theCamera->transform().LocalPosition().z, before.z, 1e-4f);
    EXPECT_NEAR(rig.mainCam->fieldOfView, settings.FOVAir, 0.01f);
}

TEST_F(CameraViewTest, EndOfRaceViewsOrbitTheRunner) {
    struct Case {
        const char* name;
        int layer;
        bool collision;
        Vector3 position;
        float fov;
        float orbitAfter;
        float orbitSpeed;
    };
    const Case cases[] = {
        {"water", track::LayerWater, false, {-6, 0, -20}, 50.0f, 1.0f, 10.0f},
        {"out", track::LayerOut, true, {-6, 0, -20}, 50.0f, 1.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->Setup();
        // The case before leaves the orbit on, which would fail the check below that it has not
        // started yet.
        rig.orbit->rotateCamera = false;
        StartRace();
        Step(2);
        // Water reaches the player as a trigger and the out surface as a collision, so each goes
        // through its own handler. The collision carries nothing but the object, whose layer tells
        // the player what was hit.
        if (c.collision) {
            GameObject* out = scene.CreateGameObject("out");
            out->layer = c.layer;
            Collision hit;
            hit.gameObject = out;
            player->OnCollisionEnter(hit);
        } else {
            player->OnTriggerEnter(MakeTrigger(c.layer));
        }
        // Brackets the start of the orbit: still off at 0.9 s, on at 1.0 s.
        StepSeconds(c.orbitAfter - 0.1f);
        EXPECT_FALSE(rig.orbit->rotateCamera);
        StepSeconds(0.1f);
        EXPECT_TRUE(rig.orbit->rotateCamera);
        // Looser than the default, because the orbit has just been switched on and may already
        // have moved the rig a little.
        ExpectRigAt(c.position, 0.05f);
        ExpectRigTurned({0, 25, 90});
        EXPECT_NEAR(rig.mainCam->fieldOfView, c.fov, 0.01f);
        EXPECT_FLOAT_EQ(rig.orbit->speedMod, c.orbitSpeed);
        rig.root->transform().SetPosition({0.0f, 0.0f, 20.0f});
    }
}

}  // namespace
