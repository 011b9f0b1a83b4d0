/*
 * Passes each haptic request to a single active backend: the plugged-in device, or the built-in
 * recorder while there is none. Both sit in one static state, so events recorded earlier survive
 * while a device is plugged in and are there again once it is removed.
 */
#include "platform/services/Haptics.h"

#include "platform/core/Scene.h"

namespace platform {
namespace {

struct HapticsState {
    RecordingHaptics recorder;
    std::unique_ptr<HapticsBackend> device;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

long long CurrentFrame() { return Scene::HasCurrent() ? Scene::Current().time().frameCount : 0; }

HapticsBackend& Backend() {
    HapticsState& s = State();
    return s.device ? *s.device : static_cast<HapticsBackend&>(s.recorder);
}

}  // namespace

void RecordingHaptics::Record(HapticEvent e) {
    // Dropping the oldest event first keeps the list in time order and never above capacity.
    if (events_.size() == capacity) events_.erase(events_.begin());
    events_.push_back(e);
}

void RecordingHaptics::Play(HapticType type, bool) { Record({false, type, CurrentFrame()}); }
void RecordingHaptics::Vibrate() { Record({true, HapticType::LightImpact, CurrentFrame()}); }

void Haptics::Play(HapticType type, bool fallbackToVibrate) { Backend().Play(type, fallbackToVibrate); }
void Haptics::Vibrate() { Backend().Vibrate(); }
void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) { State().device = std::move(backend); }
// Null while a device is plugged in, so callers must check it.
RecordingHaptics* Haptics::recorder() { return State().device ? nullptr : &State().recorder; }

}  // namespace platform
