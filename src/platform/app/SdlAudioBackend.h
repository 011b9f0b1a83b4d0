#pragma once
// Sound through SDL2_mixer: one mixer channel per playing voice, one-shots on any free channel,
// clips converted to the device's format (and pitch) once and kept. Open() falls back to SDL's
// dummy driver when no sound device opens, and reports failure when even that fails (the
// caller then keeps the silent backend).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace platform {

class SdlAudioBackend : public AudioBackend {
public:
    ~SdlAudioBackend() override;
    // Opens the device; false (with a log line) when no output could be opened at all.
    bool Open();
    bool usingDummyDriver() const { return dummy_; }

    void Play(uint64_t voice, std::string_view source, const AudioClipPtr& clip, float volume, float pitch, bool loop) override;
    void Stop(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;
    void SetPitch(uint64_t voice, float pitch) override;
    void SetLoop(uint64_t voice, bool loop) override;
    void PlayOneShot(uint64_t voice, std::string_view source, const AudioClipPtr& clip, float volume) override;

private:
    struct Chunk {
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        AudioClipPtr clip;
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
    bool Owns(const Voice& v) const;
    int VolumeOf(float volume) const;

    bool open_ = false;
    bool dummy_ = false;
    int frequency_ = 44100;
    int channels_ = 2;
    std::unordered_map<uint64_t, Chunk> chunks_;
    std::unordered_map<uint64_t, Voice> voices_;
    std::vector<uint64_t> channelOwner_;
};

}  // namespace platform
