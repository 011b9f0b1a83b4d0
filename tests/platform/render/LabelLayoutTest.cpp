// Label groups keep a steady size on screen: capped close to the camera, held readable far
// away, and an unmarked group fades out with distance.
#include <gtest/gtest.h>

#include "platform/render/LabelLayout.h"

using platform::render::LabelLayout;

TEST(LabelLayout, OnScreenHeightStaysWithinItsBounds) {
    const float line = 0.45f, ppu = 900.0f, minPx = 12.0f, maxPx = 21.0f;
    float previous = 0.0f;
    for (float depth : {0.5f, 2.0f, 8.0f, 19.3f, 25.0f, 60.0f, 200.0f}) {
        float scale = LabelLayout::ScaleFor(line, depth, ppu, minPx, maxPx);
        float pixels = line * scale * ppu / depth;
        EXPECT_GE(pixels, minPx - 1e-3f) << depth;
        EXPECT_LE(pixels, maxPx + 1e-3f) << depth;
        // Never larger on screen as the runner comes nearer.
        if (previous > 0.0f) {
            EXPECT_LE(pixels, previous + 1e-3f) << depth;
        }
        previous = pixels;
    }
    // In between the bounds a label keeps its world size.
    EXPECT_FLOAT_EQ(LabelLayout::ScaleFor(line, line * ppu / 16.0f, ppu, minPx, maxPx), 1.0f);
}

TEST(LabelLayout, DistanceFadeRunsFromWholeToGone) {
    struct Case {
        float distance, alpha;
    };
    const Case cases[] = {{0.0f, 1.0f}, {45.0f, 1.0f}, {70.0f, 0.5f}, {95.0f, 0.0f}, {300.0f, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(LabelLayout::DistanceFade(c.distance, 45.0f, 95.0f), c.alpha, 1e-4f) << c.distance;
}
