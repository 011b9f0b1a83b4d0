// A newcomer's first flight, played through the real game scene from a fresh save: a finger
// that waits half a second after the hint appears and then drags the way its hand shows, for as
// long as it shows, brings the runner down on the road; a player who does not steer falls in.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/FlightHint.h"
#include "game/FlightSlowMotion.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "runners/PlayerScript.h"
#include "scene/CanvasBuilder.h"
#include "scene/GameSceneFixture.h"

namespace {

using game::FlightHint;
using game::FlightSlowMotion;
using platform::Time;
using runners::PlayerScript;
using platform::Vector2;

struct FirstFlight {
    bool flew = false;
    bool landed = false;         // on the road, not in the water
    float slowest = 1.0f;        // the lowest time scale of the flight
    bool slowAtHint = false;     // time still slow when the hint first showed
    bool backToOneAtEnd = false;  // the time scale once the flight was over
    bool fullSpeedAtTheEnd = false;  // in its last fifth of a second, steered or not
};

class NewcomerFlightTest : public GameSceneFixture {
protected:
    // The race of `seed` up to the end of the player's first flight.
    FirstFlight Fly(unsigned seed, bool steer) {
        FirstFlight result;
        // A fresh save each time: a newcomer.
        scene.reset();
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        platform::Input::Reset();
        platform::Random::InitState(seed);
        Build();
        if (HasFatalFailure() || !StepToMenu() || !StartRaceToGo()) return result;
        PlayerScript& player = *gm->GetPlayerScript();
        const FlightHint& hint = *game.canvas->flightHint;
        const float width = static_cast<float>(platform::Screen::width());
        const Vector2 start{width * 0.5f, static_cast<float>(platform::Screen::height()) * 0.3f};
        // A steady finger: a third of a phone's width (1080 pixels) a second.
        const float pixelsPerFrame = 6.0f;
        bool fingerDown = false;
        Vector2 finger = start;
        double hintSince = -1.0;
        for (int frame = 0; frame < 120 * 60; ++frame) {
            const double now = Time::unscaledTime();
            if (hint.IsShown() && hintSince < 0.0) {
                hintSince = now;
                result.slowAtHint = Time::timeScale() < 1.0f;
            }
            const int way = hint.DragDirection();
            if (steer && hintSince >= 0.0 && now - hintSince >= 0.5 && way != 0) {
                if (!fingerDown || finger.x < width * 0.1f || finger.x > width * 0.9f) {
                    // Lifted to put down in the middle again once the screen's edge comes near.
                    if (fingerDown) platform::Input::PointerUp(0, finger);
                    finger = start;
                    platform::Input::PointerDown(0, finger);
                    fingerDown = true;
                } else {
                    finger.x += pixelsPerFrame * static_cast<float>(way);
                    platform::Input::PointerMove(0, finger);
                }
            }
            scene->Frame(Time::fixedDeltaTime);
            if (player.inAir) result.flew = true;
            if (result.flew) result.slowest = std::min(result.slowest, Time::timeScale());
            if (result.flew && player.countTime && player.totalJumpTime - player.timer < 0.2f)
                result.fullSpeedAtTheEnd = Time::timeScale() == 1.0f;
            if (result.flew && (!player.inAir || player.inWater)) {
                result.landed = !player.inWater;
                result.backToOneAtEnd = Time::timeScale() == 1.0f;
                break;
            }
        }
        if (fingerDown) platform::Input::PointerUp(0, finger);
        return result;
    }
};

TEST_F(NewcomerFlightTest, NewcomerWhoDragsTheWayTheHandShowsLandsTheFirstFlight) {
    int flights = 0, landedSteered = 0, landedUnsteered = 0;
    std::string record;
    for (unsigned seed = 1; flights < 10 && seed <= 20; ++seed) {
        FirstFlight steered = Fly(seed, true);
        FirstFlight unsteered = Fly(seed, false);
        if (!steered.flew || !unsteered.flew) continue;  // the runner met no trampoline
        ++flights;
        landedSteered += steered.landed;
        landedUnsteered += unsteered.landed;
        record += " seed " + std::to_string(seed) + ": " + (steered.landed ? "road" : "water") + "/" +
                  (unsteered.landed ? "road" : "water");
        // The slow time was there for the lesson, and gone once the flight was over.
        EXPECT_FLOAT_EQ(steered.slowest, FlightSlowMotion::slowScale) << seed;
        EXPECT_TRUE(steered.slowAtHint) << seed;
        EXPECT_TRUE(steered.backToOneAtEnd) << seed;
        EXPECT_TRUE(unsteered.backToOneAtEnd) << seed;
        EXPECT_TRUE(steered.fullSpeedAtTheEnd) << seed;
        EXPECT_TRUE(unsteered.fullSpeedAtTheEnd) << seed;
    }
    ASSERT_EQ(flights, 10) << record;
    std::printf("first flights landed: steered %d of 10, unsteered %d of 10;%s\n", landedSteered, landedUnsteered,
                record.c_str());
    EXPECT_GE(landedSteered, 9) << record;
    EXPECT_LE(landedUnsteered, 2) << "without steering the flights must fall, or this test proves nothing:" << record;
}

// Slow time never outlives what ends it: a pause holds time still and resumes at full speed
// for the rest of the flight, and a reset from the slow flight leaves the game at full speed.
TEST_F(NewcomerFlightTest, NewcomerSlowTimeEndsWithAPauseOrAReset) {
    for (bool pause : {true, false}) {
        SCOPED_TRACE(pause ? "pause" : "reset");
        scene.reset();
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        Build();
        ASSERT_TRUE(StepToMenu());
        ASSERT_TRUE(StartRaceToGo());
        const FlightSlowMotion& slow = *game.canvas->flightSlowMotion;
        PlayerScript& player = *gm->GetPlayerScript();
        ASSERT_TRUE(StepUntil([&] { return slow.IsSlowing(); }, 60.0f));
        EXPECT_FLOAT_EQ(Time::timeScale(), FlightSlowMotion::slowScale);
        if (pause) {
            gm->SwitchPauseState();
            StepFrames(10);
            EXPECT_EQ(Time::timeScale(), 0.0f);
            gm->SwitchPauseState();
            ASSERT_TRUE(StepUntil([&] { return !player.inAir || player.inWater || Time::timeScale() != 1.0f; }, 10.0f));
            EXPECT_EQ(Time::timeScale(), 1.0f) << "the flight went on at full speed";
        } else {
            gm->ResetLevel();
            StepFrames(2);
            EXPECT_EQ(Time::timeScale(), 1.0f);
            ASSERT_TRUE(StepToMenu());
            EXPECT_EQ(Time::timeScale(), 1.0f);
        }
        EXPECT_FALSE(slow.IsSlowing());
    }
}

}  // namespace
