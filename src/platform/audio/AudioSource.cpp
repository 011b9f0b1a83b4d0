/*
 * Turns a source's settings into commands for the audio backend and works out from the scene
 * clock, not from the backend, where the clip stands. Play records the start time, length and loop
 * flag; isPlaying and time derive the position from them as elapsed time times pitch. The level
 * combines volume, scale, master volume and, for a spatial source, what the listener hears.
 * LateUpdate compares it with the last level sent and passes on larger changes.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace platform {
namespace {
// Counting starts at 1, and the atomic increment gives sources built on different threads
// different ids.
std::atomic<uint64_t> nextVoice{1};
float Master() { return std::clamp(AudioListener::volume, 0.0f, 1.0f); }
// Changes of level smaller than this are not worth sending while a sound follows its source.
constexpr float kLevelEpsilon = 0.002f;
}  // namespace

AudioSource::AudioSource() : voice_(nextVoice++) {}

double AudioSource::Now() const { return gameObject() ? scene().time().unscaledTime : 0.0; }

AudioListener::Heard AudioSource::Level(float scale) const {
    AudioListener::Heard heard;
    if (spatial && gameObject()) heard = AudioListener::Hear(transform().Position(), minDistance, maxDistance);
    heard.gain *= EffectiveVolume() * scale * Master();
    return heard;
}

void AudioSource::SendLevel() {
    sent_ = Level(1.0f);
    Audio::backend().SetLevel(voice_, sent_.gain, sent_.pan);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (playing_) SendLevel();
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0.0f) pitch = 0.01f;
    if (playing_) {
        // Keep the clip time where it is while the speed changes.
        double now = Now();
        // Worked out with the old pitch, so pitch_ is assigned last. Started at 10 s with pitch 1,
        // at 14 s the clip time is 4; for pitch 2 the start becomes 14 - 4 / 2 = 12, and (14 - 12)
        // * 2 is 4 again.
        double clipTime = (now - startedAt_) * pitch_;
        startedAt_ = now - clipTime / pitch;
        Audio::backend().SetPitch(voice_, pitch);
    }
    pitch_ = pitch;
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    playing_ = true;
    // Loop and length are copied so that changing the public fields later does not alter the
    // timing of the sound already playing.
    playingLoop_ = loop;
    playingLength_ = clip->length();
    startedAt_ = Now();
    sent_ = Level(1.0f);
    Audio::backend().Play(voice_, gameObject()->name, clip, sent_.gain, sent_.pan, pitch_, loop);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    AudioListener::Heard heard = Level(std::clamp(std::isfinite(volumeScale) ? volumeScale : 0.0f, 0.0f, 1.0f));
    Audio::backend().PlayOneShot(voice_, gameObject()->name, oneShot, heard.gain, heard.pan);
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

// A spatial sound that plays follows its source (and the listener) as they move.
void AudioSource::LateUpdate() {
    if (!spatial || !isPlaying()) return;
    AudioListener::Heard now = Level(1.0f);
    if (std::abs(now.gain - sent_.gain) > kLevelEpsilon || std::abs(now.pan - sent_.pan) > kLevelEpsilon) {
        sent_ = now;
        Audio::backend().SetLevel(voice_, sent_.gain, sent_.pan);
    }
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace platform
