// The player's runner on the ground: the speed ramp, the pause, the path snap before the race,
// touch steering, the lean, the race start and pacing.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/input/ScriptedInput.h"
#include "platform/visual/TextRenderer.h"
#include "PlayerFixture.h"

using namespace platform;
using playertest::PlayerFixture;

namespace {

// Drives the real player rig frame by frame on the fixture's straight path, writing the runner's
// public fields to set up a situation and reading them back after a counted number of frames. The
// fixture leaves the runner set up at z = 20 with the race not started, so tests of running call
// StartRace first and then overwrite the speeds it set. Steering goes through a scripted or timed
// finger installed as the input source. Tests that loop over cases reuse one runner, so each pass
// must put back the counters, flags, pose and input it depends on.
class PlayerScriptTest : public PlayerFixture {};

struct RampCase {
    int start;
    int top;
    int frames;
    int expected;
};

// The expected speeds count whole pairs of frames: 29 frames give 14 steps and 30 give 15. The
// ramp stops at the top speed (still 15 after 40 frames) and also works downwards, 60 losing 5 in
// 10 frames. StartRace is not called, so the ramp must run without it.
TEST_F(PlayerScriptTest, RampMovesOneUnitEverySecondFrame) {
    // 0 to 15 takes 30 frames; after a wall hit (-6) the speed is positive again after 14.
    const RampCase cases[] = {{0, 15, 29, 14}, {0, 15, 30, 15}, {0, 15, 40, 15}, {-6, 15, 13, 0},
                              {-6, 15, 14, 1}, {60, 15, 10, 55}, {20, 20, 10, 20}};
    for (const RampCase& c : cases) {
        player->currentSpeed = c.start;
        player->topSpeed = c.top;
        // Every case has to start at the same point of the two-frame cycle; a count left by an odd
        // case such as 29 frames could shift the next one by a frame.
        player->speedTickCount = 0;
        player->speedTick = 1;
        Step(c.frames);
        EXPECT_EQ(player->currentSpeed, c.expected) << c.start << " -> " << c.top << " in " << c.frames;
    }
}

TEST_F(PlayerScriptTest, WallSpeedRunsBackwardsUntilTheRampTurnsPositive) {
    StartRace();
    player->distanceTravelled = 100.0f;
    player->currentSpeed = -6;
    player->topSpeed = 15;
    player->speedTickCount = 0;
    // At one unit every second frame, 12 frames bring -6 up to 0, so the runner has not yet gone
    // forward. The 20 frames after that take the speed to about 10.
    Step(12);
    EXPECT_LT(player->distanceTravelled, 100.0f);
    const float lowest = player->distanceTravelled;
    Step(20);
    EXPECT_GT(player->distanceTravelled, lowest);
    EXPECT_GT(player->currentSpeed, 0);
}

TEST_F(PlayerScriptTest, PausedRunnerDoesNothingAndResumesWhereItWas) {
    StartRace();
    // From 3 the speed gets only to about 8 in ten frames, which leaves room below 15 for the
    // growth checked after the pause.
    Step(10);  // still ramping up
    player->inAir = true;  // so the shadow step would move the shadow if it ran
    smallRace.Pause(true);  // time scale 0 and the pause flag
    ASSERT_TRUE(race.isPaused);
    const int speed = player->currentSpeed;
    const int ticks = player->speedTickCount;
    const int clicks = player->rotationClick;
    const float distance = player->distanceTravelled;
    const Vector3 shadowScale = player->shadow->transform().LocalScale();
    // Frames still run at time scale 0, so anything counted in frames rather than seconds, such as
    // the speed ticks and the lean clicks, stands still only if the pause stops it too.
    Step(60);
    EXPECT_EQ(player->currentSpeed, speed);
    EXPECT_EQ(player->speedTickCount, ticks);
    EXPECT_EQ(player->rotationClick, clicks);
    EXPECT_EQ(player->distanceTravelled, distance);
    EXPECT_EQ(player->shadow->transform().LocalScale(), shadowScale);

    smallRace.Pause(false);
    player->inAir = false;
    Step(10);
    EXPECT_GT(player->distanceTravelled, distance);
    EXPECT_GT(player->currentSpeed, speed);
}

// The fixture's path starts at z = 0 and runs along +Z, so distance 300 is z = 300. One frame must
// cover the whole jump from 20, unlike the lagging follow during the race.
TEST_F(PlayerScriptTest, BeforeTheRaceTheRunnerSnapsToItsDistance) {
    player->distanceTravelled = 300.0f;
    Step(1);
    EXPECT_NEAR(rig.root->transform().Position().z, 300.0f, 1e-3f);
    EXPECT_EQ(player->currentSpeed, 0);
}

TEST_F(PlayerScriptTest, GroundMotionFollowsThePathWithForcedRunnerAngles) {
    StartRace();
    StepSeconds(2.0f);
    const Vector3 p = rig.root->transform().Position();
    EXPECT_GT(player->distanceTravelled, 20.0f + 10.0f);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    // Linear follow by dt x 10 lags a little behind the path point.
    EXPECT_LT(p.z, player->distanceTravelled);
    // At 15 units a second a sixth of the gap closes each frame, so the lag settles between 1 and
    // 2 units, well inside the 5 allowed.
    EXPECT_GT(p.z, player->distanceTravelled - 5.0f);
    const Vector3 e = rig.root->transform().EulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    // This is the runner's roll of -90 degrees read back in the 0 to 360 range. With that roll the
    // model's local Y points across the road, to the right, which is why sideways offsets are read
    // from Y.
    EXPECT_NEAR(e.z, 270.0f, 1e-3f);
    // The look-ahead marker runs ahead on the path.
    EXPECT_GT(rig.advancedTarget->transform().Position().z, p.z + 10.0f);
}

// One drag made within a single frame. Only the expectation that matches airborne is checked.
struct DragCase {
    const char* name;
    bool airborne;
    float startY;
    float dragPixels;
    float expectedY;        // ground: the sideways offset afterwards
    float expectedTurn;     // air: the heading change in degrees
};

// On the ground a pixel is worth 0.018 units: 10 pixels give 0.18, while 100 would give 1.8 and
// are cut to 0.75. From 4.2 that makes 4.95, which the road edge holds at 4.5. In the air a pixel
// turns 0.15 degrees, so 100 pixels would be 15 and are cut to 10.
TEST_F(PlayerScriptTest, DragsMoveTheModelOnTheGroundAndTurnTheHeadingInTheAir) {
    const DragCase cases[] = {
        {"small drag", false, 0.0f, 10.0f, 0.18f, 0.0f},
        {"capped at 0.75 a frame", false, 0.0f, 100.0f, 0.75f, 0.0f},
        {"left", false, 0.0f, -100.0f, -0.75f, 0.0f},
        {"road edge", false, 4.5f, 100.0f, 4.5f, 0.0f},
        {"near the edge", false, 4.2f, 100.0f, 4.5f, 0.0f},
        {"air turn", true, 0.0f, 20.0f, 0.0f, 3.0f},
        {"air turn capped at 10", true, 0.0f, 100.0f, 0.0f, 10.0f},
        {"air turn left", true, 0.0f, -100.0f, 0.0f, -10.0f},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartRace();
        player->inAir = c.airborne;
        player->currentSpeed = player->topSpeed = 0;
        Vector3 lp = player->character->transform().LocalPosition();
        player->character->transform().SetLocalPosition({lp.x, c.startY, lp.z});
        const float yaw = rig.root->transform().EulerAngles().y;

        ScriptedInput script;
        // The press and the move fall on separate frames, so the first sets the touch start and
        // the second holds the whole drag, putting the per-frame cap to the test.
        script.Down(0, {500.0f, 800.0f}).Move(1, {500.0f + c.dragPixels, 800.0f});
        Input::SetSource(&script);
        Step(2);
        // The script never lifts its finger and is destroyed at the end of this pass, so the
        // source is detached and the touch dropped before the next case.
        Input::SetSource(nullptr);
        Input::Reset();

        if (c.airborne) {
            EXPECT_NEAR(Mathf::DeltaAngle(yaw, rig.root->transform().EulerAngles().y), c.expectedTurn, 1e-3f);
        } else {
            EXPECT_NEAR(CharacterY(), c.expectedY, 1e-4f);
        }
        // The start catches up with the finger even when the movement was cut short: 600 after a
        // 100 pixel drag that moved the model only 0.75.
        EXPECT_FLOAT_EQ(player->startTouchX, 500.0f + c.dragPixels);
        player->inAir = false;
        rig.root->transform().SetEulerAngles({0.0f, 0.0f, -90.0f});
    }
}

// A finger dragging right at 200 pixels a second for a second moves the model 3.6 units across
// the road at any frame length the game allows, though a frame of 1/3 s holds 67 pixels, more
// than the 0.75 units a sixtieth of a second takes.
TEST_F(PlayerScriptTest, TheSameDragMovesTheModelTheSameAtAnyFrameLength) {
    // The cap has to grow with the frame: 1/3 s is twenty sixtieths, allowing 15 units, while its
    // 67 pixels ask for only 1.2. A fixed 0.75 a frame would leave the model short.
    for (float frameLength : playertest::frameLengths) {
        SCOPED_TRACE(frameLength);
        RunFrom(100.0f, 20);
        double from = 1e9;  // the finger rests until then
        playertest::TimedFinger finger(
            [&from](double t) { return 300.0f + 200.0f * static_cast<float>(std::clamp(t - from, 0.0, 1.0)); });
        Input::SetSource(&finger);
        Step(1);  // the finger goes down
        // The finger reads this variable by reference, so setting it now starts the drag from the
        // position already latched as the touch start.
        from = Time::timeAsDouble();
        while (Time::timeAsDouble() < from + 1.0 - 1e-4) scene.Frame(frameLength);
        EXPECT_NEAR(CharacterY(), 3.6f, 1e-3f);
        Input::SetSource(nullptr);
        Input::Reset();
    }
}

TEST_F(PlayerScriptTest, ReleaseClearsTheTouchStartAndTheDragCarriesIntoTheAir) {
    StartRace();
    ScriptedInput script;
    script.Down(0, {300.0f, 800.0f}).Move(1, {310.0f, 800.0f}).Up(3, {310.0f, 800.0f});
    Input::SetSource(&script);
    Step(2);
    EXPECT_FLOAT_EQ(player->startTouchX, 310.0f);
    // These are script frames 2 and 3, the second of which carries the release. A start of 0
    // stands for no touch.
    Step(2);
    EXPECT_FLOAT_EQ(player->startTouchX, 0.0f);
}

TEST_F(PlayerScriptTest, LeanSamplesTheOffsetEveryFifthFrame) {
    StartRace();
    player->currentSpeed = player->topSpeed = 0;
    Step(3);
    // Fixes the phase of the sampling, since the frames counted below only make sense from a click
    // of 3.
    ASSERT_EQ(player->rotationClick, 3);
    Vector3 lp = player->character->transform().LocalPosition();
    player->character->transform().SetLocalPosition({lp.x, -1.0f, lp.z});
    Step(2);  // fifth frame: not sampled yet
    EXPECT_EQ(player->changeX, 0.0f);
    Step(1);  // sixth: sampled
    // The change is the previous offset minus the new one, 0 - (-1) = 1, so a move to the left
    // gives a positive value.
    EXPECT_FLOAT_EQ(player->changeX, 1.0f);
    EXPECT_EQ(player->previousXPos, -1.0f);
    // The tilt is rebuilt from upright every frame: changeX x 100 x dt x 5 degrees.
    EXPECT_NEAR(player->character->transform().LocalEulerAngles().x, 100.0f * 5.0f / 60.0f, 1e-3f);
    // Between samples changeX is kept, so the angle stays at about 8.33 degrees; a tilt added up
    // frame by frame would have reached 16.67.
    Step(1);
    EXPECT_NEAR(player->character->transform().LocalEulerAngles().x, 100.0f * 5.0f / 60.0f, 1e-3f);
}

TEST_F(PlayerScriptTest, StartRaceSetsTheFirstSpeedAndTheCameraFollowByView) {
    struct Case {
        track::RaceState::camView view;
        float camMoveFactor;
        bool nameShown;
    };
    const Case cases[] = {{track::RaceState::camView::normal, 1.0f, true},
                          {track::RaceState::camView::far, 1.0f, true},
                          {track::RaceState::camView::fps, 1.1f, false}};
    for (const Case& c : cases) {
        // Setup hides the name and stops the runner, so what is checked below comes from this
        // pass's StartRace. The view must be set before that call, which picks the camera factor
        // and the name by it.
        player->Setup();
        race.cameraView = c.view;
        player->StartRace();
        EXPECT_EQ(player->currentSpeed, 3);
        EXPECT_EQ(player->topSpeed, 15);
        EXPECT_TRUE(player->anim->GetBool("IsRunning"));
        EXPECT_FLOAT_EQ(player->camMoveFactor, c.camMoveFactor);
        EXPECT_EQ(player->myName->enabled(), c.nameShown);
    }
}

// The place is added to the speed factor, so a runner further back is given a higher speed. The
// value 60 serves as a marker that both pacing calls must leave alone during super speed and
// flight; once both flags are clear, AdjustSpeed sets the maximum and the top speed together.
TEST_F(PlayerScriptTest, PacingSkipsSuperSpeedAndFlight) {
    player->position = 4;
    player->UpdateSpeed();
    EXPECT_EQ(player->maxSpeed, settings.speedFactor + 4);
    EXPECT_EQ(player->topSpeed, settings.speedFactor + 4);

    player->superSpeed = true;
    player->topSpeed = 60;
    player->UpdateSpeed();
    player->AdjustSpeed(10);
    EXPECT_EQ(player->topSpeed, 60);
    player->superSpeed = false;

    player->inAir = true;
    player->UpdateSpeed();
    player->AdjustSpeed(10);
    EXPECT_EQ(player->topSpeed, 60);
    player->inAir = false;

    player->AdjustSpeed(10);
    EXPECT_EQ(player->maxSpeed, 10);
    EXPECT_EQ(player->topSpeed, 10);
}

TEST_F(PlayerScriptTest, SetupPutsTheRunnerBackAtRest) {
    StartRace();
    StepSeconds(1.0f);
    player->inAir = player->inWater = player->finishedRace = player->justBumped = true;
    player->finishPosition = 3;
    player->rb->SetUseGravity(true);
    rig.root->transform().SetPosition({0.0f, 3.0f, 60.0f});
    // No frame is stepped after this call, so the checks see what Setup does by itself, the Idle
    // state included. It takes the distance from where the runner stands, z = 60, and drops the
    // height of 3 back to the road.
    player->Setup();
    EXPECT_NEAR(player->distanceTravelled, 60.0f, 1e-3f);
    EXPECT_EQ(rig.root->transform().Position().y, 0.0f);
    EXPECT_FALSE(player->inAir || player->inWater || player->finishedRace || player->justBumped);
    EXPECT_EQ(player->finishPosition, 0);
    EXPECT_EQ(player->currentSpeed, 0);
    EXPECT_EQ(player->maxSpeed, 15);
    EXPECT_FALSE(player->rb->useGravity());
    EXPECT_EQ(player->anim->CurrentStateName(), "Idle");
    EXPECT_FALSE(player->myName->enabled());
    EXPECT_FALSE(rig.landingTarget->activeSelf());
    EXPECT_EQ(rig.mainCam->fieldOfView, settings.FOVTrack);
}

}  // namespace
