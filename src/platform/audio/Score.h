#pragma once
// A looping tune written down note by note instead of rendered: each call records an event
// (a tone, a noise hit or a riser) at its frame. Rendered whole (RenderInto) it gives exactly
// what the same calls on a looping Track give; streamed (ScoreStream) it gives the same samples
// a block at a time, so a long tune never has to be held whole.
#include <cstdint>
#include <variant>
#include <vector>

#include "platform/audio/Synth.h"
#include "platform/audio/SynthVoices.h"

namespace platform::synth {

using Voice = std::variant<ToneVoice, NoiseHitVoice, RiserVoice>;

class Score {
public:
    Score(int sampleRate, int frames);

    // As Tone, NoiseHit and Thump on a looping track; a riser is a noise swell rising over its length.
    void Tone(float start, float length, float f0, float f1, float amp, const Timbre& timbre, const ToneShape& shape);
    void NoiseHit(float start, float length, float amp, uint32_t seed, float lowHz, float highHz, float curve = 5.0f);
    void Thump(float start, float length, float f0, float f1, float amp);
    void Riser(float start, float length, float amp, uint32_t seed);

    // Adds every event into a track of the score's length that loops.
    void RenderInto(Track& tr) const;

    struct Event {
        int start;  // frame in [0, frames): a start past the end wraps to the top
        Voice voice;  // not started yet
    };
    int rate() const { return rate_; }
    int frames() const { return frames_; }
    const std::vector<Event>& events() const { return events_; }

private:
    void Add(float start, Voice voice);
    int rate_, frames_;
    std::vector<Event> events_;  // in the order they were written: samples sum in this order
};

}  // namespace platform::synth
