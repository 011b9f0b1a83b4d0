/*
 * Turns haptic cues into plain rumble pulses on one device, which the constructor picks and the
 * object holds until it is destroyed. Play and Vibrate both end in Rumble, which does nothing
 * while device_ is null, so callers need not check for hardware first.
 */
#include "platform/app/SdlHaptics.h"

#include <string>

#include <SDL.h>

#include "platform/core/Log.h"

namespace platform {

SdlHaptics::SdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        // Opening is not enough: the device must also support rumble and accept its setup, or it
        // is closed again and the next index is tried.
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            device_ = h;
            Log::Info(std::string("vibration on ") + (SDL_HapticName(i) ? SDL_HapticName(i) : "a haptic device"));
            return;
        }
        SDL_HapticClose(h);
    }
}

SdlHaptics::~SdlHaptics() {
    // The device has to be closed while its subsystem is still running.
    if (device_) SDL_HapticClose(device_);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Rumble(float strength, unsigned milliseconds) {
    if (device_) SDL_HapticRumblePlay(device_, strength, milliseconds);
}

void SdlHaptics::Play(HapticType type, bool) {
    // A rumble motor has no patterns: each type is a pulse of its own strength and length.
    switch (type) {
        case HapticType::Success: Rumble(0.5f, 120); break;
        case HapticType::Failure: Rumble(0.8f, 250); break;
        case HapticType::LightImpact: Rumble(0.3f, 25); break;
        case HapticType::MediumImpact: Rumble(0.55f, 45); break;
        case HapticType::HeavyImpact: Rumble(0.9f, 70); break;
    }
}

void SdlHaptics::Vibrate() { Rumble(0.8f, 400); }

}  // namespace platform
