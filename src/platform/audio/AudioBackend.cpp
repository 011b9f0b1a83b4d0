/*
 * Routes sound to one process-wide output: a plugged-in device when there is one, otherwise a
 * recorder that keeps a bounded list of events. Both live in a single AudioState, so the
 * recorder's events outlast a device that is set and later removed.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/core/Scene.h"

namespace platform {
namespace {

int64_t CurrentFrame() { return Scene::HasCurrent() ? Scene::Current().time().frameCount : 0; }

struct AudioState {
    SilentAudioBackend silent;
    std::unique_ptr<AudioBackend> device;
};

AudioState& State() {
    static AudioState state;
    return state;
}

}  // namespace

void SilentAudioBackend::Record(AudioEvent e) {
    // Dropping the oldest event first keeps a long headless run from growing without end.
    if (events_.size() == capacity) events_.pop_front();
    events_.push_back(std::move(e));
}

void SilentAudioBackend::Play(uint64_t voice, std::string_view source, const AudioClipPtr& clip, float volume, float pan,
                              float, bool) {
    // Pitch and loop are not recorded, and a null clip is recorded with an empty name.
    Record({AudioEvent::Kind::Play, clip ? clip->name : std::string(), std::string(source), voice, volume, pan,
            CurrentFrame()});
}

void SilentAudioBackend::Stop(uint64_t voice) {
    Record({AudioEvent::Kind::Stop, {}, {}, voice, 0.0f, 0.0f, CurrentFrame()});
}

void SilentAudioBackend::PlayOneShot(uint64_t voice, std::string_view source, const AudioClipPtr& clip, float volume,
                                     float pan) {
    Record({AudioEvent::Kind::OneShot, clip ? clip->name : std::string(), std::string(source), voice, volume, pan,
            CurrentFrame()});
}

size_t SilentAudioBackend::playCount() const {
    size_t n = 0;
    // Counts only what is still held: after 5000 plays and nothing else, the result is 4096.
    for (const AudioEvent& e : events_)
        if (e.kind != AudioEvent::Kind::Stop) ++n;
    return n;
}

AudioBackend& Audio::backend() {
    AudioState& s = State();
    return s.device ? *s.device : static_cast<AudioBackend&>(s.silent);
}

// The previous device is destroyed here, so a reference to it from backend() must not be used
// afterwards.
void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) { State().device = std::move(backend); }

SilentAudioBackend* Audio::recorder() {
    AudioState& s = State();
    return s.device ? nullptr : &s.silent;
}

}  // namespace platform
