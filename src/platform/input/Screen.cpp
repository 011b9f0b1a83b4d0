/*
 * Keeps the screen size and safe area in file-level variables, with the safe area always held
 * inside the current size.
 */
#include "platform/input/Screen.h"

#include <algorithm>

namespace platform {
namespace {
int screenWidth = Screen::defaultWidth;
int screenHeight = Screen::defaultHeight;
Rect screenSafeArea{0, 0, Screen::defaultWidth, Screen::defaultHeight};
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
Rect Screen::safeArea() { return screenSafeArea; }

void Screen::SetSize(int width, int height) {
    // Sizes below one pixel become 1, so neither dimension is ever zero or negative.
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
    screenSafeArea = Rect(0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
}

void Screen::SetSafeArea(Rect area) {
    // The far edges are clamped from x0 and y0 up, so the width and height cannot go negative. On
    // a 1080 wide screen, -50 to 1200 becomes 0 to 1080.
    float x0 = std::clamp(area.xMin(), 0.0f, static_cast<float>(screenWidth));
    float y0 = std::clamp(area.yMin(), 0.0f, static_cast<float>(screenHeight));
    float x1 = std::clamp(area.xMax(), x0, static_cast<float>(screenWidth));
    float y1 = std::clamp(area.yMax(), y0, static_cast<float>(screenHeight));
    screenSafeArea = Rect(x0, y0, x1 - x0, y1 - y0);
}

void Screen::Reset() { SetSize(defaultWidth, defaultHeight); }

}  // namespace platform
