#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/Limiter.h"

using namespace platform;

namespace {

constexpr int kRate = 44100;

std::vector<float> Sine(float seconds, float hz, float amp) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate) * 2);
    for (size_t f = 0; f < out.size() / 2; ++f) {
        float v = amp * std::sin(2 * 3.14159265f * hz * static_cast<float>(f) / kRate);
        out[2 * f] = v;
        out[2 * f + 1] = -v;
    }
    return out;
}

TEST(Limiter, QuietSoundPassesUntouchedOnlyLate) {
    std::vector<float> in = Sine(0.1f, 440, 0.5f), out = in;
    Limiter limiter(kRate, 2);
    limiter.Process(out.data(), static_cast<int>(out.size() / 2));
    const size_t lag = static_cast<size_t>(limiter.latency()) * 2;
    for (size_t i = lag; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], in[i - lag]) << i;
}

TEST(Limiter, ALoudBurstNeverPassesTheCeilingAndTheGainGlides) {
    // Quiet, then a sudden burst at four times full scale, then quiet again.
    std::vector<float> signal = Sine(0.05f, 220, 0.3f), burst = Sine(0.2f, 220, 4.0f), after = Sine(1.0f, 220, 0.3f);
    signal.insert(signal.end(), burst.begin(), burst.end());
    signal.insert(signal.end(), after.begin(), after.end());
    Limiter limiter(kRate, 2);
    float peak = 0, lastGain = 1, largestGainStep = 0;
    // Fed in uneven blocks, as a device asks for them.
    for (size_t at = 0; at < signal.size();) {
        int frames = std::min<int>(static_cast<int>((signal.size() - at) / 2), 333);
        limiter.Process(signal.data() + at, frames);
        for (int i = 0; i < frames * 2; ++i) peak = std::max(peak, std::abs(signal[at + i]));
        largestGainStep = std::max(largestGainStep, std::abs(limiter.gain() - lastGain));
        lastGain = limiter.gain();
        at += static_cast<size_t>(frames) * 2;
    }
    EXPECT_LE(peak, limiter.ceiling());
    EXPECT_GT(peak, 0.85f * limiter.ceiling()) << "the burst is held down, not silenced";
    // The gain falls to a quarter over the look-ahead, never in one jump between two blocks.
    EXPECT_LT(largestGainStep, 0.8f);
    EXPECT_GT(limiter.gain(), 0.99f) << "back to full once the burst is over";
}

}  // namespace
