// The render scale chosen from the first frames: kept when they fit the budget, first tried
// lower with the square root of the overrun, then settled from how much of the frame the
// lower scale took back; never below 480 pixels high. Then watched: down when frames run long,
// up when they have room, a change at most every few seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/app/RenderScaleChooser.h"

using platform::RenderScaleChooser;

TEST(RenderScaleChooser, ScaleFollowsTheOverrunDownToTheScreensFloor) {
    struct Case {
        float medianMs, current;
        int screenHeight;
        float scale;
    };
    const Case cases[] = {
        {10.0f, 1.0f, 960, 1.0f},    // fits
        {18.0f, 1.0f, 960, 1.0f},    // within the noise margin
        {33.4f, 1.0f, 960, 0.70f},   // twice the budget: half the pixels
        {66.8f, 1.0f, 960, 0.5f},    // four times: 480 pixels high is the floor
        {66.8f, 1.0f, 1920, 0.45f},  // a phone's screen goes on down
        {400.0f, 1.0f, 1920, 0.25f},
        {33.4f, 0.8f, 1920, 0.55f},
        {400.0f, 1.0f, 400, 1.0f},   // a small window is never drawn smaller
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RenderScaleChooser::Choose(c.medianMs, c.current, 1000.0f / 60.0f, RenderScaleChooser::FloorFor(c.screenHeight)),
                        c.scale)
            << c.medianMs << " at " << c.screenHeight;
}

TEST(RenderScaleChooser, SecondLookKeepsTheScaleForWorkItCannotReduce) {
    struct Case {
        float highMs, lowMs;
        int screenHeight;
        float scale;
        const char* what;
    };
    // Measured at 1.0, then tried at 0.5.
    const Case cases[] = {
        {60.0f, 15.0f, 1920, 0.5f, "the whole frame goes with the area: the trial fits"},
        {30.0f, 12.0f, 1920, 0.65f, "the trial went further down than the budget asks"},
        {40.0f, 35.0f, 1920, 0.25f, "out of reach: the floor still takes back a sixth of the frame"},
        {40.0f, 38.5f, 1920, 1.0f, "out of reach and the floor would take back a twentieth: kept sharp"},
        {40.0f, 41.0f, 1920, 1.0f, "the lower scale bought nothing"},
        {80.0f, 30.0f, 960, 0.5f, "over the budget even at the floor, which the area still pays for"},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RenderScaleChooser::Refine(1.0f, c.highMs, 0.5f, c.lowMs, 1000.0f / 60.0f, RenderScaleChooser::FloorFor(c.screenHeight)),
                        c.scale)
            << c.what;
}

TEST(RenderScaleChooser, KeepsAScaleThatFitsAfterOneLook) {
    RenderScaleChooser chooser(16.0f, 3, 5);
    // Slow warm-up frames (shader compiles, first uploads) do not count.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(chooser.Feed(500.0f, 1.0f, 960));
    const float frames[] = {15.0f, 15.0f, 90.0f, 14.0f};  // one hitch among them
    for (float ms : frames) EXPECT_FALSE(chooser.Feed(ms, 1.0f, 960));
    EXPECT_TRUE(chooser.Feed(15.0f, 1.0f, 960));
    EXPECT_FLOAT_EQ(chooser.chosen(), 1.0f);
    EXPECT_TRUE(chooser.Feed(900.0f, 1.0f, 960));  // decided: later frames change nothing
    EXPECT_FLOAT_EQ(chooser.chosen(), 1.0f);
}

TEST(RenderScaleChooser, TriesALowerScaleInTurnsThenSettlesFromBothLooks) {
    RenderScaleChooser chooser(1000.0f / 60.0f, 0, 30);
    for (int i = 0; i < 30; ++i) chooser.Feed(30.0f, 1.0f, 1920);
    ASSERT_FALSE(chooser.done());
    EXPECT_FLOAT_EQ(chooser.scale(), 0.70f);
    // The frames just after the change do not count, however slow.
    for (int i = 0; i < RenderScaleChooser::kSettleFrames; ++i) EXPECT_FALSE(chooser.Feed(200.0f, chooser.scale(), 1920));
    // The race gets busier while it looks: 12 ms of a frame drawn whole go with the area, the
    // rest grows by a millisecond every 5 frames. Taking turns keeps the two scales apart
    // from that growth (timed one after the other, the lower scale would look like no gain).
    int frame = 0, turns = 0;
    float last = chooser.scale();
    while (!chooser.Feed(18.0f + 0.2f * static_cast<float>(frame) + 12.0f * chooser.scale() * chooser.scale(), chooser.scale(), 1920)) {
        turns += chooser.scale() != last;
        last = chooser.scale();
        ASSERT_LT(++frame, 1000);
    }
    EXPECT_GE(turns, 4);
    // No scale meets the budget and the area's share is worth taking back: the floor.
    EXPECT_FLOAT_EQ(chooser.chosen(), 0.25f);
}

// A race that comes before the first look is done ends it with what it has: nothing from too
// few frames, the first look's answer from its median, the trial while the second has too
// little of one scale, then the answer from both. Frames cost 10 ms plus 30 ms with the area.
TEST(RenderScaleChooser, ARaceThatComesEndsTheFirstLookWithWhatItHas) {
    struct Case {
        int frames;  // fed before the race comes
        float scale;
    };
    const Case cases[] = {
        {5, 1.0f},    // too few at the first scale
        {15, 0.60f},  // the first look's median: as if all of the frame went with the area
        {30, 0.60f},  // the second look under way, too little at the trial
        {60, 0.45f},  // both scales timed: the fixed part kept apart
    };
    for (const Case& c : cases) {
        RenderScaleChooser chooser(1000.0f / 60.0f, 0, 20);
        for (int i = 0; i < c.frames; ++i) {
            const float scale = chooser.scale();
            ASSERT_FALSE(chooser.Feed(10.0f + 30.0f * scale * scale, scale, 1920)) << c.frames;
        }
        chooser.Conclude(1920);
        EXPECT_TRUE(chooser.done()) << c.frames;
        EXPECT_FLOAT_EQ(chooser.scale(), c.scale) << c.frames;
    }
}

namespace {

// A device whose frame costs `fixedMs` plus `perAreaMs` at full scale (with the square of the
// scale) from `from` seconds on, as a table of phases.
struct Phase {
    double from;
    float fixedMs, perAreaMs;
};

struct Played {
    std::map<float, double> lastMinute;  // seconds at each scale over the last minute
    double shortestGap = 1e9;     // between two changes of scale
    std::vector<float> scales;    // every scale it went to, in turn
};

// Plays `seconds` of frames at 60 fps (or slower when they run long) from `start`, through the
// first look and the watch. Paced: the chooser sees the display's intervals, as a browser does.
Played Play(const std::vector<Phase>& phases, float start, int screenHeight, double seconds, bool paced) {
    RenderScaleChooser chooser;
    chooser.SetDisplayPaced(paced);
    const float budget = 1000.0f / 60.0f;
    float scale = start;
    double now = 0.0, lastChange = -1e9;
    Played played;
    played.scales.push_back(scale);
    while (now < seconds) {
        const Phase* phase = &phases.front();
        for (const Phase& p : phases)
            if (now >= p.from) phase = &p;
        float work = phase->fixedMs + phase->perAreaMs * scale * scale;
        float interval = paced ? budget * std::ceil(work / budget - 1e-3f) : std::max(work, budget);
        bool changed = chooser.done() ? chooser.Watch(paced ? interval : work, scale, screenHeight, now)
                                      : chooser.Feed(paced ? interval : work, scale, screenHeight) || chooser.scale() != scale;
        if (chooser.scale() != scale) {
            if (chooser.done() && changed) {
                played.shortestGap = std::min(played.shortestGap, now - lastChange);
                lastChange = now;
            }
            scale = chooser.scale();
            played.scales.push_back(scale);
        }
        now += interval / 1000.0f;
        if (now > seconds - 60.0) played.lastMinute[scale] += interval / 1000.0f;
    }
    return played;
}

}  // namespace

TEST(RenderScaleChooser, WatchClimbsBackAfterASlowStartAndHoldsTheSharpestScaleThatFits) {
    struct Case {
        const char* what;
        std::vector<Phase> phases;
        float start;
        bool paced;
        float settles;
    };
    const Case cases[] = {
        // Shaders building and an app in the background for the first 8 s, then a fast device.
        {"slow start, then room for the full picture", {{0, 40.0f, 30.0f}, {8, 3.0f, 10.0f}}, 1.0f, false, 1.0f},
        {"a save's low hint is only where it starts", {{0, 3.0f, 10.0f}}, 0.26f, false, 1.0f},
        // 4 ms that no scale takes back, 20 ms more at full scale: 0.75 is the last step in budget.
        {"climbs to the last step that fits", {{0, 40.0f, 30.0f}, {8, 4.0f, 20.0f}}, 1.0f, false, 0.75f},
        // Down as if all of the frame went with the area: 0.8, at 16.8 ms within the noise margin.
        {"the game gets heavier: down again", {{0, 3.0f, 10.0f}, {30, 4.0f, 20.0f}}, 1.0f, false, 0.8f},
        // A browser: every frame lasts a display interval or two. 0.65 fits (16.1 ms), 0.7 does not.
        {"paced frames: steps up until a step runs long", {{0, 40.0f, 30.0f}, {8, 4.0f, 28.5f}}, 1.0f, true, 0.65f},
    };
    for (const Case& c : cases) {
        Played played = Play(c.phases, c.start, 1920, 240.0, c.paced);
        // Most of the last minute at that scale: a failed try of the step above costs a window
        // now and then, not the minute.
        EXPECT_GT(played.lastMinute[c.settles], 50.0) << c.what;
        EXPECT_GE(played.shortestGap, RenderScaleChooser::kSecondsBetweenChanges) << c.what;

    }
    // After the slow start the first look settled low: the watch climbed from there.
    Played slow = Play(cases[0].phases, 1.0f, 1920, 240.0, false);
    EXPECT_LE(*std::min_element(slow.scales.begin(), slow.scales.end()), 0.5f);
}

TEST(RenderScaleChooser, WatchWaitsLongerEachTimeTheScaleAboveFails) {
    // Paced, 0.65 holds and 0.7 does not: each try of 0.7 comes after a longer wait than the last.
    std::vector<Phase> phases = {{0, 4.0f, 28.5f}};
    Played played = Play(phases, 0.65f, 1920, 400.0, true);
    int tries = static_cast<int>(std::count(played.scales.begin(), played.scales.end(), 0.7f));
    EXPECT_GE(tries, 2);
    EXPECT_LE(tries, 6);  // 10, 20, 40, 80, 160 s apart: a handful in 400 s, not one per window
}
