// The player's collisions: the landing's marker window and side offset, bumping AI runners,
// and surfaces that put the runner out of the race.
#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "PlayerFixture.h"
#include "track/RunnerLayers.h"
#include "track/TrackMarker.h"

using namespace platform;
using playertest::PlayerFixture;

namespace {

// Calls the player's collision handler directly, so each outcome can be read right after the call
// instead of waiting for a physics contact. Every test starts from a running race that has been
// stepped 40 times. Touch fills in only the other object of the collision, and Airborne and Marker
// set up the flight state and track markers that a landing reads. The same player is reused for
// every row of a case table, so state left by one row has to be put back before the next.
class PlayerCollisionTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        StartRace();
        Step(40);
    }
    void Touch(GameObject* other) {
        Collision c;
        c.gameObject = other;
        player->OnCollisionEnter(c);
    }
    // A flight that is past its first half second, ready to land.
    void Airborne(Vector3 at) {
        player->inAir = true;
        // A fresh launch refuses to land, so this flag must be off for the road touch to count.
        player->justLaunched = false;
        player->countTime = true;
        rig.root->transform().SetPosition(at);
    }
    void Marker(int index, Vector3 at) {
        GameObject* o = scene.CreateGameObject("marker");
        o->layer = track::LayerTrackMarker;
        o->transform().SetPosition(at);
        // A trigger, so the marker can be detected without blocking the runner.
        o->AddComponent<SphereCollider>(1.0f)->SetIsTrigger(true);
        o->AddComponent<track::TrackMarker>()->myPointIndex = index;
    }
};

TEST(PlayerLandingWindow, NarrowWindowsWidenWithinThePath) {
    struct Case {
        int lo, hi, vertexCount;
        runners::PlayerScript::VertexWindow expected;
    };
    // With 40 and 47 the gap is 7, so both ends move by five to 35 and 52. 3 and 6 would give -2
    // and 11, and the low end is held at 1; 995 and 999 would give 990 and 1004, and the high end
    // is held at 1001.
    const Case cases[] = {
        {40, 47, 1001, {35, 52}},  // 10 or fewer apart: five more each side
        {40, 50, 1001, {35, 55}},
        {40, 60, 1001, {40, 60}},  // wide enough already
        {3, 6, 1001, {1, 11}},     // never below vertex 1
        {995, 999, 1001, {990, 1001}},  // never past the vertex count
    };
    for (const Case& c : cases)
        EXPECT_EQ(runners::PlayerScript::LandingWindow(c.lo, c.hi, c.vertexCount), c.expected) << c.lo << ".." << c.hi;
}

TEST_F(PlayerCollisionTest, LandingPutsTheRunnerBackOnThePathKeepingItsSide) {
    struct Case {
        const char* name;
        Vector3 at;
        bool markers;
        float expectedY;
    };
    // The sideways distance from the path at x = 0 becomes the character's local Y, sign included.
    // 9 is cut to 4.5, so a wide landing still ends within reach of the path.
    const Case cases[] = {
        {"right of the path, whole-path search", {3.0f, 0.0f, 500.0f}, false, 3.0f},
        {"left of the path, marker window", {-2.0f, 0.0f, 500.0f}, true, -2.0f},
        {"far off to the side", {9.0f, 0.0f, 500.0f}, true, 4.5f},
    };
    // The indices are 20 apart, too far for LandingWindow to widen them, and the landing at z =
    // 500 lies midway between the two.
    Marker(240, {0.0f, 0.0f, 480.0f});
    Marker(260, {0.0f, 0.0f, 520.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (GameObject* m : scene.FindGameObjectsWithTag("Untagged"))
            if (m->GetComponent<track::TrackMarker>()) m->SetActive(c.markers);
        // The previous landing left its side offset in local Y; clearing it makes the expected
        // value come from this landing alone.
        Vector3 lp = player->character->transform().LocalPosition();
        player->character->transform().SetLocalPosition({lp.x, 0.0f, lp.z});
        Airborne(c.at);
        player->rb->SetUseGravity(true);
        Touch(road);
        EXPECT_FALSE(player->inAir);
        EXPECT_FALSE(player->countTime);
        EXPECT_FALSE(player->rb->useGravity());
        EXPECT_NEAR(player->distanceTravelled, 500.0f, 1e-2f);
        EXPECT_NEAR(CharacterY(), c.expectedY, 1e-3f);
        EXPECT_FALSE(rig.landingTarget->activeSelf());
    }
}

// Each row raises a single flag, which shows that any one of the three is enough to refuse the
// landing.
TEST_F(PlayerCollisionTest, LandingIsRefusedWhileJustLaunchedInWaterOrFinished) {
    struct Case {
        bool justLaunched, inWater, finishedRace;
    };
    const Case cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        Airborne({0.0f, 0.0f, 300.0f});
        player->justLaunched = c.justLaunched;
        player->inWater = c.inWater;
        player->finishedRace = c.finishedRace;
        Touch(road);
        EXPECT_TRUE(player->inAir);
        EXPECT_TRUE(player->countTime);
        // Airborne resets justLaunched but not these two, which would otherwise carry over into
        // the next row.
        player->inWater = player->finishedRace = false;
    }
}

TEST_F(PlayerCollisionTest, BumpsNeedThirtyAndLockForTwoSeconds) {
    runners::ComputerScript* ai = MakeAiRunner({1.0f, 0.0f, 60.0f}, 60.0f);
    runners::ComputerScript* other = MakeAiRunner({-1.0f, 0.0f, 60.0f}, 60.0f);
    // One below the threshold. The refused bump must not start the lock either, or the touch at 30
    // would fail.
    player->currentSpeed = 29;
    Touch(ai->gameObject());
    EXPECT_FALSE(ai->justPushed);
    EXPECT_FALSE(player->justBumped);

    player->currentSpeed = 30;
    Touch(ai->gameObject());
    EXPECT_TRUE(ai->justPushed);
    EXPECT_TRUE(ai->inAir);
    EXPECT_TRUE(player->justBumped);
    EXPECT_FALSE(player->inAir);  // nobody pushes the player

    // Locked for 2 s, even against another runner.
    StepSeconds(1.9f);
    // Speed is set back to the threshold so that only the lock can be what refuses this bump.
    player->currentSpeed = 30;
    Touch(other->gameObject());
    EXPECT_FALSE(other->justPushed);
    StepSeconds(0.2f);
    EXPECT_FALSE(player->justBumped);
    player->currentSpeed = 30;
    Touch(other->gameObject());
    EXPECT_TRUE(other->justPushed);
}

// Speed stays above the bump threshold, and super speed is cleared before the player goes
// airborne, so each refusal has a single cause.
TEST_F(PlayerCollisionTest, NoBumpFromTheAirNorOfARunnerInSuperSpeed) {
    runners::ComputerScript* ai = MakeAiRunner({1.0f, 0.0f, 60.0f}, 60.0f);
    player->currentSpeed = 40;
    ai->superSpeed = true;
    Touch(ai->gameObject());
    EXPECT_FALSE(ai->justPushed);
    ai->superSpeed = false;
    player->inAir = true;
    Touch(ai->gameObject());
    EXPECT_FALSE(ai->justPushed);
    EXPECT_FALSE(player->justBumped);
}

TEST_F(PlayerCollisionTest, ARaceEndingSurfaceStopsTheRunnerAndLosesTheRace) {
    GameObject* out = scene.CreateGameObject("out");
    out->layer = track::LayerOut;
    race.raceStarted = false;
    Touch(out);
    EXPECT_FALSE(player->inWater);  // nothing before the race
    race.raceStarted = true;

    Touch(out);
    EXPECT_TRUE(player->inWater);
    EXPECT_FLOAT_EQ(player->distanceTravelled, 1.0f);
    EXPECT_TRUE(player->rb->isKinematic());
    EXPECT_EQ(player->rb->collisionDetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
    EXPECT_EQ(player->anim->CurrentStateName(), "Upset");
    // Exactly one event also shows that the touch before the race gave no vibration.
    ASSERT_EQ(HapticCount(), 1u);
    EXPECT_EQ(Haptics::recorder()->events()[0].type, HapticType::HeavyImpact);

    // The end screen is bracketed: none 1.9 s after the touch, present by 2.1 s.
    StepSeconds(1.9f);
    EXPECT_TRUE(smallRace.endScreens.empty());
    StepSeconds(0.2f);
    // Comparing the whole list also checks that the end screen was requested only once.
    EXPECT_EQ(smallRace.endScreens, std::vector<bool>{false});  // a lost race
}

}  // namespace
