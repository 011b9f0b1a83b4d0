// The landing marker: its shrink over the flight time, its colour over water and road, its
// height over the surface below, and the way it points toward the runner.
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/visual/SpriteRenderer.h"
#include "PlayerFixture.h"
#include "track/RunnerLayers.h"
#include "track/Track.h"

using namespace platform;
using playertest::PlayerFixture;

namespace {

constexpr Color green{0.0f, 210 / 255.0f, 0.0f, 150 / 255.0f};
constexpr Color red{1.0f, 0.0f, 0.0f, 150 / 255.0f};
constexpr Color white{1.0f, 1.0f, 1.0f, 150 / 255.0f};

class LandingTargetTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Water beside the road: its surface at y = -1.5 from x = 25 on.
        GameObject* water = scene.CreateGameObject("water");
        water->layer = track::LayerWater;
        water->transform().SetPosition({75.0f, -2.0f, 1000.0f});
        water->AddComponent<BoxCollider>(Vector3{100.0f, 1.0f, 2200.0f})->SetIsTrigger(true);
        rig.landingTarget->SetActive(true);
    }
    runners::LandingTarget& marker() { return *rig.landing; }
    Transform& place() { return rig.landingTarget->transform(); }
    Color color() const { return rig.landing->sr->color; }
};

TEST_F(LandingTargetTest, ShrinksOverTheFlightTime) {
    struct Case {
        float time;
        float from;
    };
    const Case cases[] = {{4.2f, 2.5f}, {5.8f, 3.5f}};
    for (const Case& c : cases) {
        marker().StopTarget();
        marker().ResetTarget(c.time);
        EXPECT_FLOAT_EQ(place().LocalScale().x, c.from);
        StepSeconds(c.time * 0.5f);
        EXPECT_NEAR(place().LocalScale().x, (c.from + 0.25f) * 0.5f, 0.02f);  // linear
        StepSeconds(c.time * 0.5f + 0.05f);
        EXPECT_NEAR(place().LocalScale().x, 0.25f, 1e-4f);
        EXPECT_EQ(color(), green);
    }
    marker().StopTarget();
    EXPECT_EQ(place().LocalScale(), (Vector3{2.5f, 2.5f, 2.5f}));
    EXPECT_EQ(rig.landing->arrows->transform().LocalPosition(), (Vector3{0.0f, 0.0f, -6.0f}));
}

TEST_F(LandingTargetTest, ArrowsBobTowardTheMarkerUntilStopped) {
    marker().ResetTarget(4.2f);
    StepSeconds(0.5f);
    const float z = rig.landing->arrows->transform().LocalPosition().z;
    EXPECT_GT(z, -6.0f);
    EXPECT_LT(z, -2.0f);
    StepSeconds(0.6f);  // restarted from -6
    EXPECT_LT(rig.landing->arrows->transform().LocalPosition().z, z);
    marker().StopTarget();
    StepSeconds(0.5f);
    EXPECT_EQ(rig.landing->arrows->transform().LocalPosition().z, -6.0f);
}

TEST_F(LandingTargetTest, WaterTurnsItRedAndTheRoadBackToTheThemesColour) {
    // The live track's theme decides the road's colour: white on a night track, whatever its
    // number in the rotation.
    GameObject* trackObject = scene.CreateGameObject("track");
    auto* live = trackObject->AddComponent<track::Track>();
    struct Case {
        bool night;
        int trackLevelActual;
        Color road;
    };
    const Case cases[] = {{false, 1, green}, {true, 2, white}, {false, 2, green}, {true, 4, white}};
    for (const Case& c : cases) {
        live->theme.night = c.night;
        race.trackLevelActual = c.trackLevelActual;
        smallRace.liveTrack = trackObject->GetComponent<track::Track>();
        marker().ResetTarget(4.2f);
        place().SetPosition({40.0f, 3.0f, 200.0f});  // over the water
        Step(1);
        EXPECT_EQ(color(), red);
        EXPECT_TRUE(marker().setRedColor);
        EXPECT_NEAR(place().Position().y, -1.5f + settings.landingYOffset, 1e-3f);
        place().SetPosition({0.0f, 3.0f, 220.0f});  // back over the road
        Step(1);
        EXPECT_EQ(color(), c.road);
        EXPECT_NEAR(place().Position().y, settings.landingYOffset, 1e-3f);
    }
}

TEST_F(LandingTargetTest, WithNothingBelowItKeepsHeightAndColourButStillFacesTheRunner) {
    marker().ResetTarget(4.2f);
    place().SetPosition({0.0f, 7.0f, 3000.0f});  // beyond the road's end, nothing below
    Step(1);
    EXPECT_NEAR(place().Position().y, 7.0f, 1e-4f);
    EXPECT_EQ(color(), green);
    // It lies flat with its top (local Y) toward the runner, which is behind it along -Z.
    EXPECT_NEAR(place().EulerAngles().x, 90.0f, 1e-2f);
    const Vector3 top = place().Up();
    EXPECT_NEAR(top.y, 0.0f, 1e-3f);
    EXPECT_LT(top.z, -0.99f);
}

}  // namespace
