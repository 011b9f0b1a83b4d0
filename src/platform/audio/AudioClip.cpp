/*
 * Makes a clip's samples, or a streamed clip's opener, at most once and publishes the result to
 * other threads through ready_. Until that flag is set, pcm_ and openStream_ belong to the thread
 * making them; afterwards they do not change and are read without a lock.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
std::atomic<uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name_, int sampleRate_, int channels_, std::vector<float> samples)
    : name(std::move(name_)), sampleRate(sampleRate_), channels(std::max(channels_, 1)), id_(nextClipId++) {
    // The divisor is the member, already raised to at least 1. An incomplete last frame is
    // dropped: 7 stereo samples make 3 frames.
    frames_ = static_cast<int64_t>(samples.size()) / channels;
    Store(samples);
}

AudioClip::AudioClip(std::string name_, int sampleRate_, int channels_, int64_t frames, Generator generator)
    : name(std::move(name_)), sampleRate(sampleRate_), channels(std::max(channels_, 1)), frames_(std::max<int64_t>(frames, 0)),
      generator_(std::move(generator)), id_(nextClipId++) {}

AudioClip::AudioClip(std::string name_, int sampleRate_, int channels_, int64_t frames, StreamPreparer prepare)
    : name(std::move(name_)), sampleRate(sampleRate_), channels(std::max(channels_, 1)), frames_(std::max<int64_t>(frames, 0)),
      prepare_(std::move(prepare)), streamed_(true), id_(nextClipId++) {}

std::unique_ptr<AudioStream> AudioClip::OpenStream() const {
    if (!streamed_ || !ready() || !openStream_) return nullptr;
    return openStream_();
}

void AudioClip::Store(const std::vector<float>& samples) {
    pcm_.resize(static_cast<size_t>(frames_ * channels));
    // A generator can resize the vector it is given, so only what both hold is copied; missing
    // samples stay 0, which is silence.
    size_t n = std::min(pcm_.size(), samples.size());
    for (size_t i = 0; i < n; ++i) pcm_[i] = ToPcm16(samples[i]);
    // Release pairs with the acquire in ready(): a thread that sees true also sees the finished
    // samples.
    ready_.store(true, std::memory_order_release);
}

void AudioClip::EnsureReady() {
    if (ready()) return;
    std::lock_guard<std::mutex> lock(making_);
    // Another thread may have finished the clip while this one waited for the lock.
    if (ready()) return;
    if (streamed_) {
        if (prepare_) openStream_ = prepare_();
        prepare_ = nullptr;
        ready_.store(true, std::memory_order_release);
        return;
    }
    std::vector<float> samples(static_cast<size_t>(frames_ * channels), 0.0f);
    if (generator_) generator_(samples);
    generator_ = nullptr;  // what it captured is not needed any more
    Store(samples);
}

}  // namespace platform
