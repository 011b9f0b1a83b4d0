/*
 * Checks which points of an image count as filled for a given method, origin, direction and
 * amount, and that the amount is kept between 0 and 1.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

TEST(Image, FillShowsTheRightPart) {
    Scene scene;
    auto* image = scene.CreateGameObject("fill")->AddComponent<Image>();
    image->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 uv;
        bool shown;
    };
    // The points show that v grows upward: vertical origin 0 fills from the bottom, so 0.3 covers
    // v = 0.2, while origin 1 fills from the top and reaches down only to 0.7. Radial origin 2
    // starts at the top, so half a turn clockwise covers the right side. Amounts 0 and 1 must show
    // nothing and everything, whatever the angle.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.5f, {0.25f, 0.5f}, true},
        {FillMethod::Horizontal, 0, true, 0.5f, {0.75f, 0.5f}, false},
        {FillMethod::Horizontal, 1, true, 0.5f, {0.75f, 0.5f}, true},
        {FillMethod::Vertical, 0, true, 0.3f, {0.5f, 0.2f}, true},
        {FillMethod::Vertical, 1, true, 0.3f, {0.5f, 0.2f}, false},
        // From the bottom, clockwise: the first quarter is the lower left.
        {FillMethod::Radial360, 0, true, 0.25f, {0.2f, 0.2f}, true},
        {FillMethod::Radial360, 0, true, 0.25f, {0.8f, 0.2f}, false},
        {FillMethod::Radial360, 0, false, 0.25f, {0.8f, 0.2f}, true},
        {FillMethod::Radial360, 2, true, 0.5f, {0.8f, 0.5f}, true},
        {FillMethod::Radial360, 2, true, 0.5f, {0.2f, 0.5f}, false},
        {FillMethod::Radial360, 0, true, 0.0f, {0.5f, 0.1f}, false},
        {FillMethod::Radial360, 0, true, 1.0f, {0.8f, 0.2f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                        << " amount " << c.amount << " at " << c.uv.x << "," << c.uv.y);
        // One image serves all cases, so each of these fields is set again every time; a skipped
        // one would carry over from the previous case.
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        EXPECT_EQ(image->FilledAt(c.uv), c.shown);
    }
}

TEST(Image, FillAmountStaysWithinZeroAndOne) {
    Scene scene;
    auto* image = scene.CreateGameObject("bar")->AddComponent<Image>();
    image->SetFillAmount(1.7f);  // a player past the finish line
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(-0.2f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    // NaN compares false with everything, so a plain range check can let it through; it has to end
    // up as empty.
    image->SetFillAmount(std::nanf(""));
    EXPECT_EQ(image->fillAmount(), 0.0f);
}

}  // namespace
