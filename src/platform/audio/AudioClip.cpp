#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
std::atomic<uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name_, int sampleRate_, int channels_, std::vector<float> samples)
    : name(std::move(name_)), sampleRate(sampleRate_), channels(std::max(channels_, 1)), id_(nextClipId++) {
    frames_ = static_cast<int64_t>(samples.size()) / channels;
    Store(samples);
}

AudioClip::AudioClip(std::string name_, int sampleRate_, int channels_, int64_t frames, Generator generator)
    : name(std::move(name_)), sampleRate(sampleRate_), channels(std::max(channels_, 1)), frames_(std::max<int64_t>(frames, 0)),
      generator_(std::move(generator)), id_(nextClipId++) {}

void AudioClip::Store(const std::vector<float>& samples) {
    pcm_.resize(static_cast<size_t>(frames_ * channels));
    size_t n = std::min(pcm_.size(), samples.size());
    for (size_t i = 0; i < n; ++i) {
        float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        pcm_[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    ready_.store(true, std::memory_order_release);
}

void AudioClip::EnsureReady() {
    if (ready()) return;
    std::lock_guard<std::mutex> lock(making_);
    if (ready()) return;
    std::vector<float> samples(static_cast<size_t>(frames_ * channels), 0.0f);
    if (generator_) generator_(samples);
    generator_ = nullptr;  // what it captured is not needed any more
    Store(samples);
}

}  // namespace platform
