#pragma once
// A look-ahead peak limiter for the mixed output: the signal is delayed by the look-ahead, and
// the gain starts to fall that much before a peak arrives, so the output never passes the
// ceiling and the gain never jumps (it glides down over the look-ahead and back up over the
// release). Stereo channels share one gain, so the image does not shift. No allocation after
// construction.
#include <cstdint>
#include <vector>

namespace platform {

class Limiter {
public:
    Limiter(int sampleRate, int channels, float ceiling = 0.89f, float lookaheadSeconds = 0.005f,
            float releaseSeconds = 0.15f);

    // In place, interleaved frames. The output lags the input by lookahead frames.
    void Process(float* samples, int frames);
    float ceiling() const { return ceiling_; }
    int latency() const { return window_ - 1; }
    // The gain applied to the last frame (1 when nothing is being limited).
    float gain() const { return lastGain_; }

private:
    int channels_;
    int window_;  // look-ahead frames + 1
    float ceiling_;
    float release_;
    // The delay line of frames still to come out.
    std::vector<float> delay_;
    int delayPos_ = 0;
    // The smallest gain needed over the window: a ring of candidates with rising gains.
    std::vector<float> minGain_;
    std::vector<int64_t> minAt_;
    int minHead_ = 0, minCount_ = 0;
    // The held gain, averaged over the window so it moves smoothly.
    std::vector<float> box_;
    int boxPos_ = 0;
    double boxSum_ = 0;
    float held_ = 1.0f;
    float lastGain_ = 1.0f;
    int64_t frame_ = 0;
};

}  // namespace platform
