#pragma once
// A stretch of frame times (a race, from GO to the finish) kept without allocating on the frame,
// and the figures a hitch hunt reads from it: the median, the 95th and 99th percentiles, the
// longest frames and how many ran over twice the median. The game's report fills one per race.
#include <cstddef>
#include <vector>

namespace platform {

class FrameTimes {
public:
    // Frames kept at most: ten minutes at 60 fps, far past any race (later ones are left out).
    static constexpr size_t kCapacity = 36000;
    static constexpr size_t kLongestKept = 5;

    struct Frame {
        double at = 0.0;  // seconds since the stretch began
        float ms = 0.0f;
    };
    struct Summary {
        size_t frames = 0;
        float medianMs = 0.0f, p95Ms = 0.0f, p99Ms = 0.0f, longestMs = 0.0f;
        size_t overTwiceMedian = 0;
        std::vector<Frame> longest;  // the longest frames over twice the median, longest first
    };

    FrameTimes();

    void Clear();
    void Add(double at, float ms);
    size_t size() const { return frames_.size(); }
    // Sorts a copy: meant for the end of the stretch, not for every frame.
    Summary Summarize() const;

private:
    std::vector<Frame> frames_;
    mutable std::vector<float> sorted_;
};

}  // namespace platform
