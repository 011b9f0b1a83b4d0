#pragma once
// Picks the 3D scene's render scale from how long the first frames take: past a few warm-up
// frames it gathers a second or two of frame times and, when their median runs over the
// frame budget, lowers the scale so the drawn pixels (the part of the cost that scales) fit.
// The app runs it once on a device's first start; the game keeps the answer in its save.
#include <vector>

namespace platform {

class RenderScaleChooser {
public:
    static constexpr float kMinScale = 0.25f;
    static constexpr float kMaxScale = 1.0f;
    // The scene is never drawn fewer than this many pixels high, however slow the frames.
    static constexpr float kMinDrawnHeight = 480.0f;

    explicit RenderScaleChooser(float budgetMs = 1000.0f / 60.0f, int warmupFrames = 20, int sampleFrames = 90);

    // The lowest scale for a screen `screenHeight` pixels high.
    static float FloorFor(int screenHeight);

    // One frame's work in milliseconds at scale `current` on a screen `screenHeight` pixels
    // high. True once the choice is made.
    bool Feed(float frameMs, float current, int screenHeight);
    bool done() const { return done_; }
    float chosen() const { return chosen_; }
    // The scale that brings a median of `medianMs` at `current` within `budgetMs`, snapped
    // down to steps of 0.05 inside [floor, kMaxScale]; `current` when it already fits.
    static float Choose(float medianMs, float current, float budgetMs, float floor);

private:
    float budgetMs_;
    int warmupFrames_, sampleFrames_;
    int seen_ = 0;
    std::vector<float> samples_;
    bool done_ = false;
    float chosen_ = 1.0f;
};

}  // namespace platform
