#pragma once
// The synth's voices, one sample at a time: what Tone, NoiseHit and the riser add to a track,
// made in order so a long tune can be rendered a block at a time (Score) instead of whole.
// Each voice gives the same samples as the whole-buffer functions in Synth.h, which use them.
#include <cstdint>

#include "platform/audio/Synth.h"

namespace platform::synth {

// A pitched voice with harmonics, gliding from f0 to f1 (Tone).
class ToneVoice {
public:
    ToneVoice(int rate, float length, float f0, float f1, float amp, const Timbre& timbre, const ToneShape& shape);
    int frames() const { return n_; }
    // The next sample into `out`; false where the note is silent (nothing to add).
    bool Next(float& out);

private:
    const Timbre* timbre_;
    ToneShape shape_;
    int rate_, n_, attackEnd_, i_ = 0;
    float length_, amp_, nyquistGuard_, toStep_, decayLength_, decayStep_, decay_ = 1.0f;
    double f_, glide_;
    float c1_ = 1, s1_ = 0;  // the fundamental's phase as a unit vector
    float vc_ = 1, vs_ = 0, vStepC_ = 1, vStepS_ = 0;
};

// Band-limited noise under a percussive envelope (NoiseHit).
class NoiseHitVoice {
public:
    NoiseHitVoice(int rate, float length, float amp, uint32_t seed, float lowHz, float highHz, float curve);
    int frames() const { return n_; }
    bool Next(float& out);

private:
    Noise noise_;
    Biquad lp_, hp_;
    int rate_, n_, i_ = 0;
    float length_, amp_, curve_;
};

// A noise swell whose band rises four octaves over its length, fading out in its last 3 %.
class RiserVoice {
public:
    RiserVoice(int rate, float length, float amp, uint32_t seed);
    int frames() const { return n_; }
    bool Next(float& out);

private:
    Noise noise_;
    Biquad bp_;
    int n_, i_ = 0;
    float amp_;
};

}  // namespace platform::synth
