// The render scale chosen from the first frames: kept when they fit the budget, lowered with
// the square root of the overrun (the drawn area carries the cost), never below the floor.
#include <gtest/gtest.h>

#include "platform/app/RenderScaleChooser.h"

using platform::RenderScaleChooser;

TEST(RenderScaleChooser, ScaleFollowsTheOverrun) {
    struct Case {
        float medianMs, current, scale;
    };
    const Case cases[] = {
        {10.0f, 1.0f, 1.0f},   // fits
        {18.0f, 1.0f, 1.0f},   // within the noise margin
        {33.4f, 1.0f, 0.70f},  // twice the budget: half the pixels
        {66.8f, 1.0f, 0.5f},   // four times: the floor
        {400.0f, 0.8f, 0.5f},
        {33.4f, 0.8f, 0.55f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(RenderScaleChooser::Choose(c.medianMs, c.current, 1000.0f / 60.0f), c.scale) << c.medianMs;
}

TEST(RenderScaleChooser, ChoosesOnceAfterWarmUpFromTheMedian) {
    RenderScaleChooser chooser(16.0f, 3, 5);
    // Slow warm-up frames (shader compiles, first uploads) do not count.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(chooser.Feed(500.0f, 1.0f));
    const float frames[] = {15.0f, 15.0f, 90.0f, 14.0f};  // one hitch among them
    for (float ms : frames) EXPECT_FALSE(chooser.Feed(ms, 1.0f));
    EXPECT_TRUE(chooser.Feed(15.0f, 1.0f));
    EXPECT_FLOAT_EQ(chooser.chosen(), 1.0f);
    EXPECT_TRUE(chooser.Feed(900.0f, 1.0f));  // decided: later frames change nothing
    EXPECT_FLOAT_EQ(chooser.chosen(), 1.0f);
}
