// The render scale chosen from the first frames: kept when they fit the budget, lowered with
// the square root of the overrun (the drawn area carries the cost), never below 480 pixels high.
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

TEST(RenderScaleChooser, ChoosesOnceAfterWarmUpFromTheMedian) {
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
