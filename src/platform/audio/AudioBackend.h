#pragma once
// Where sound goes. Each AudioSource is one voice (its id) for Play/Stop/level; one-shots are
// fire-and-forget voices started on behalf of a source. The app plugs in its device backend
// with Audio::SetBackend; otherwise the silent backend records what played.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace platform {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts the source's voice from the beginning of the clip (replacing what it played).
    // `source` names the source's scene object (for logs and records); pan: -1 left to 1 right.
    virtual void Play(uint64_t voice, std::string_view source, const AudioClipPtr& clip, float volume, float pan,
                      float pitch, bool loop) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual void SetLevel(uint64_t voice, float volume, float pan) = 0;
    virtual void SetPitch(uint64_t voice, float pitch) = 0;
    virtual void SetLoop(uint64_t voice, bool loop) = 0;
    // Plays the clip once at this level, without touching the voice.
    virtual void PlayOneShot(uint64_t voice, std::string_view source, const AudioClipPtr& clip, float volume,
                             float pan) = 0;
    // The app went to the background (true) or came back.
    virtual void SetPaused(bool /*paused*/) {}
};

// What was asked of the audio output, in order.
struct AudioEvent {
    enum class Kind { Play, OneShot, Stop };
    Kind kind = Kind::Play;
    std::string clip;    // empty for Stop
    std::string source;  // name of the source's scene object
    uint64_t voice = 0;
    float volume = 0.0f;
    float pan = 0.0f;
    int64_t frame = 0;   // frame count of the current scene when it happened
};

// The headless backend: no sound, a record of what played (the last `capacity` events).
class SilentAudioBackend : public AudioBackend {
public:
    static constexpr size_t capacity = 4096;

    void Play(uint64_t voice, std::string_view source, const AudioClipPtr& clip, float volume, float pan, float pitch,
              bool loop) override;
    void Stop(uint64_t voice) override;
    void SetLevel(uint64_t, float, float) override {}
    void SetPitch(uint64_t, float) override {}
    void SetLoop(uint64_t, bool) override {}
    void PlayOneShot(uint64_t voice, std::string_view source, const AudioClipPtr& clip, float volume, float pan) override;

    const std::deque<AudioEvent>& events() const { return events_; }
    // Plays and one-shots only.
    size_t playCount() const;
    void Clear() { events_.clear(); }

private:
    void Record(AudioEvent e);
    std::deque<AudioEvent> events_;
};

// The process's audio output (the device is process-wide).
class Audio {
public:
    static AudioBackend& backend();
    // nullptr goes back to the silent recorder.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The silent recorder when it is the backend, else nullptr.
    static SilentAudioBackend* recorder();
};

}  // namespace platform
