/*
 * Passes timed frames to the scale chooser and applies its scale to the renderer. Until the
 * chooser is done frames go to Feed, afterwards to Watch; a settled or changed scale is also
 * logged and reported through the callback.
 */
#include "platform/app/RenderScaleHook.h"

#include <chrono>
#include <string>

#include "platform/app/App.h"
#include "platform/app/AppFrame.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace platform {

RenderScaleHook::RenderScaleHook(const AppHooks& hooks, bool displayPaced)
    : onChosen_(hooks.onRenderScaleChosen), mayChange_(hooks.renderScaleMayChange), raceComing_(hooks.raceComing) {
    chooser_.SetDisplayPaced(displayPaced);
}

bool RenderScaleHook::Shown(AppFrame& frame, const ShownFrame& shown) {
    render::Renderer& renderer = frame.renderer();
    // The chooser's scale drawn from the next frame on, said, and kept for the next start.
    auto take = [&](const char* why) {
        renderer.renderScale = chooser_.scale();
        Log::Info("render scale " + std::to_string(chooser_.scale()) + why);
        if (onChosen_) onChosen_(chooser_.scale());
        return true;
    };
    // Checked before the measuring conditions, so a coming race ends the first look even on an
    // unmeasured frame. Conclude always leaves the chooser done, so this branch runs at most once.
    if (!chooser_.done() && raceComing_ && raceComing_()) {
        chooser_.Conclude(frame.height());
        return take(" from the frames before the race");
    }
    if (!shown.measured || (mayChange_ && !mayChange_())) return true;
    if (!chooser_.done()) {
        bool chosen = chooser_.Feed(shown.ms, shown.msScale, frame.height());
        renderer.renderScale = chooser_.scale();  // a trial scale while it looks again
        return chosen ? take(" from the first frames") : true;
    }
    // Watch compares this with times it stored earlier, so it needs a clock that never jumps back.
    double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    float before = renderer.renderScale;
    if (!chooser_.Watch(shown.ms, shown.msScale, frame.height(), now)) return true;
    return take(chooser_.scale() < before ? ": frames ran long" : ": frames had room");
}

}  // namespace platform
