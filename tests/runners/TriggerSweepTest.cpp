// A frame's motion through a thin trigger counts as a crossing only when physics cannot have
// seen it: the capsule swept along the motion meets the trigger, and neither end's pose does.
// And a real runner's long frame hands each trigger it passed to its handler, once, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "PlayerFixture.h"
#include "runners/TriggerSweep.h"
#include "track/RunnerLayers.h"

using platform::HapticType;
using platform::Vector3;

namespace {

TEST(TriggerSweep, CrossingsPhysicsCannotSee) {
    platform::Scene scene;
    platform::GameObject* line = scene.CreateGameObject("finish");
    // 1 m deep along z, 12 wide, 10 high, turned a quarter round: its depth runs along x.
    line->transform().SetPosition({50, 0, 0});
    line->transform().SetEulerAngles({0, 90, 0});
    auto* box = line->AddComponent<platform::BoxCollider>(Vector3{12, 10, 1}, Vector3{0, 3, 0});
    // A pickup hanging 1.2 m round (0, 2, 50).
    platform::GameObject* pickup = scene.CreateGameObject("pickup");
    pickup->transform().SetPosition({0, 1, 50});
    auto* sphere = pickup->AddComponent<platform::SphereCollider>(1.2f, Vector3{0, 1, 0});
    const runners::SweptBody runner{0.45f, 0.9f};
    struct Case {
        const char* what;
        const platform::Collider* trigger;
        Vector3 from, to;
        bool crossed;
    };
    const Case cases[] = {
        {"clean through in one step", box, {40, 1, 0}, {60, 1, 0}, true},
        {"through near the side", box, {40, 1, 6.2f}, {60, 1, 6.2f}, true},
        {"through, slanting across", box, {40, 1, -8}, {60, 1, 8}, true},
        {"stops short", box, {40, 1, 0}, {49, 1, 0}, false},
        {"ends inside: physics reports it", box, {40, 1, 0}, {50.2f, 1, 0}, false},
        {"starts inside: physics reported it", box, {50, 1, 0}, {60, 1, 0}, false},
        {"beside the box", box, {40, 1, 8}, {60, 1, 8}, false},
        {"high over it", box, {40, 12, 0}, {60, 12, 0}, false},
        {"backwards through", box, {60, 1, 0}, {40, 1, 0}, true},
        {"not moving", box, {40, 1, 0}, {40, 1, 0}, false},
        {"through the sphere", sphere, {0, 1, 45}, {0, 1, 55}, true},
        {"under it, the head grazing it", sphere, {0, 0, 45}, {0, 0, 55}, true},
        {"past its side", sphere, {1.5f, 1, 45}, {1.5f, 1, 55}, true},
        {"wide of it", sphere, {1.8f, 1, 45}, {1.8f, 1, 55}, false},
        {"ends touching it", sphere, {0, 1, 45}, {0, 1, 48.5f}, false},
        {"far under it", sphere, {0, -2, 45}, {0, -2, 55}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runners::SweptEntry(*c.trigger, c.from, c.to, runner).has_value(), c.crossed) << c.what;

    // Entries are ordered along the motion, either way through.
    const auto toward = runners::SweptEntry(*box, {40, 1, 0}, {60, 1, 0}, runner);
    const auto back = runners::SweptEntry(*box, {60, 1, 0}, {40, 1, 0}, runner);
    ASSERT_TRUE(toward && back);
    EXPECT_NEAR(*toward, (50.0f - 0.5f - 0.45f - 40.0f) / 20.0f, 1e-4f);
    EXPECT_NEAR(*back, *toward, 1e-4f);
}

// The player's runner at top speed over a road of thin triggers in one third-of-a-second frame.
struct Placed {
    int layer;
    float ahead;  // metres up the road from the runner
};
struct LongFrameCase {
    const char* what;
    std::vector<Placed> props;
    int launches, pickups, wallHits;
};

void PrintTo(const LongFrameCase& c, std::ostream* os) { *os << c.what; }

class LongFrameTest : public playertest::PlayerFixture, public ::testing::WithParamInterface<LongFrameCase> {
protected:
    void Place(const Placed& p) {
        platform::GameObject* o = scene.CreateGameObject("prop");
        o->layer = p.layer;
        o->transform().SetPosition({0.0f, 0.0f, player->character->transform().Position().z + p.ahead});
        platform::Collider* c = nullptr;
        switch (p.layer) {
        case track::LayerPowerup: c = o->AddComponent<platform::SphereCollider>(1.2f, Vector3{0, 1, 0}); break;
        case track::LayerWall: c = o->AddComponent<platform::BoxCollider>(Vector3{4.9f, 3, 1}, Vector3{0, 1.5f, 0}); break;
        default: c = o->AddComponent<platform::BoxCollider>(Vector3{2.6f, 1, 2.6f}, Vector3{0, 0.4f, 0}); break;
        }
        c->SetIsTrigger(true);
    }

    static int Haptics(HapticType type) {
        const auto& events = platform::Haptics::recorder()->events();
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [type](const platform::HapticEvent& e) { return e.type == type; }));
    }
};

TEST_P(LongFrameTest, EachThinTriggerPassedFiresOnceInOrder) {
    const LongFrameCase& c = GetParam();
    StartRace();
    Step(40);
    platform::Haptics::recorder()->Clear();
    player->topSpeed = player->maxSpeed;
    player->currentSpeed = player->maxSpeed;  // 5 m in the frame
    for (const Placed& p : c.props) Place(p);
    const float z0 = player->character->transform().Position().z;
    scene.Frame(1.0f / 3.0f);
    ASSERT_GT(player->character->transform().Position().z - z0, 4.5f);
    Step(2);  // physics finds nothing to report: the runner is past them all
    EXPECT_EQ(Haptics(HapticType::MediumImpact), c.launches);
    EXPECT_EQ(player->inAir, c.launches > 0);
    EXPECT_EQ(Haptics(HapticType::Failure), c.pickups);
    EXPECT_EQ(player->superSpeed, c.pickups > 0);
    EXPECT_EQ(Haptics(HapticType::HeavyImpact), c.wallHits);
}

INSTANTIATE_TEST_SUITE_P(
    ThinTriggers, LongFrameTest,
    ::testing::Values(
        LongFrameCase{"small_trampoline", {{track::LayerSmallTrampoline, 2.5f}}, 1, 0, 0},
        LongFrameCase{"powerup", {{track::LayerPowerup, 2.5f}}, 0, 1, 0},
        LongFrameCase{"wall", {{track::LayerWall, 2.0f}}, 0, 0, 1},
        LongFrameCase{"powerup_then_wall", {{track::LayerWall, 3.5f}, {track::LayerPowerup, 1.8f}}, 0, 1, 1},
        // The wall turns the runner back: the powerup past it is never reached.
        LongFrameCase{"wall_then_powerup", {{track::LayerPowerup, 3.5f}, {track::LayerWall, 1.8f}}, 0, 0, 1}),
    [](const ::testing::TestParamInfo<LongFrameCase>& info) { return std::string(info.param.what); });

}  // namespace
