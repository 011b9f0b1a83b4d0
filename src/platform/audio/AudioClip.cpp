#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {
namespace {
std::atomic<uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name_, int sampleRate_, int channels_, std::vector<float> samples_)
    : name(std::move(name_)), sampleRate(sampleRate_), channels(channels_), samples(std::move(samples_)),
      id_(nextClipId++) {}

std::vector<int16_t> AudioClip::ToInt16() const {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float s = std::clamp(samples[i], -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    return out;
}

}  // namespace platform
