#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace platform;

namespace {

using CanvasTest = UiFixture;

void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(CanvasTest, ScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
        Vector2 size;
    };
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f, {1080, 1920}},
        {540, 960, 0.0f, 0.5f, {1080, 1920}},
        {1440, 2560, 1.0f, 4.0f / 3.0f, {1080, 1920}},
        {1080, 2400, 0.0f, 1.0f, {1080, 2400}},   // a taller phone: more room at the top
        {1080, 2400, 1.0f, 1.25f, {864, 1920}},   // matching height: less room at the sides
        {720, 1920, 0.5f, std::sqrt(720.0f / 1080.0f), {720 / std::sqrt(720.0f / 1080.0f), 1920 / std::sqrt(720.0f / 1080.0f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Screen::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas->size().x, c.size.x, 0.05f);
        EXPECT_NEAR(canvas->size().y, c.size.y, 0.05f);
    }
}

TEST_F(CanvasTest, ElementsStayInsideTheSafeArea) {
    // A phone with a notch: 120 px lost at the top, 60 px at the bottom.
    Screen::SetSize(1080, 2400);
    Screen::SetSafeArea(Rect(0, 60, 1080, 2220));
    auto* top = Element("topBar", {0, 0}, {0, 150});
    top->SetAnchors({0, 1}, {1, 1});
    top->pivot = {0.5f, 1.0f};
    auto* bottomLeft = Element("corner", {20, 20}, {100, 100});
    bottomLeft->SetAnchors({0, 0}, {0, 0});
    bottomLeft->pivot = {0, 0};

    ExpectRect(top->ScreenRect(), Rect(0, 2280 - 150, 1080, 150));
    ExpectRect(bottomLeft->ScreenRect(), Rect(20, 80, 100, 100));

    // A backdrop on a canvas that ignores the safe area covers the whole screen.
    canvas->fitSafeArea = false;
    auto* backdrop = Element("backdrop", {0, 0}, {0, 0});
    backdrop->Stretch();
    ExpectRect(backdrop->ScreenRect(), Rect(0, 0, 1080, 2400));
}

TEST_F(CanvasTest, LayoutFollowsAnchorsPivotsParentsAndScale) {
    Screen::SetSize(540, 960);  // canvas scale 0.5
    auto* panel = Element("panel", {0, 0}, {0, 0});
    panel->Stretch(40, 40, 100, 300);  // 1000 x 1520 units, from (40, 100)
    ExpectRect(panel->ScreenRect(), Rect(20, 50, 500, 760));
    EXPECT_NEAR(panel->size().x, 1000, 1e-3f);
    EXPECT_NEAR(panel->size().y, 1520, 1e-3f);

    // The settings panel slides by its anchored X, in canvas units.
    auto* slider = Element("slider", {65, 0}, {200, 100}, panel->gameObject());
    slider->SetAnchors({0, 0.5f}, {0, 0.5f});
    slider->pivot = {0, 0.5f};
    ExpectRect(slider->ScreenRect(), Rect(20 + 32.5f, 50 + 380 - 25, 100, 50));
    slider->SetAnchoredPositionX(-77);
    EXPECT_NEAR(slider->ScreenRect().x, 20 - 38.5f, 1e-3f);

    // Local scale shrinks about the pivot, children with it.
    auto* badge = Element("badge", {0, 0}, {100, 100}, panel->gameObject());
    auto* dot = Element("dot", {0, 0}, {20, 20}, badge->gameObject());
    badge->gameObject()->transform().SetLocalScale({0.5f, 0.5f, 1});
    Vector2 centre = panel->ScreenRect().center();
    ExpectRect(badge->ScreenRect(), Rect(centre.x - 12.5f, centre.y - 12.5f, 25, 25));
    ExpectRect(dot->ScreenRect(), Rect(centre.x - 2.5f, centre.y - 2.5f, 5, 5));
    EXPECT_NEAR(badge->size().x, 100, 1e-3f);
}

}  // namespace
