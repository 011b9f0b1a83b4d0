#pragma once
// The render bench: measures race frames at the window's size and, when asked, at a phone's
// 1080x1920 too. It switches between the sizes every few frames, so every size sees the same
// stretch of the race (whose cost changes from second to second); when the render scale is
// chosen automatically, each size first chooses its own the same way. At the end it prints one
// {"event":"render_bench",...} line per size on stdout.
#include <cstddef>
#include <vector>

#include "platform/app/RenderScaleChooser.h"

namespace platform {

namespace render {
struct RenderStats;
}

class RenderBench {
public:
    static constexpr int kPhoneWidth = 1080, kPhoneHeight = 1920;
    // Frames drawn at one size before the next takes over; the first few after a switch (a new
    // window size and scene target being made) do not count.
    static constexpr int kBlockFrames = 30;
    static constexpr int kSettleFrames = 5;

    struct Size {
        int width = 0, height = 0;
        float scale = 1.0f;
        bool choosing = false;
        RenderScaleChooser chooser;
        std::vector<double> frameMs, sceneMs, renderCpuMs;
        long long drawCalls = 0, triangles = 0;
        int samples = 0;  // the scene's samples per pixel
    };

    // `frames` measured frames per size, from `scale` or (with `chooseScale`) from the scale
    // each size chooses.
    RenderBench(int frames, int width, int height, bool phoneSize, float scale, bool chooseScale);

    // The size and scale to draw the coming frame at.
    const Size& current() const { return sizes_[current_]; }
    // One frame at current(), `frameMs` in all (game step, drawing, GL finished), `sceneMs` of
    // it the game step, drawn at `scaleDrawn`. False once every size has its frames.
    bool Record(double frameMs, double sceneMs, const render::RenderStats& stats, bool sceneDrawn, float scaleDrawn);
    // The render_bench lines; false when no frame was measured.
    bool Print() const;

    const std::vector<Size>& sizes() const { return sizes_; }

private:
    bool AnyChoosing() const;
    bool Wanted(const Size& s) const;

    std::vector<Size> sizes_;
    int frames_;
    size_t current_ = 0;
    int blockFrame_ = 0;
    bool switched_ = false;  // the current block follows a switch of size
};

}  // namespace platform
