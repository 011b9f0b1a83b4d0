#pragma once
// Runs the render bench on the app's frames (--bench-render N): once the game has played the
// skip time, each frame is drawn at the bench's current size and scale, timed to the GPU's end
// and recorded; the app stops when the bench has every size's frames.
#include "platform/app/FrameHook.h"
#include "platform/app/RenderBench.h"

namespace platform {

struct AppOptions;

class RenderBenchHook : public FrameHook {
public:
    // `width` x `height`: the window's drawable size.
    RenderBenchHook(const AppOptions& options, int width, int height);

    bool WantsFixedStep() const override { return true; }
    void BeforeDraw(AppFrame& frame) override;
    bool Shown(AppFrame& frame, const ShownFrame& shown) override;
    bool Finish() override;  // false (logged) when no frame was measured

private:
    RenderBench bench_;
    float skipSeconds_;
    bool running_ = false;  // this frame is measured
    bool printed_ = false;
};

}  // namespace platform
