/*
 * Drives the bench from the app's frame callbacks. BeforeDraw decides whether the frame is
 * measured and sets its size and scale; Shown relies on that decision, times the finished frame
 * and records it. When the bench wants no more frames, Shown prints the results and returns false,
 * and Finish reports whether anything was printed.
 */
#include "platform/app/RenderBenchHook.h"

#include "platform/app/App.h"
#include "platform/app/AppFrame.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"

namespace platform {

RenderBenchHook::RenderBenchHook(const AppOptions& options, int width, int height)
    : bench_(options.benchRenderFrames, width, height, options.benchPhoneSize, options.renderScale, options.autoRenderScale),
      skipSeconds_(options.benchSkipSeconds) {}

void RenderBenchHook::BeforeDraw(AppFrame& frame) {
    running_ = frame.scene().time().unscaledTime >= skipSeconds_;
    if (!running_) return;
    const RenderBench::Size& size = bench_.current();
    // Resizes only on a difference, so frames within a block keep their size.
    if (size.width != frame.width() || size.height != frame.height()) frame.Resize(size.width, size.height);
    frame.renderer().renderScale = size.scale;
}

bool RenderBenchHook::Shown(AppFrame& frame, const ShownFrame& shown) {
    if (!running_) return true;
    frame.WaitForGpu();  // software GL finishes its work here: count it in the frame
    double ms = std::chrono::duration<double, std::milli>(ShownFrame::Clock::now() - shown.start).count();
    // Both times run from the same start, so sceneMs is a part of ms, not an addition to it.
    double sceneMs = std::chrono::duration<double, std::milli>(shown.sceneDone - shown.start).count();
    if (bench_.Record(ms, sceneMs, frame.renderer().stats(), shown.sceneDrawn, shown.scaleDrawn)) return true;
    printed_ = bench_.Print();
    return false;
}

bool RenderBenchHook::Finish() {
    if (printed_) return true;
    Log::Error("render bench measured no frames");
    return false;
}

}  // namespace platform
