#pragma once
// The game's mixer: up to maxVoices clips at once, summed in float, with headroom and a
// look-ahead limiter before the device's 16-bit samples, so the output never clips. Every
// change a listener could hear as a click is a short ramp instead: a stop, a restart, a change
// of level or side, and pausing, each glide over fadeSeconds. Clips play at any pitch from
// their own rate, mono or stereo, panned by side.
//
// The game's thread calls Play/Stop/Set*; the device's thread calls Render, which never
// allocates or frees. A streamed clip is read a block at a time into its voice's own small
// ring as it plays; a finished voice's stream is freed by the next Play, on the game's thread.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Limiter.h"

namespace platform {

class AudioMixer {
public:
    static constexpr int maxVoices = 32;
    static constexpr float fadeSeconds = 0.01f;
    // The mix is scaled by this before the limiter: room for a few loud sounds together.
    static constexpr float defaultHeadroom = 0.6f;

    AudioMixer(int sampleRate, int channels, float headroom = defaultHeadroom);

    // Starts `clip` for `voice` (any voice of that id already playing fades out); voice 0 is a
    // one-shot that nothing can stop or change. pan: -1 left, 0 centre, 1 right. When every
    // voice is busy the new sound is dropped (cutting one would click). Makes the clip's
    // samples first if they are not made yet.
    void Play(uint64_t voice, const AudioClipPtr& clip, float volume, float pan, float pitch, bool loop);
    void Stop(uint64_t voice);
    void SetLevel(uint64_t voice, float volume, float pan);
    void SetPitch(uint64_t voice, float pitch);
    // A loop switched off plays on to the clip's end.
    void SetLoop(uint64_t voice, bool loop);
    // Fades everything out and holds it where it is (the app in the background), or back in.
    void SetPaused(bool paused);

    // Interleaved output frames.
    void Render(float* out, int frames);
    void Render(int16_t* out, int frames);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    float ceiling() const { return limiter_.ceiling(); }
    int playingVoices() const;

private:
    static constexpr int streamChunk = 256;  // frames read from a stream at a time
    static constexpr int ringFrames = 2 * streamChunk;

    struct Slot {
        AudioClipPtr clip;
        std::unique_ptr<AudioStream> stream;   // a streamed clip's own reader
        std::unique_ptr<AudioStream> retired;  // a finished voice's, freed off the device's thread
        int64_t streamRead = 0;                // frames read from the stream
        int64_t passStart = 0;                 // stream frame at which this pass of the clip began
        std::array<int16_t, ringFrames * 2> ring{};  // the last frames read
        uint64_t voice = 0;
        double position = 0;  // in the clip's frames
        double step = 1;      // clip frames per output frame
        bool loop = false;
        bool stopping = false;
        float gain[2] = {0, 0};    // now, per output channel
        float target[2] = {0, 0};  // where the ramp goes
        float ramp[2] = {0, 0};    // per frame
    };
    void Aim(Slot& slot, float volume, float pan);
    void AimAt(Slot& slot, float left, float right);
    bool MixSlot(Slot& slot, float* out, int frames);  // false once the slot is done
    template <bool streamed>
    bool MixFrames(Slot& slot, float* out, int frames);
    static float StreamSample(Slot& slot, int64_t frame, int channel);
    void MixBlock(float* out, int frames);

    const int sampleRate_;
    const int channels_;
    const float headroom_;
    const float fadeFrames_;
    mutable std::mutex mutex_;
    std::array<Slot, maxVoices> slots_;
    Limiter limiter_;
    float pauseGain_ = 1.0f;
    bool paused_ = false;
    std::vector<float> block_;  // float frames for Render(int16_t*)
};

}  // namespace platform
