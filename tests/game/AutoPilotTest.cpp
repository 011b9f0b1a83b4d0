// The autoplay bot drives the player's runner only through touches: around an obstacle, onto
// a trampoline, and back toward the road in flight.
#include <gtest/gtest.h>

#include <vector>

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
        bot = rig.root->AddComponent<game::AutoPilot>();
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
    game::AutoPilot* bot = nullptr;
};

TEST_F(AutoPilotTest, SteersAroundAnObstacleInItsLane) {
    Place(track::LayerObstacle, {0.0f, 0.5f, 45.0f}, {1.6f, 1.6f, 1.2f});
    while (rig.root->transform().Position().z < 50.0f) Step(1);
    EXPECT_GT(player->currentSpeed, 1);  // never stumbled
    EXPECT_GT(std::fabs(CharacterY()), 1.0f);
    EXPECT_EQ(Input::source(), bot);
}

TEST_F(AutoPilotTest, SeeksASmallTrampolineAcrossTheRoad) {
    Place(track::LayerSmallTrampoline, {3.0f, 0.4f, 70.0f}, {2.6f, 1.0f, 2.6f});
    int frames = 0;
    while (!player->inAir && frames++ < 600) Step(1);
    EXPECT_TRUE(player->inAir);
    EXPECT_NEAR(CharacterY(), 3.0f, 1.0f);
}

// Headed off the road at a launch, the flight comes back down on it, at steady frames and with
// a slow phone's: 3 a second, or stalls of 1/3 s between sixtieths.
TEST_F(AutoPilotTest, TurnsAFlightBackTowardTheRoad) {
    struct Case {
        const char* name;
        float yaw;  // off the road, degrees
        std::vector<float> frames;
    };
    const Case cases[] = {
        {"25 degrees", 25.0f, {1.0f / 60.0f}},
        {"25 degrees at 3 fps", 25.0f, {1.0f / 3.0f}},
        {"80 degrees", 80.0f, {1.0f / 60.0f}},
        {"80 degrees at 3 fps", 80.0f, {1.0f / 3.0f}},
        {"80 degrees with stalls", 80.0f, {1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunFrom(200.0f, 20);
        Step(1);
        player->OnTriggerEnter(MakeTrigger(track::LayerSmallTrampoline));
        rig.root->transform().SetEulerAngles({0.0f, c.yaw, -90.0f});
        for (size_t f = 0; player->inAir && f < 20 * 60; ++f) scene.Frame(c.frames[f % c.frames.size()]);
        ASSERT_FALSE(player->inAir);
        // Without the bot it would land tens of metres to the side; it comes down on the road.
        EXPECT_LT(std::fabs(rig.root->transform().Position().x), 4.5f);
        EXPECT_FALSE(player->inWater);
    }
}

}  // namespace
