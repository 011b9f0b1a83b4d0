#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace platform {
namespace {
// How far to a side a sound may go: never wholly out of one ear.
constexpr float kPanWidth = 0.75f;
// Closer than this, a sound is too near to have a side.
constexpr float kPanNear = 2.0f;
}  // namespace

float AudioListener::volume = 1.0f;

std::vector<AudioListener*>& AudioListener::Live() {
    static std::vector<AudioListener*> live;
    return live;
}

AudioListener* AudioListener::Current() { return Live().empty() ? nullptr : Live().back(); }

void AudioListener::OnEnable() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    live.push_back(this);
}

void AudioListener::OnDisable() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void AudioListener::OnDestroy() { OnDisable(); }

float AudioListener::Rolloff(float distance, float minDistance, float maxDistance) {
    minDistance = std::max(minDistance, 0.01f);
    if (!(distance > minDistance)) return 1.0f;
    if (distance >= maxDistance) return 0.0f;
    // Inverse distance, as sound falls off in the open, eased to nothing at the far end.
    float u = (distance - minDistance) / (maxDistance - minDistance);
    return minDistance / distance * (1.0f - u * u);
}

AudioListener::Heard AudioListener::Hear(const Vector3& position, float minDistance, float maxDistance) {
    AudioListener* listener = Current();
    if (!listener) return {};
    const Transform& ear = listener->transform();
    Vector3 toSound = position - ear.Position();
    float distance = toSound.magnitude();
    Heard heard;
    heard.gain = Rolloff(distance, minDistance, maxDistance);
    if (distance > 1e-4f) {
        float side = Vector3::Dot(toSound / distance, ear.Right());
        heard.pan = std::clamp(side, -1.0f, 1.0f) * kPanWidth * std::min(1.0f, distance / kPanNear);
    }
    return heard;
}

}  // namespace platform
