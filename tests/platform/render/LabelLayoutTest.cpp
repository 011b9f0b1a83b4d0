// Label groups keep a steady size on screen: capped close to the camera, held readable far
// away; an unmarked group fades out with distance, and a crowd of them thins out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Boxes in a row along the screen, `step` pixels apart and 100 wide: overlapping where step < 100.
std::vector<LabelLayout::Crowded> Row(int count, float step, int marked = -1) {
    std::vector<LabelLayout::Crowded> row;
    for (int i = 0; i < count; ++i) {
        float x = step * static_cast<float>(i);
        row.push_back({{x, 0.0f, x + 100.0f, 30.0f}, i == marked, 1.0f});
    }
    return row;
}

std::string Shown(const std::vector<LabelLayout::Crowded>& groups) {
    std::string out;
    for (const auto& g : groups) out += g.shown > 0.5f ? 'o' : '.';
    return out;
}

TEST(LabelLayout, ACrowdThinsToThePlayersLabelAndAFewNearOnes) {
    struct Case {
        const char* what;
        std::vector<LabelLayout::Crowded> groups;  // the player's first, then nearest first
        const char* shown;
    };
    const Case cases[] = {
        // Twelve piled on each other at the start: only the player's label is left.
        {"start pack", Row(12, 5.0f, 0), "o..........."},
        {"pack without the player", Row(12, 5.0f), "............"},
        // Five that overlap: the nearest one clear of the kept ones stays.
        {"small pack", Row(5, 10.0f), "o...."},
        // A chain of neighbours that each cover the next: every second one, nearest first, at
        // most a few of them.
        {"chain", Row(9, 80.0f), "o.o.o...."},
        {"chain with the player in it", Row(9, 80.0f, 0), "o.o.o.o.."},
        // Spread out: nobody covers anybody, all stay however many.
        {"spread", Row(8, 120.0f), "oooooooo"},
    };
    std::vector<LabelLayout::Box> scratch;
    for (Case c : cases) {
        LabelLayout::ThinCrowd(c.groups, scratch);
        EXPECT_EQ(Shown(c.groups), c.shown) << c.what;
    }
}
