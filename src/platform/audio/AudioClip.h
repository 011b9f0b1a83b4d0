#pragma once
// A sound in memory: interleaved float PCM in [-1, 1]. Clips are synthesized at start-up
// (AudioSynth) and shared by the sources that play them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, frames x channels

    uint64_t id() const { return id_; }  // unique per clip, for backends' caches
    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0.0f; }
    // 16-bit PCM for devices that want it (clipped).
    std::vector<int16_t> ToInt16() const;

private:
    uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace platform
