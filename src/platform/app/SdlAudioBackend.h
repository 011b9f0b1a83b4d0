#pragma once
// Sound through SDL2_mixer: the device is opened by SDL2_mixer, and the game's own mixer
// (AudioMixer: float mixing, headroom, limiter, fades) fills the stream through the mixer's
// music hook. SDL2_mixer's channels are not used: they sum in 16 bits with clipping and step
// their fades once per buffer. Open() falls back to SDL's dummy driver when no sound device
// opens, and gives nullptr when even that fails (the caller then keeps the silent backend).
#include <memory>

#include "platform/audio/MixerAudioBackend.h"

namespace platform {

class SdlAudioBackend : public MixerAudioBackend {
public:
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;
    bool usingDummyDriver() const { return dummy_; }

private:
    SdlAudioBackend(int sampleRate, int channels, bool dummy);
    static void Fill(void* self, unsigned char* stream, int bytes);

    bool dummy_;
};

}  // namespace platform
