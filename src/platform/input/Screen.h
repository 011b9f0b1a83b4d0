#pragma once
// The device screen: size in pixels and the safe area (the part not covered by notches and
// rounded corners). The app sets them from the window; headless runs keep a portrait phone.
#include "platform/core/Rect.h"

namespace platform {

class Screen {
public:
    static constexpr int defaultWidth = 1080;
    static constexpr int defaultHeight = 1920;

    static int width();
    static int height();
    // Pixels, origin bottom-left; the whole screen unless the device reports insets.
    static Rect safeArea();
    // Resizing resets the safe area to the whole screen.
    static void SetSize(int width, int height);
    static void SetSafeArea(Rect area);  // clipped to the screen
    static void Reset();                 // back to the headless defaults
};

}  // namespace platform
