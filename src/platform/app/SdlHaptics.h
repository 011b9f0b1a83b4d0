#pragma once
// Vibration through SDL's haptic devices (the Android vibrator, a rumble-capable pad): the
// first device with rumble is used; with none, pulses do nothing.
#include "platform/services/Haptics.h"

struct _SDL_Haptic;

namespace platform {

class SdlHaptics : public HapticsBackend {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    bool hasDevice() const { return device_ != nullptr; }

    void Play(HapticType type, bool fallbackToVibrate) override;
    void Vibrate() override;

private:
    void Rumble(float strength, unsigned milliseconds);
    _SDL_Haptic* device_ = nullptr;
};

}  // namespace platform
