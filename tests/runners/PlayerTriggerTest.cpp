// The player's trigger responses that end or change a race: water, obstacles, walls, the
// finish sensor, and the sound and vibration switches.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "content/GameClips.h"
#include "platform/physics/Rigidbody.h"
#include "platform/visual/SpriteRenderer.h"
#include "PlayerFixture.h"
#include "track/RunnerLayers.h"

using namespace platform;
using playertest::PlayerFixture;

namespace {

// Each test begins with the race already under way: the base fixture's own set-up comes first,
// then the start, then forty steps. A test that needs another state has to change it itself.
class PlayerTriggerTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        StartRace();
        Step(40);
    }
};

TEST_F(PlayerTriggerTest, NothingReactsBeforeTheRaceStarts) {
    // Undoes the start made in SetUp, so the same player on the same road must now ignore the
    // triggers.
    race.raceStarted = false;
    const int layers[] = {track::LayerWater, track::LayerSmallTrampoline, track::LayerBigTrampoline,
                          track::LayerObstacle, track::LayerPowerup, track::LayerFinishLine,
                          track::LayerWall, track::LayerFinishSensor};
    // All eight layers go to one player with no reset between them, so a reaction to any of them
    // is still there to be seen in the checks after the loop.
    for (int layer : layers) player->OnTriggerEnter(MakeTrigger(layer));
    EXPECT_FALSE(player->inWater || player->inAir || player->superSpeed || player->finishedRace ||
                 player->finishSensorTriggered);
    // An obstacle or a wall sets none of the flags above, but each would vibrate, so this count
    // covers those two.
    EXPECT_EQ(HapticCount(), 0u);
}

TEST_F(PlayerTriggerTest, WaterEndsThePlayersRaceTwoSecondsLater) {
    road->SetActive(false);  // the runner sinks where the road would be
    race.waterPosDistance = 0.3f;  // two runners are in the water already
    player->inAir = true;
    player->countTime = true;
    rig.landingTarget->SetActive(true);
    player->OnTriggerEnter(MakeTrigger(track::LayerWater));
    EXPECT_TRUE(player->inWater);
    EXPECT_FLOAT_EQ(player->distanceTravelled, 0.3f);
    // The runner takes the shared value as its distance and then raises it by 0.1: it gets 0.3 and
    // leaves 0.4, so whoever falls in next is placed ahead of it.
    EXPECT_FLOAT_EQ(race.waterPosDistance, 0.4f);
    EXPECT_TRUE(player->inAir);  // the water leaves the air state alone
    EXPECT_FALSE(player->countTime);
    EXPECT_FALSE(rig.landingTarget->activeSelf());
    EXPECT_FALSE(player->rb->useGravity());
    EXPECT_TRUE(player->anim->GetBool("IsSwimming"));
    // An assert, since the next line reads the first event and must not run on an empty list.
    ASSERT_EQ(HapticCount(), 1u);
    EXPECT_EQ(Haptics::recorder()->events()[0].type, HapticType::HeavyImpact);

    // The two waits bracket the delay: no end screen after 1.9 s, and exactly one after 2.1 s.
    StepSeconds(1.9f);
    EXPECT_TRUE(smallRace.endScreens.empty());
    StepSeconds(0.2f);
    EXPECT_EQ(smallRace.endScreens, std::vector<bool>{false});  // a lost race
    EXPECT_NEAR(rig.root->transform().Position().y, -1.88f, 1e-3f);
    EXPECT_FALSE(player->shadow->activeSelf());

    // Once in the water, trampolines do nothing.
    player->inAir = false;
    // The flag was still true from the start of the test, so it is cleared first; only a launch
    // could set it again.
    player->OnTriggerEnter(MakeTrigger(track::LayerSmallTrampoline));
    EXPECT_FALSE(player->inAir);
}

TEST_F(PlayerTriggerTest, ObstaclesStumbleUnlessSuperSpeed) {
    struct Case {
        bool superSpeed;
        bool inAir;
        int speedAfter;
        size_t haptics;
    };
    // Being in the air does not spare the runner: 15 drops to 1 either way. Super speed keeps the
    // 15 and gives no vibration.
    const Case cases[] = {{false, false, 1, 1}, {false, true, 1, 1}, {true, false, 15, 0}};
    for (const Case& c : cases) {
        // The recorder keeps adding up, so without this the second case would count two events.
        Haptics::recorder()->Clear();
        player->superSpeed = c.superSpeed;
        player->inAir = c.inAir;
        player->currentSpeed = 15;
        player->OnTriggerEnter(MakeTrigger(track::LayerObstacle));
        EXPECT_EQ(player->currentSpeed, c.speedAfter);
        EXPECT_EQ(HapticCount(), c.haptics);
    }
}

TEST_F(PlayerTriggerTest, WallsKnockBackOnTheGroundOnly) {
    struct Case {
        bool superSpeed;
        bool inAir;
        bool knockedBack;
    };
    // Unlike with obstacles, being in the air is enough here to keep the speed.
    const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        // The first case leaves a speed of -6 and a visible bubble, so the runner is set up afresh
        // before the next one, which expects the bubble hidden.
        player->Setup();
        StartRace();
        Haptics::recorder()->Clear();
        player->superSpeed = c.superSpeed;
        player->inAir = c.inAir;
        player->currentSpeed = 20;
        player->OnTriggerEnter(MakeTrigger(track::LayerWall));
        EXPECT_EQ(HapticCount(), 1u);  // the crash is felt in every case
        EXPECT_EQ(player->currentSpeed, c.knockedBack ? -6 : 20);
        EXPECT_EQ(player->emojiBubble->activeSelf(), c.knockedBack);
    }
}

TEST_F(PlayerTriggerTest, SoundAndVibrationSwitchesSilenceTheRunner) {
    player->stepHit = content::GameClips::Shared().Get("stepHit");
    player->speedup = content::GameClips::Shared().Get("speedup");
    struct Case {
        bool soundOff;
        bool vibrateOff;
        size_t sounds;
        size_t haptics;
    };
    const Case cases[] = {{false, false, 2, 2}, {true, false, 0, 2}, {false, true, 2, 0}, {true, true, 0, 0}};
    for (const Case& c : cases) {
        Audio::recorder()->Clear();
        Haptics::recorder()->Clear();
        race.soundOff = c.soundOff;
        race.vibrateOff = c.vibrateOff;
        // The powerup of the round before left super speed on, and the obstacle would then do
        // nothing. For the same reason the obstacle comes before the powerup within a round.
        player->superSpeed = false;
        player->OnTriggerEnter(MakeTrigger(track::LayerObstacle));
        player->OnTriggerEnter(MakeTrigger(track::LayerPowerup));
        EXPECT_EQ(SoundCount(), c.sounds);
        EXPECT_EQ(HapticCount(), c.haptics);
    }
}

TEST_F(PlayerTriggerTest, FinishSensorTurnsTheCameraOnce) {
    // Switched on first, so that finding it off shows the sensor did it, within the trigger call
    // and before any frame runs.
    rig.orbit->advancedCamera = true;
    player->OnTriggerEnter(MakeTrigger(track::LayerFinishSensor));
    EXPECT_TRUE(player->finishSensorTriggered);
    EXPECT_FALSE(rig.orbit->advancedCamera);
    StepSeconds(1.05f);
    EXPECT_NEAR(rig.theCamera->transform().LocalPosition().x, -5.0f, 1e-3f);
    EXPECT_NEAR(rig.theCamera->transform().LocalPosition().z, -30.0f, 1e-3f);
}

}  // namespace
