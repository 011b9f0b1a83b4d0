#pragma once
// Marks a UI backdrop that hides the whole 3D view while it is up and opaque (the loading
// overlay): the renderer then draws only the UI, so frames under it cost next to nothing.
#include "platform/visual/Registered.h"

namespace platform {

class ScreenCover : public Registered<ScreenCover> {
public:
    // Set while the game only waits behind the cover for a time (nothing it does is counted
    // in frames): the renderer may then spend those frames preparing the view underneath.
    bool waiting = false;
};

}  // namespace platform
