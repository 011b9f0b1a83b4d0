#pragma once
// Something that rides on the app's frames without being part of the game's frame: the render
// bench, the screenshots, the render scale chooser. AppFrame calls each hook it was given, in
// the order given, at three points of every frame and once when the frames stop.
#include <chrono>

namespace platform {

class AppFrame;

// The frame just shown, for the hooks that time it.
struct ShownFrame {
    using Clock = std::chrono::steady_clock;
    Clock::time_point start;      // the game's frame began (the events are in)
    Clock::time_point sceneDone;  // the game's frame is done, before the render
    bool sceneDrawn = false;      // the 3D scene was drawn (not only the UI, not in the background)
    float scaleDrawn = 1.0f;      // the render scale it was drawn at
    // The frame's time as this target knows it (see AppEdge::timeBetweenFrames); `measured` is
    // false for a frame whose time is not known yet.
    bool measured = false;
    float ms = 0.0f;
    float msScale = 1.0f;  // the render scale of the frame `ms` belongs to
};

class FrameHook {
public:
    virtual ~FrameHook() = default;
    // The hook wants frames exactly 1/60 s long, run as fast as they go (a measure or a capture
    // must not depend on the machine's speed).
    virtual bool WantsFixedStep() const { return false; }
    // After the game's frame, before the render: may resize the window or set the render scale.
    virtual void BeforeDraw(AppFrame&) {}
    // After the render, before the swap: the frame's pixels can be read.
    virtual void Drawn(AppFrame&) {}
    // After the swap. False ends the app.
    virtual bool Shown(AppFrame&, const ShownFrame&) { return true; }
    // The frames have stopped. False when the hook's work was left unfinished (a failed run).
    virtual bool Finish() { return true; }
};

}  // namespace platform
