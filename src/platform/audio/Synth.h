#pragma once
// Building blocks for sounds made in code (no audio files): a seeded noise source, biquad
// filters, envelopes, and a buffer to render voices into. Everything is deterministic: the same
// calls give the same samples on every run, and nothing draws from the engine's random source.
#include <cstdint>
#include <vector>

namespace platform::synth {

constexpr float pi = 3.14159265358979f;

// A fixed-seed noise source (xorshift).
class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed * 2654435761u + 1u) {}
    float Next() {  // [-1, 1]
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_ & 0xFFFFFF) / 8388607.5f - 1.0f;
    }
    float Range(float a, float b) { return a + (b - a) * (Next() * 0.5f + 0.5f); }
    int Below(int n) { return static_cast<int>((Next() * 0.5f + 0.5f) * (n - 0.001f)); }

private:
    uint32_t s_;
};

// RBJ biquad; coefficients may be changed while it runs (sweeps).
class Biquad {
public:
    explicit Biquad(int sampleRate) : rate_(sampleRate) {}
    void BandPass(float freq, float q) { Set(freq, q, 0); }
    void LowPass(float freq, float q = 0.707f) { Set(freq, q, 1); }
    void HighPass(float freq, float q = 0.707f) { Set(freq, q, 2); }
    float Process(float x) {
        float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    void Set(float freq, float q, int kind);
    int rate_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack, then an exponential decay that reaches silence exactly at `length`.
float Percussive(float t, float attack, float length, float curve = 5.0f);
// Attack, hold, release: for sustained notes.
float Note(float t, float attack, float length, float release);
// The frequency of a MIDI note number.
float Midi(float note);

// Harmonic weights for Tone.
struct Timbre {
    const float* weights;
    int count;
};
extern const Timbre sine, warm, brass, bell, pluck, saw, square;

// A mono buffer to render into. A looping buffer wraps what runs past its end to its start, so
// the loop has no seam.
struct Track {
    Track(int sampleRate, int frames, bool loops);
    int rate;
    std::vector<float> data;
    bool loop;
    int Samples(float seconds) const;
    void Add(int i, float v);
    float seconds() const { return static_cast<float>(data.size()) / rate; }
};

struct ToneShape {
    float attack = 0.005f;
    float release = 0.05f;
    bool percussive = false;  // decays from the attack on (release unused)
    float curve = 5.0f;       // of a percussive decay
    float vibratoHz = 0;
    float vibratoDepth = 0;   // as a fraction of the frequency
};

// A pitched voice with harmonics; the frequency may glide from f0 to f1.
void Tone(Track& tr, float start, float length, float f0, float f1, float amp, const Timbre& timbre,
          const ToneShape& shape);

// A percussive noise hit with its band: a hat, a snare's rattle, a crackle.
void NoiseHit(Track& tr, float start, float length, float amp, uint32_t seed, float lowHz, float highHz,
              float curve = 5.0f);

// A crash of noise from `start` whose low-pass closes from `openHz` toward `floorHz` at
// `closeRate` per second, under a percussive envelope of the whole length.
void ClosingNoise(Track& tr, float start, float length, uint32_t seed, float openHz, float closeRate, float floorHz,
                  float attack, float curve, float amp = 1.0f);

// A low thump: a sine dropping in pitch (kicks, landings).
void Thump(Track& tr, float start, float length, float f0, float f1, float amp);

// Scales to `peak` and, unless the track loops, fades its ends so it neither starts nor stops
// with a click.
void Finish(Track& tr, float peak);

// Cross-fades `overrun` frames past `frames` into the head and cuts there, so the last sample
// of a loop runs straight on into the first.
void CloseLoop(Track& tr, int frames);

}  // namespace platform::synth
