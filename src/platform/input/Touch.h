#pragma once
// One finger on the screen as gameplay sees it in a frame.
#include "platform/core/Vector2.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    // Pixels, origin at the bottom-left of the screen, y up (the device layer flips SDL's y).
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace platform
