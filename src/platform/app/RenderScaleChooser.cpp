#include "platform/app/RenderScaleChooser.h"

#include <algorithm>
#include <cmath>

namespace platform {

RenderScaleChooser::RenderScaleChooser(float budgetMs, int warmupFrames, int sampleFrames)
    : budgetMs_(budgetMs), warmupFrames_(warmupFrames), sampleFrames_(std::max(sampleFrames, 1)) {
    samples_.reserve(static_cast<size_t>(sampleFrames_));
}

float RenderScaleChooser::FloorFor(int screenHeight) {
    if (screenHeight <= 0) return kMaxScale;
    return std::clamp(kMinDrawnHeight / static_cast<float>(screenHeight), kMinScale, kMaxScale);
}

float RenderScaleChooser::Choose(float medianMs, float current, float budgetMs, float floor) {
    floor = std::clamp(floor, kMinScale, kMaxScale);
    current = std::clamp(current, floor, kMaxScale);
    // A little over the budget is noise, not a slow device.
    if (!(medianMs > budgetMs * 1.1f) || budgetMs <= 0.0f) return current;
    // The cost that scales goes with the drawn area, the square of the scale.
    float wanted = current * std::sqrt(budgetMs / medianMs);
    wanted = std::floor(wanted * 20.0f + 1e-4f) / 20.0f;
    return std::clamp(wanted, floor, kMaxScale);
}

bool RenderScaleChooser::Feed(float frameMs, float current, int screenHeight) {
    if (done_) return true;
    if (seen_++ < warmupFrames_) return false;
    samples_.push_back(frameMs);
    if (static_cast<int>(samples_.size()) < sampleFrames_) return false;
    std::nth_element(samples_.begin(), samples_.begin() + static_cast<long>(samples_.size() / 2), samples_.end());
    chosen_ = Choose(samples_[samples_.size() / 2], current, budgetMs_, FloorFor(screenHeight));
    done_ = true;
    return true;
}

}  // namespace platform
