/*
 * Forwards each playback command to the one AudioMixer it owns, so levels, pitch and pausing are
 * worked out there and whoever pulls frames reads the same mixer.
 */
#include "platform/audio/MixerAudioBackend.h"

namespace platform {

MixerAudioBackend::MixerAudioBackend(int sampleRate, int channels)
    : mixer_(std::make_unique<AudioMixer>(sampleRate, channels)) {}

// The source name goes unused: the mixer is handed the clip itself.
void MixerAudioBackend::Play(uint64_t voice, std::string_view, const AudioClipPtr& clip, float volume, float pan,
                             float pitch, bool loop) {
    mixer_->Play(voice, clip, volume, pan, pitch, loop);
}

void MixerAudioBackend::Stop(uint64_t voice) { mixer_->Stop(voice); }
void MixerAudioBackend::SetLevel(uint64_t voice, float volume, float pan) { mixer_->SetLevel(voice, volume, pan); }
void MixerAudioBackend::SetPitch(uint64_t voice, float pitch) { mixer_->SetPitch(voice, pitch); }
void MixerAudioBackend::SetLoop(uint64_t voice, bool loop) { mixer_->SetLoop(voice, loop); }

void MixerAudioBackend::PlayOneShot(uint64_t, std::string_view, const AudioClipPtr& clip, float volume, float pan) {
    // The mixer gets 0 in place of the caller's voice number, so it never learns which number this
    // sound was asked for under.
    mixer_->Play(0, clip, volume, pan, 1.0f, false);
}

void MixerAudioBackend::SetPaused(bool paused) { mixer_->SetPaused(paused); }

}  // namespace platform
