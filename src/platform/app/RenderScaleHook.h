#pragma once
// Chooses the render scale from the frames of the scene and follows them through the game
// (RenderScaleChooser): each timed frame is fed to the chooser, first for its first look, then
// for its watch; the coming frames are drawn at the scale it wants, and each choice goes to the
// game's onRenderScaleChosen (kept for the next start). While the game's renderScaleMayChange
// says no, no frame is measured and the scale holds. Once the game's raceComing says a race is
// on its way, a first look not done yet ends with what it has.
#include <functional>

#include "platform/app/FrameHook.h"
#include "platform/app/RenderScaleChooser.h"

namespace platform {

struct AppHooks;

class RenderScaleHook : public FrameHook {
public:
    // `displayPaced`: frames are timed by the display's intervals (a browser's animation frames).
    RenderScaleHook(const AppHooks& hooks, bool displayPaced);

    bool Shown(AppFrame& frame, const ShownFrame& shown) override;

private:
    RenderScaleChooser chooser_;
    std::function<void(float)> onChosen_;
    std::function<bool()> mayChange_;
    std::function<bool()> raceComing_;
};

}  // namespace platform
