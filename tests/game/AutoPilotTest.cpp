// The autoplay bot drives the player's runner only through touches: around an obstacle, onto
// a trampoline, and back toward the road in flight.
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "runners/PlayerFixture.h"
#include "game/AutoPilot.h"
#include "track/RunnerLayers.h"

using namespace platform;
using playertest::PlayerFixture;

namespace {

class AutoPilotTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        bot = rig.root->AddComponent<AutoPilot>();
        StartRace();
        Step(2);
    }
    void TearDown() override {
        Input::SetSource(nullptr);
        PlayerFixture::TearDown();
    }
    void Place(int layer, Vector3 at, Vector3 size) {
        GameObject* o = scene.CreateGameObject("item");
        o->layer = layer;
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>(size)->SetIsTrigger(true);
    }
    AutoPilot* bot = nullptr;
};

TEST_F(AutoPilotTest, SteersAroundAnObstacleInItsLane) {
    Place(runners::LayerObstacle, {0.0f, 0.5f, 45.0f}, {1.6f, 1.6f, 1.2f});
    while (rig.root->transform().Position().z < 50.0f) Step(1);
    EXPECT_GT(player->currentSpeed, 1);  // never stumbled
    EXPECT_GT(std::fabs(CharacterY()), 1.0f);
    EXPECT_EQ(Input::source(), bot);
}

TEST_F(AutoPilotTest, SeeksASmallTrampolineAcrossTheRoad) {
    Place(runners::LayerSmallTrampoline, {3.0f, 0.4f, 70.0f}, {2.6f, 1.0f, 2.6f});
    int frames = 0;
    while (!player->inAir && frames++ < 600) Step(1);
    EXPECT_TRUE(player->inAir);
    EXPECT_NEAR(CharacterY(), 3.0f, 1.0f);
}

TEST_F(AutoPilotTest, TurnsAFlightBackTowardTheRoad) {
    StepSeconds(1.0f);
    player->OnTriggerEnter(MakeTrigger(runners::LayerSmallTrampoline));
    rig.root->transform().SetEulerAngles({0.0f, 25.0f, -90.0f});  // heading off the road
    int frames = 0;
    while (player->inAir && frames++ < 20 * 60) Step(1);
    ASSERT_FALSE(player->inAir);
    // Without the bot it would land about 25 m to the side; it comes down on the road.
    EXPECT_LT(std::fabs(rig.root->transform().Position().x), 4.5f);
    EXPECT_FALSE(player->inWater);
}

}  // namespace
