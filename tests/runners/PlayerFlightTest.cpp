// The player's flights under real Bullet gravity: launch guards, the flight clock, the landing
// marker, the flight times of both trampolines and the landing back on the road.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "PlayerFixture.h"
#include "Touchdown.h"
#include "track/RunnerLayers.h"

using namespace platform;
using playertest::PlayerFixture;
using playertest::TimedFinger;

namespace {

class PlayerFlightTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        StartRace();
        Step(60);  // running at pace on the road
    }
    // Flies from a trampoline of that layer; the seconds until the runner is back on the road.
    float FlightSeconds(int layer) {
        player->OnTriggerEnter(MakeTrigger(layer));
        int frames = 0;
        while (player->inAir && frames < 20 * 60) {
            Step(1);
            ++frames;
        }
        return static_cast<float>(frames) / 60.0f;
    }
};

TEST_F(PlayerFlightTest, FlightsLastTheirClocks) {
    struct Case {
        int layer;
        float jumpTime;
        float tolerance;
    };
    // Gravity 9.81 and an impulse of 2.1 x 9.81 x mass: 4.2 s; the big trampoline's 1.4 times
    // that gives 5.88 s against its clock of 5.8.
    const Case cases[] = {{track::LayerSmallTrampoline, 4.2f, 0.1f}, {track::LayerBigTrampoline, 5.8f, 0.15f}};
    ASSERT_NEAR(Physics::gravity().y, -9.81f, 1e-4f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        const float seconds = FlightSeconds(c.layer);
        EXPECT_NEAR(seconds, c.jumpTime, c.tolerance);
        EXPECT_FLOAT_EQ(player->totalJumpTime, c.jumpTime);
        EXPECT_FALSE(player->countTime);
        EXPECT_FALSE(player->rb->useGravity());
        EXPECT_NEAR(rig.root->transform().Position().y, 0.0f, 1e-4f);
        Step(60);  // back on the ground before the next launch
    }
}

TEST_F(PlayerFlightTest, FlightCoversGroundAtTheRunnersSpeed) {
    const float start = rig.root->transform().Position().z;
    const int speed = player->currentSpeed;
    ASSERT_GT(speed, 10);
    const float seconds = FlightSeconds(track::LayerSmallTrampoline);
    const float covered = rig.root->transform().Position().z - start;
    EXPECT_NEAR(covered, static_cast<float>(speed) * seconds, 2.0f);
    // Landing put the runner back on the path at its own distance.
    EXPECT_NEAR(player->distanceTravelled, rig.root->transform().Position().z, 1.0f);
}

// The same finger flies the same flight at any frame length the game allows: off a big
// trampoline it drags right at 300 pixels a second for a second (100 pixels a frame at three
// frames a second, beyond what a sixtieth of a second takes), then back for a second, so the
// runner turns 45 degrees right and back. It comes down at the same step, place and heading: a
// long frame's physics steps meet the body where its flight has come to by each of them.
TEST_F(PlayerFlightTest, TheSameDragFliesTheSameAtAnyFrameLength) {
    auto* touchdown = road->AddComponent<runnertest::Touchdown>();
    struct Flight {
        Vector3 landing;
        int64_t steps;
        float yaw;
    };
    auto fly = [&](float frameLength) {
        RunFrom(100.0f, 20);
        double launch = 1e9;  // the finger rests until the launch
        TimedFinger finger([&launch](double t) {
            const double s = std::clamp(t - launch, 0.0, 2.0);
            return 300.0f + 300.0f * static_cast<float>(s <= 1.0 ? s : 2.0 - s);
        });
        Input::SetSource(&finger);
        Step(1);  // the finger goes down
        RunFrom(100.0f, 20);
        launch = Time::timeAsDouble();
        player->OnTriggerEnter(MakeTrigger(track::LayerBigTrampoline));
        const int64_t launched = PhysicsWorld::Of(scene).stepCount();
        for (int frames = 0; player->inAir && frames < 600; ++frames) scene.Frame(frameLength);
        Input::SetSource(nullptr);
        Input::Reset();
        return Flight{touchdown->at, touchdown->step - launched, touchdown->yaw};
    };
    const Flight reference = fly(1.0f / 60.0f);
    ASSERT_GT(reference.landing.x, 8.0f);  // the turn carried it well to the right
    ASSERT_NEAR(reference.steps, 353, 6);  // the big trampoline's 5.8 s flight
    for (float frameLength : playertest::frameLengths) {
        SCOPED_TRACE(frameLength);
        const Flight flight = fly(frameLength);
        EXPECT_NEAR(flight.landing.x, reference.landing.x, 0.05f);
        EXPECT_NEAR(flight.landing.z, reference.landing.z, 0.05f);
        EXPECT_EQ(flight.steps, reference.steps);
        EXPECT_NEAR(Mathf::DeltaAngle(flight.yaw, reference.yaw), 0.0f, 0.1f);
    }
}

TEST_F(PlayerFlightTest, LaunchGuardsRefuseSecondJumpsAndWater) {
    Collider& pad = MakeTrigger(track::LayerSmallTrampoline);
    // Before the race nothing happens.
    race.raceStarted = false;
    player->OnTriggerEnter(pad);
    EXPECT_FALSE(player->inAir);
    race.raceStarted = true;

    player->OnTriggerEnter(pad);
    ASSERT_TRUE(player->inAir);
    ASSERT_TRUE(player->justLaunched);
    const Vector3 v = player->rb->velocity();
    Step(10);
    player->OnTriggerEnter(MakeTrigger(track::LayerBigTrampoline));  // within 0.5 s: ignored
    EXPECT_FLOAT_EQ(player->totalJumpTime, 4.2f);
    EXPECT_LT(player->rb->velocity().y, v.y);  // still the first flight, slowed by gravity
    StepSeconds(0.5f);
    EXPECT_FALSE(player->justLaunched);

    player->inWater = true;
    player->justLaunched = false;
    player->inAir = false;
    player->OnTriggerEnter(pad);
    EXPECT_FALSE(player->inAir);
}

TEST_F(PlayerFlightTest, TheClockShowsAndHidesTheLandingMarker) {
    player->OnTriggerEnter(MakeTrigger(track::LayerSmallTrampoline));
    EXPECT_TRUE(player->countTime);
    EXPECT_EQ(player->timer, 0.0f);
    EXPECT_TRUE(player->anim->GetBool("IsFalling"));
    StepSeconds(0.2f);
    EXPECT_FALSE(rig.landingTarget->activeSelf());
    StepSeconds(0.1f);
    ASSERT_TRUE(rig.landingTarget->activeSelf());  // ShowTarget 0.25 s after the launch
    EXPECT_NEAR(player->timer, 0.3f, 1.5f / 60.0f);

    // It lies where the runner will come down: ahead by the time left at the runner's speed.
    StepSeconds(1.0f);
    const Vector3 runner = rig.root->transform().Position();
    const float ahead = (player->totalJumpTime - player->timer) * static_cast<float>(player->currentSpeed);
    EXPECT_NEAR(rig.landingTarget->transform().Position().z, runner.z + ahead, 3.0f);
    EXPECT_NEAR(rig.landingTarget->transform().Position().y, settings.landingYOffset, 0.05f);

    // Hidden 0.1 s before the flight time ends, whether or not the runner is down yet.
    while (player->totalJumpTime - player->timer > 0.1f + 1e-4f && player->inAir) Step(1);
    Step(1);
    EXPECT_FALSE(rig.landingTarget->activeSelf());
    EXPECT_EQ(rig.landingTarget->transform().LocalScale().x, 2.5f);
}

TEST_F(PlayerFlightTest, ARoadTouchWhileJustLaunchedIsNoLanding) {
    player->OnTriggerEnter(MakeTrigger(track::LayerSmallTrampoline));
    Collision touch;
    touch.gameObject = road;
    player->OnCollisionEnter(touch);
    EXPECT_TRUE(player->inAir);
    EXPECT_TRUE(player->countTime);
    StepSeconds(0.6f);
    player->OnCollisionEnter(touch);
    EXPECT_FALSE(player->inAir);
    EXPECT_FALSE(player->countTime);
    EXPECT_TRUE(player->anim->GetBool("IsRolling"));
    EXPECT_TRUE(rig.orbit->advancedCamera);
}

// A launch that cannot lift the runner (here a slab just over its head takes the impulse, as a
// runner coming down on it would) leaves it on the road, touched while the launch was fresh:
// once the launch is no longer fresh, it has landed.
TEST_F(PlayerFlightTest, ALaunchThatCannotLiftTheRunnerEndsOnTheRoad) {
    StartRace();
    platform::GameObject* slab = scene.CreateGameObject("slab");
    slab->transform().SetPosition({0.0f, 1.97f, 120.0f});  // 2 cm over the capsule's top
    slab->AddComponent<platform::BoxCollider>(platform::Vector3{6.0f, 0.2f, 220.0f});
    Step(2);
    player->currentSpeed = player->topSpeed = player->maxSpeed = 0;  // it stays under the slab
    player->OnTriggerEnter(MakeTrigger(track::LayerSmallTrampoline));
    StepSeconds(0.4f);
    EXPECT_TRUE(player->inAir);
    EXPECT_TRUE(player->justLaunched);
    EXPECT_LT(player->transform().Position().y, 1.0f);
    StepSeconds(0.2f);
    EXPECT_FALSE(player->justLaunched);
    EXPECT_FALSE(player->inAir);
    EXPECT_FALSE(player->countTime);
    EXPECT_FALSE(player->rb->useGravity());
}

TEST_F(PlayerFlightTest, SuperSpeedRestartsOnASecondPowerupAndEndsOnItsOwn) {
    player->OnTriggerEnter(MakeTrigger(track::LayerPowerup));
    EXPECT_TRUE(player->superSpeed);
    EXPECT_EQ(player->topSpeed, 60);
    StepSeconds(1.6f);
    EXPECT_NEAR(rig.mainCam->fieldOfView, 75.0f, 0.01f);
    StepSeconds(0.4f);
    player->OnTriggerEnter(MakeTrigger(track::LayerPowerup));  // 2 s in: a new 3.5 s period
    StepSeconds(3.0f);                                           // 5 s after the first
    EXPECT_TRUE(player->superSpeed);
    EXPECT_EQ(player->topSpeed, 60);
    StepSeconds(0.6f);
    EXPECT_FALSE(player->superSpeed);
    EXPECT_EQ(player->topSpeed, player->maxSpeed);
    EXPECT_FALSE(player->electricParticles->activeSelf());
    StepSeconds(1.6f);
    EXPECT_NEAR(rig.mainCam->fieldOfView, settings.FOVTrack, 0.01f);
}

}  // namespace
