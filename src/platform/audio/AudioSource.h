#pragma once
// Plays clips from a scene object. Playback time runs in unscaled time (sound goes on while the
// game is paused at time scale 0, as on the device), so isPlaying() is right headless too: a
// clip that does not loop stops playing once its length (divided by pitch) has passed.
// isPlaying() is about Play() only; one-shots are fire-and-forget.
// A spatial source is heard from the AudioListener: quieter with distance, placed by side. Its
// playing sound follows it; a one-shot keeps the place it started at.
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSource : public Component {
public:
    AudioSource();

    AudioClipPtr clip;
    bool loop = false;  // taken when Play() starts
    bool playOnAwake = false;
    bool mute = false;
    bool spatial = false;
    float minDistance = 15.0f;  // heard at full level up to here (metres)
    float maxDistance = 80.0f;  // and not at all from here

    float volume() const { return volume_; }
    void SetVolume(float volume);  // kept within 0 to 1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);

    // From the start of `clip`; nothing without a clip or on an inactive object.
    void Play();
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip (wrapped while looping).
    float time() const;

    uint64_t voice() const { return voice_; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    double Now() const;
    float EffectiveVolume() const { return mute ? 0.0f : volume_; }
    // The level and side the backend gets for a sound at this source's volume times `scale`.
    AudioListener::Heard Level(float scale) const;
    void SendLevel();

    uint64_t voice_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool playing_ = false;
    bool playingLoop_ = false;
    double startedAt_ = 0.0;   // unscaled scene time at which clip time 0 would have been
    float playingLength_ = 0;  // length of the clip that plays
    AudioListener::Heard sent_;  // what the backend last got for the playing sound
};

}  // namespace platform
