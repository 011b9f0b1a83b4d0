#include "platform/app/RenderScaleChooser.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

float SnapDown(float scale) { return std::floor(scale * 20.0f + 1e-4f) / 20.0f; }

}  // namespace

RenderScaleChooser::RenderScaleChooser(float budgetMs, int warmupFrames, int sampleFrames)
    : budgetMs_(budgetMs), sampleFrames_(std::max(sampleFrames, 1)), skip_(std::max(warmupFrames, 0)) {
    highSamples_.reserve(static_cast<size_t>(sampleFrames_));
    lowSamples_.reserve(static_cast<size_t>(sampleFrames_));
    window_.reserve(kWatchFrames);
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
    float wanted = SnapDown(current * std::sqrt(budgetMs / medianMs));
    return std::clamp(wanted, floor, kMaxScale);
}

float RenderScaleChooser::Refine(float high, float highMs, float low, float lowMs, float budgetMs, float floor) {
    floor = std::clamp(floor, kMinScale, kMaxScale);
    high = std::clamp(high, floor, kMaxScale);
    if (!(high > low) || budgetMs <= 0.0f) return high;
    // frame = fixed + perArea * scale²: two medians give both parts.
    float perArea = (highMs - lowMs) / (high * high - low * low);
    if (!(perArea > 0.0f)) return high;  // the lower scale bought nothing
    float fixed = std::max(0.0f, highMs - perArea * high * high);
    if (fixed < budgetMs) return std::clamp(SnapDown(std::sqrt((budgetMs - fixed) / perArea)), floor, high);
    // No scale fits: the floor gives the fastest frame there is, unless that is hardly faster.
    float atFloor = fixed + perArea * floor * floor;
    return atFloor <= highMs * (1.0f - kWorthwhileGain) ? floor : high;
}

float RenderScaleChooser::Median(std::vector<float>& samples) {
    auto middle = samples.begin() + static_cast<long>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

float RenderScaleChooser::Percentile80(std::vector<float>& samples) {
    auto at = samples.begin() + static_cast<long>(samples.size() * 4 / 5);
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

float RenderScaleChooser::Rewatched(float p80Ms, float floor, double now) {
    const float current = std::clamp(scale_, floor, kMaxScale);
    if (p80Ms > budgetMs_ * kLongShare) {
        // At least a step down, more when far over (as if the whole frame went with the area). A
        // paced frame that missed the display's interval ended somewhere in the interval before:
        // take the middle of it.
        float overMs = displayPaced_ ? p80Ms - 0.5f * budgetMs_ : p80Ms;
        float lower = std::clamp(std::min(Choose(overMs, current, budgetMs_, floor), SnapDown(current - kStep + 1e-3f)), floor, kMaxScale);
        // A try that failed goes straight back to the scale that held.
        if (triedFrom_ > 0.0f) lower = std::max(lower, std::min(triedFrom_, current));
        if (lower < current) {
            // Failing again soon after the last wait ended: wait longer this time.
            bool again = blockedUntil_ > 0.0 && now < blockedUntil_ + blockSeconds_;
            blockSeconds_ = again ? std::min(blockSeconds_ * 2.0, kLongestBlockSeconds) : kFirstBlockSeconds;
            blockedScale_ = current;
            blockedUntil_ = now + blockSeconds_;
        }
        return lower;
    }
    if (current >= kMaxScale) return current;
    // As far up as the frame would still fit if all of it went with the area; paced frames say
    // only that the frame fits, so there a step up is the try.
    float wanted = SnapDown(current * std::sqrt(budgetMs_ / std::max(p80Ms, 1.0f)));
    float stepUp = SnapDown(current + kStep + 1e-3f);
    if (displayPaced_ && p80Ms <= budgetMs_ * kPacedRoomShare) wanted = std::max(wanted, stepUp);
    if (wanted < stepUp) return current;
    float higher = std::min(wanted, kMaxScale);
    if (now < blockedUntil_ && higher >= blockedScale_) higher = SnapDown(blockedScale_ - kStep + 1e-3f);
    return std::max(higher, current);
}

bool RenderScaleChooser::Watch(float frameMs, float current, int screenHeight, double now) {
    if (!done_) return false;
    if (lastChange_ < 0.0) lastChange_ = now;
    if (std::fabs(current - scale_) > 1e-3f) return false;  // a frame from before the change
    if (watchSettle_ > 0) {
        --watchSettle_;
        return false;
    }
    window_.push_back(frameMs);
    if (window_.size() < static_cast<size_t>(kWatchFrames)) return false;
    float p80 = Percentile80(window_);
    window_.clear();
    if (now - lastChange_ < kSecondsBetweenChanges) return false;
    float next = Rewatched(p80, FloorFor(screenHeight), now);
    triedFrom_ = next > scale_ ? scale_ : 0.0f;
    if (std::fabs(next - scale_) < 1e-3f) return false;
    scale_ = next;
    lastChange_ = now;
    watchSettle_ = kSettleFrames;
    return true;
}

void RenderScaleChooser::Conclude(int screenHeight) {
    if (done_) return;
    const float floor = FloorFor(screenHeight);
    const size_t enough = static_cast<size_t>(kMinConcluded);
    if (trying_) {
        scale_ = highSamples_.size() >= enough && lowSamples_.size() >= enough
                     ? Refine(firstScale_, Median(highSamples_), trial_, Median(lowSamples_), budgetMs_, floor)
                     : trial_;
    } else if (highSamples_.size() >= enough) {
        scale_ = Choose(Median(highSamples_), firstScale_, budgetMs_, floor);
    }
    done_ = true;
}

bool RenderScaleChooser::Feed(float frameMs, float current, int screenHeight) {
    if (done_) return true;
    if (!trying_) scale_ = current;  // the first look measures the scale being drawn
    if (skip_ > 0) {
        --skip_;
        return false;
    }
    float floor = FloorFor(screenHeight);
    const size_t wanted = static_cast<size_t>(sampleFrames_);
    if (!trying_) {
        if (highSamples_.empty()) firstScale_ = current;
        highSamples_.push_back(frameMs);
        if (highSamples_.size() < wanted) return false;
        trial_ = Choose(Median(highSamples_), firstScale_, budgetMs_, floor);
        scale_ = trial_;
        // Fits already, or nothing lower to try.
        if (trial_ >= std::clamp(firstScale_, floor, kMaxScale)) {
            done_ = true;
            return true;
        }
        trying_ = true;
        highSamples_.clear();
        skip_ = kSettleFrames;
        turnLeft_ = kTurnFrames;
        return false;
    }
    // The second look takes turns between the first scale and the trial, so both medians come
    // from the same stretch of the game, whose cost changes from second to second.
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    std::vector<float>* bucket = near(current, trial_) ? &lowSamples_ : near(current, firstScale_) ? &highSamples_ : nullptr;
    if (bucket && bucket->size() < wanted) bucket->push_back(frameMs);
    if (highSamples_.size() >= wanted && lowSamples_.size() >= wanted) {
        scale_ = Refine(firstScale_, Median(highSamples_), trial_, Median(lowSamples_), budgetMs_, floor);
        done_ = true;
        return true;
    }
    std::vector<float>& asked = near(scale_, trial_) ? lowSamples_ : highSamples_;
    if (--turnLeft_ <= 0 || asked.size() >= wanted) {
        float other = near(scale_, trial_) ? firstScale_ : trial_;
        std::vector<float>& otherSamples = near(scale_, trial_) ? highSamples_ : lowSamples_;
        if (otherSamples.size() < wanted) {
            scale_ = other;
            skip_ = kTurnSettleFrames;
        }
        turnLeft_ = kTurnFrames;
    }
    return false;
}

}  // namespace platform
