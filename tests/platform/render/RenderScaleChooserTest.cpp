// The render scale chosen from the first frames: kept when they fit the budget, first tried
// lower with the square root of the overrun, then settled from how much of the frame the
// lower scale took back; never below 480 pixels high.
#include <gtest/gtest.h>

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
