#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace platform {

Limiter::Limiter(int sampleRate, int channels, float ceiling, float lookaheadSeconds, float releaseSeconds)
    : channels_(std::max(channels, 1)),
      window_(std::max(2, static_cast<int>(std::lround(lookaheadSeconds * sampleRate)) + 1)),
      ceiling_(ceiling),
      release_(1.0f - std::exp(-1.0f / std::max(releaseSeconds * sampleRate, 1.0f))),
      delay_(static_cast<size_t>((window_ - 1) * channels_), 0.0f),
      minGain_(static_cast<size_t>(window_), 1.0f),
      minAt_(static_cast<size_t>(window_), 0),
      box_(static_cast<size_t>(window_), 1.0f),
      boxSum_(window_) {}

// Why it never passes the ceiling: the gain for frame t is the mean of the held gains of the
// last `window_` frames, each at most the smallest need over its own window, and every one of
// those windows contains the frame that comes out now (window_ - 1 frames late).
void Limiter::Process(float* samples, int frames) {
    const int delayFrames = window_ - 1;
    for (int f = 0; f < frames; ++f, ++frame_) {
        float* frame = samples + static_cast<size_t>(f) * channels_;
        float peak = 0.0f;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::abs(frame[c]));
        float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;

        // Keep the window's minimum: drop candidates that left the window, and those that can
        // never be the smallest again.
        while (minCount_ > 0 && minAt_[static_cast<size_t>(minHead_)] <= frame_ - window_) {
            minHead_ = (minHead_ + 1) % window_;
            --minCount_;
        }
        while (minCount_ > 0) {
            int back = (minHead_ + minCount_ - 1) % window_;
            if (minGain_[static_cast<size_t>(back)] < need) break;
            --minCount_;
        }
        int slot = (minHead_ + minCount_) % window_;
        minGain_[static_cast<size_t>(slot)] = need;
        minAt_[static_cast<size_t>(slot)] = frame_;
        ++minCount_;
        float windowMin = minGain_[static_cast<size_t>(minHead_)];

        held_ = std::min(windowMin, held_ + (1.0f - held_) * release_);
        boxSum_ += held_ - box_[static_cast<size_t>(boxPos_)];
        box_[static_cast<size_t>(boxPos_)] = held_;
        boxPos_ = (boxPos_ + 1) % window_;
        float gain = static_cast<float>(boxSum_ / window_);
        if ((frame_ & 0xFFFF) == 0) {  // now and then, sum afresh so rounding cannot build up
            boxSum_ = 0;
            for (float g : box_) boxSum_ += g;
        }
        lastGain_ = gain;

        float* delayed = delay_.data() + static_cast<size_t>(delayPos_) * channels_;
        for (int c = 0; c < channels_; ++c) {
            float out = delayed[c] * gain;
            delayed[c] = frame[c];
            // Only rounding can reach past the ceiling here.
            frame[c] = std::clamp(out, -ceiling_, ceiling_);
        }
        delayPos_ = (delayPos_ + 1) % delayFrames;
    }
}

}  // namespace platform
