/*
 * Records frame times into storage reserved once, then boils them down to summary figures on
 * request. Summarize sorts a copy, so the recorded frames keep their time order and adding can go
 * on afterwards.
 */
#include "platform/core/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The nearest-rank percentile of sorted times.
float Percentile(const std::vector<float>& sorted, double share) {
    // Ranks count from 1: for 10 times and a share of 0.95, ceil(9.5) gives rank 10, index 9. The
    // list must not be empty, or the clamp's bounds cross.
    size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

FrameTimes::FrameTimes() {
    frames_.reserve(kCapacity);
    sorted_.reserve(kCapacity);
}

void FrameTimes::Clear() {
    frames_.clear();
}

void FrameTimes::Add(double at, float ms) {
    if (frames_.size() < kCapacity) frames_.push_back({at, ms});
}

FrameTimes::Summary FrameTimes::Summarize() const {
    Summary s;
    if (frames_.empty()) return s;
    sorted_.clear();
    for (const Frame& f : frames_) sorted_.push_back(f.ms);
    std::sort(sorted_.begin(), sorted_.end());
    s.frames = sorted_.size();
    // An even count takes the upper middle value: of 4 times, index 2.
    s.medianMs = sorted_[sorted_.size() / 2];
    s.p95Ms = Percentile(sorted_, 0.95);
    s.p99Ms = Percentile(sorted_, 0.99);
    s.longestMs = sorted_.back();
    const float limit = 2.0f * s.medianMs;
    for (const Frame& f : frames_)
        if (f.ms > limit) {
            ++s.overTwiceMedian;
            s.longest.push_back(f);
        }
    std::sort(s.longest.begin(), s.longest.end(), [](const Frame& a, const Frame& b) { return a.ms > b.ms; });
    if (s.longest.size() > kLongestKept) s.longest.resize(kLongestKept);
    return s;
}

}  // namespace platform
