#pragma once
// The backend that really mixes: voices go to an AudioMixer, and whoever owns the output
// (the SDL device, or a capture file) pulls frames from mixer().
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace platform {

class MixerAudioBackend : public AudioBackend {
public:
    MixerAudioBackend(int sampleRate, int channels);

    void Play(uint64_t voice, std::string_view source, const AudioClipPtr& clip, float volume, float pan, float pitch,
              bool loop) override;
    void Stop(uint64_t voice) override;
    void SetLevel(uint64_t voice, float volume, float pan) override;
    void SetPitch(uint64_t voice, float pitch) override;
    void SetLoop(uint64_t voice, bool loop) override;
    void PlayOneShot(uint64_t voice, std::string_view source, const AudioClipPtr& clip, float volume, float pan) override;
    void SetPaused(bool paused) override;

    AudioMixer& mixer() { return *mixer_; }

private:
    std::unique_ptr<AudioMixer> mixer_;
};

}  // namespace platform
