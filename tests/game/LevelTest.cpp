// The level builder's spawn rule and markers, read from what it placed in the real scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/path/BezierPath.h"
#include "scene/GameSceneFixture.h"
#include "track/TrackPath.h"

namespace {

// One spawn step as it shows in the placed items.
struct Step {
    enum Kind { Obstacle, TrampolineGroup, WallGate, Powerup } kind;
    float distance;
};

// Folds the placed items back into spawn steps, since one step can place up to three items. It
// walks the list once from the front and relies on the items of a step being neighbours in it.
std::vector<Step> StepsOf(const game::LevelLayout& layout) {
    std::vector<Step> steps;
    const auto& items = layout.items;
    for (size_t i = 0; i < items.size();) {
        const game::PlacedItem& a = items[i];
        // A wall gate is two walls 18 apart and the item after them, for example walls at 200 and
        // 218. All three are consumed as one step at 200. A wall without such a partner falls
        // through to the obstacle branch.
        if (a.templateName == "wallPrefab" && i + 2 < items.size() && items[i + 1].templateName == "wallPrefab" &&
            std::fabs(items[i + 1].distance - (a.distance + 18.0f)) < 1e-3f) {
            steps.push_back({Step::WallGate, a.distance});
            i += 3;
        } else if (a.templateName == "trampolinePrefab") {
            steps.push_back({Step::TrampolineGroup, a.distance});
            // Two trampolines at the same distance are one group. Counted apart, they would look
            // like one group right after another and break the spacing rule tested below.
            i += (i + 1 < items.size() && items[i + 1].templateName == "trampolinePrefab" &&
                  items[i + 1].distance == a.distance)
                     ? 2
                     : 1;
        } else if (a.templateName == "powerupPrefab") {
            steps.push_back({Step::Powerup, a.distance});
            ++i;
        } else {
            // Everything else is an obstacle step, and only two obstaclePrefab items at the same
            // distance merge into one.
            steps.push_back({Step::Obstacle, a.distance});
            i += (i + 1 < items.size() && items[i + 1].templateName == "obstaclePrefab" &&
                  items[i + 1].distance == a.distance && a.templateName == "obstaclePrefab")
                     ? 2
                     : 1;
        }
    }
    return steps;
}

class LevelTest : public GameSceneFixture {};

TEST_F(LevelTest, SpawnRuleHoldsOverManySeeds) {
    Build();
    ASSERT_TRUE(StepToMenu());
    for (int seed = 1; seed <= 12; ++seed) {
        platform::Random::InitState(static_cast<uint64_t>(seed));
        // From the second pass on, the seed is set before the reset, so the rebuilt level draws
        // from it.
        if (seed > 1) {
            gm->ResetLevel();
            // The menu has to be seen closed first, so that the next wait is for its new opening
            // and the layout read below is the rebuilt one.
            ASSERT_TRUE(StepUntil([this] { return !gm->IsMenuOpen(); }, 5.0f));
            ASSERT_TRUE(StepToMenu());
        }
        const game::LevelLayout& layout = gm->levelLayout;
        // Guards against an empty layout, on which the loops below would pass without checking
        // anything.
        ASSERT_GT(layout.items.size(), 5u) << "seed " << seed;
        // The rules change here: on a track of 1000 m, from 750 m on there are no trampoline
        // groups or wall gates, and two pickups may follow each other.
        const float nearEnd = layout.totalDistance - 250.0f;
        std::vector<Step> steps = StepsOf(layout);
        for (size_t i = 1; i < steps.size(); ++i) {
            const Step& prev = steps[i - 1];
            const Step& now = steps[i];
            bool trampolineKind = now.kind == Step::TrampolineGroup || now.kind == Step::WallGate;
            // The rule runs one way: neither a group nor a gate may follow a trampoline group, but
            // what follows a wall gate is not restricted here.
            if (prev.kind == Step::TrampolineGroup) {
                EXPECT_FALSE(trampolineKind) << "seed " << seed << " step " << i << " right after a trampoline group";
            }
            if (now.distance >= nearEnd) {
                EXPECT_FALSE(trampolineKind) << "seed " << seed << " trampoline kind in the last 250 m";
            }
            if (prev.kind == Step::Powerup && now.kind == Step::Powerup) {
                EXPECT_GE(now.distance, nearEnd) << "seed " << seed << " two pickups in a row away from the end";
            }
        }
        for (const game::PlacedItem& item : layout.items) {
            EXPECT_NEAR(item.position.y, item.height, 1e-3f) << item.templateName;
            // Brings the angle into 0 to 360, so a tiny negative tilt such as -0.005 becomes
            // 359.995; that is why both ends of the range count as upright.
            float z = std::fmod(item.euler.z + 360.0f, 360.0f);
            EXPECT_TRUE(z < 0.01f || z > 359.99f) << item.templateName << " not upright: " << item.euler.z;
        }
        // Markers every 100 m up to the last multiple of 100 at most totalDistance - 20.
        int expected = static_cast<int>(std::floor((layout.totalDistance - 20.0f) / 100.0f));
        // A track of 1000 m gives floor(980 / 100) = 9 markers, the last at 900 m; the tenth
        // appears from 1020 m on.
        ASSERT_EQ(static_cast<int>(layout.markers.size()), expected) << "seed " << seed;
        for (size_t m = 0; m < layout.markers.size(); ++m) {
            EXPECT_FLOAT_EQ(layout.markers[m].distance, 100.0f * static_cast<float>(m + 1));
            EXPECT_EQ(layout.markers[m].label, std::to_string(100 * (m + 1)) + "m");
            // The stored index must match the live path, which shows that the markers were built
            // from the current track.
            EXPECT_EQ(layout.markers[m].pointIndex, gm->race.pathway->GetPointIndexAtDistance(layout.markers[m].distance));
        }
    }
}

TEST_F(LevelTest, ShortTrackGetsNoItemsAndNoMarkers) {
    Build();
    ASSERT_TRUE(StepToMenu());
    // The live track keeps its copy across a reset, so a short path on it stands for a short track.
    gm->race.pathway->SetPath(platform::BezierPath::Smooth({{0, 0, 0}, {0, 0, 60}, {0, 0, 110}}, false,
                                                      platform::PathSpace::XZ),
                         1.0f);
    gm->ResetLevel();
    ASSERT_TRUE(StepUntil([this] { return !gm->IsMenuOpen(); }, 5.0f));
    ASSERT_TRUE(StepToMenu());
    // The three points lie on a straight line, so the length is simply 110.
    EXPECT_NEAR(gm->levelLayout.totalDistance, 110.0f, 0.5f);
    EXPECT_TRUE(gm->levelLayout.items.empty());
    // The 100 m mark lies on this track but within 20 m of its end: floor(90 / 100) = 0 markers.
    EXPECT_TRUE(gm->levelLayout.markers.empty());
}

TEST_F(LevelTest, LogsTheTotalDistance) {
    Build();
    ASSERT_TRUE(StepToMenu());
    // Only the fixed start of the message is matched, because the number after it depends on the
    // track.
    EXPECT_TRUE(Logged("Total Distance = "));
}

}  // namespace
