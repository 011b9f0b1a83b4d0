#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace platform {
namespace {
std::atomic<uint64_t> nextVoice{1};
float Master() { return std::clamp(AudioListener::volume, 0.0f, 1.0f); }
}  // namespace

AudioSource::AudioSource() : voice_(nextVoice++) {}

double AudioSource::Now() const { return gameObject() ? scene().time().unscaledTime : 0.0; }

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (playing_) Audio::backend().SetVolume(voice_, EffectiveVolume() * Master());
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0.0f) pitch = 0.01f;
    if (playing_) {
        // Keep the clip time where it is while the speed changes.
        double now = Now();
        double clipTime = (now - startedAt_) * pitch_;
        startedAt_ = now - clipTime / pitch;
        Audio::backend().SetPitch(voice_, pitch);
    }
    pitch_ = pitch;
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    playing_ = true;
    playingLoop_ = loop;
    playingLength_ = clip->length();
    startedAt_ = Now();
    Audio::backend().Play(voice_, gameObject()->name, clip, EffectiveVolume() * Master(), pitch_, loop);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    float v = EffectiveVolume() * std::clamp(std::isfinite(volumeScale) ? volumeScale : 0.0f, 0.0f, 1.0f) * Master();
    Audio::backend().PlayOneShot(voice_, gameObject()->name, oneShot, v);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    Audio::backend().Stop(voice_);
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (playingLoop_) return true;
    return (Now() - startedAt_) * pitch_ < playingLength_;
}

float AudioSource::time() const {
    if (!isPlaying() || playingLength_ <= 0.0f) return 0.0f;
    double t = (Now() - startedAt_) * pitch_;
    if (playingLoop_) t = std::fmod(t, static_cast<double>(playingLength_));
    return static_cast<float>(t);
}

void AudioSource::Start() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace platform
