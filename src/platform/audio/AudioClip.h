#pragma once
// A sound: interleaved 16-bit PCM, at the mixer's rate and in as many channels as the sound has
// (a mono sound stays mono). A clip may be made from samples at once, or from a generator that
// fills it later: its name and length are known from the start, its samples are made on first
// use (EnsureReady) or ahead of time on a worker (AudioClipWorker). A long sound may instead be
// streamed: it holds no samples, and each play reads a stream of its own that makes them as
// they are heard. Clips are shared by the sources that play them.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioStream.h"

namespace platform {

class AudioClip {
public:
    // Fills exactly frames x channels samples in [-1, 1] (values beyond are clipped).
    using Generator = std::function<void(std::vector<float>& samples)>;
    // Opens a stream at the sound's first frame (on the game's thread).
    using StreamSource = std::function<std::unique_ptr<AudioStream>()>;
    // Makes, once, what a streamed sound's streams share, and gives what opens them.
    using StreamPreparer = std::function<StreamSource()>;

    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    AudioClip(std::string name, int sampleRate, int channels, int64_t frames, Generator generator);
    // A streamed sound of `frames` frames.
    AudioClip(std::string name, int sampleRate, int channels, int64_t frames, StreamPreparer prepare);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string name;
    const int sampleRate;
    const int channels;

    uint64_t id() const { return id_; }  // unique per clip, for backends' caches
    int64_t frames() const { return frames_; }
    float length() const { return sampleRate > 0 ? static_cast<float>(frames_) / sampleRate : 0.0f; }

    // Makes the samples now unless they are made already (safe from any thread; a second
    // caller waits for the first).
    void EnsureReady();
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    bool streamed() const { return streamed_; }
    // A new stream from the first frame; nullptr unless the clip is streamed and ready.
    std::unique_ptr<AudioStream> OpenStream() const;
    // The samples, frames x channels; empty until ready, and always for a streamed clip.
    const std::vector<int16_t>& pcm() const { return pcm_; }
    // One sample as a float in [-1, 1]; the clip must be ready and not streamed.
    float Sample(int64_t frame, int channel) const {
        return pcm_[static_cast<size_t>(frame * channels + channel)] * (1.0f / 32767.0f);
    }

private:
    void Store(const std::vector<float>& samples);

    int64_t frames_ = 0;
    Generator generator_;
    StreamPreparer prepare_;
    StreamSource openStream_;
    bool streamed_ = false;
    std::vector<int16_t> pcm_;
    std::mutex making_;
    std::atomic<bool> ready_{false};
    uint64_t id_;
};

// A float sample in [-1, 1] as 16-bit PCM (beyond is clipped, and what is not a number is silence).
inline int16_t ToPcm16(float s) {
    s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    return static_cast<int16_t>(std::lround(s * 32767.0f));
}

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace platform
