/*
 * Makes sounds by adding voices sample by sample into a Track, shaped by envelopes and filters.
 * Tone and NoiseHit run the voice classes from start to end, while ClosingNoise does its own
 * filtering. Rendering comes first; CloseLoop may then fold a tail into the head, and Finish sets
 * the level, fading the ends only of a track that does not loop.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SynthVoices.h"

namespace platform::synth {

// Computes the coefficients for a band-pass (0), low-pass (1) or high-pass (any other kind). The
// stored samples are left alone, so a sweep can call this between samples without restarting the
// filter. The frequency is held under 0.45 of the rate, 21600 Hz at 48000, short of the half-rate
// limit where these formulas break down.
void Biquad::Set(float freq, float q, int kind) {
    freq = std::clamp(freq, 10.0f, rate_ * 0.45f);
    float w = 2 * pi * freq / rate_, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    float a0 = 1 + alpha;
    if (kind == 0) {
        b0_ = alpha;
        b1_ = 0;
        b2_ = -alpha;
    } else if (kind == 1) {
        b0_ = (1 - cw) / 2;
        b1_ = 1 - cw;
        b2_ = (1 - cw) / 2;
    } else {
        b0_ = (1 + cw) / 2;
        b1_ = -(1 + cw);
        b2_ = (1 + cw) / 2;
    }
    a1_ = -2 * cw;
    a2_ = 1 - alpha;
    // Dividing by a0 once here spares Process a division per sample.
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ /= a0;
    a2_ /= a0;
}

// The exponential alone never reaches zero; the factor (1 - u) brings it there at the end. With
// attack 0.2, length 1 and curve 5, t = 0.6 gives u = 0.5 and 0.082 * 0.5, about 0.041. A zero
// attack skips the ramp and its division.
float Percussive(float t, float attack, float length, float curve) {
    if (t < 0 || t >= length) return 0.0f;
    if (t < attack) return t / attack;
    float u = (t - attack) / std::max(length - attack, 1e-4f);
    return std::exp(-curve * u) * (1.0f - u);
}

// Rise and fall are multiplied, so they may overlap in a short note, which then stays below full
// level: length 0.1, attack 0.08 and release 0.05 give 0.75 * 0.8 = 0.6 at t = 0.06.
float Note(float t, float attack, float length, float release) {
    if (t < 0 || t >= length) return 0.0f;
    float a = t < attack ? t / attack : 1.0f;
    float r = t > length - release ? (length - t) / release : 1.0f;
    return a * r;
}

// Note 69 is 440 Hz and each 12 notes double it, so 81 gives 880.
float Midi(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

namespace {
const float sineW[] = {1.0f};
const float warmW[] = {1.0f, 0.35f, 0.12f};
const float brassW[] = {1.0f, 0.7f, 0.5f, 0.35f, 0.25f, 0.15f, 0.1f};
const float bellW[] = {1.0f, 0.0f, 0.25f, 0.0f, 0.08f};
const float pluckW[] = {1.0f, 0.5f, 0.33f, 0.2f, 0.1f};
const float sawW[] = {1.0f, 0.5f, 0.333f, 0.25f, 0.2f, 0.167f, 0.143f, 0.125f};
const float squareW[] = {1.0f, 0.0f, 0.333f, 0.0f, 0.2f, 0.0f, 0.143f};
}  // namespace
// The count must match its array, as Timbre holds only a pointer. Zero weights keep their place
// because position decides the harmonic.
const Timbre sine{sineW, 1}, warm{warmW, 3}, brass{brassW, 7}, bell{bellW, 5}, pluck{pluckW, 5}, saw{sawW, 8},
    square{squareW, 7};

// At least one frame is held, so the remainder in Add never divides by zero.
Track::Track(int sampleRate, int frames, bool loops)
    : rate(sampleRate), data(static_cast<size_t>(std::max(frames, 1)), 0.0f), loop(loops) {}

int Track::Samples(float seconds) const { return static_cast<int>(std::lround(seconds * rate)); }

// A looping track wraps an index from either side, and the remainder is taken only when it is out
// of range. Other tracks drop such samples.
void Track::Add(int i, float v) {
    int n = static_cast<int>(data.size());
    if (loop) {
        if (i >= n || i < 0) {
            i %= n;
            if (i < 0) i += n;
        }
    } else if (i < 0 || i >= n) {
        return;
    }
    data[static_cast<size_t>(i)] += v;
}

void Tone(Track& tr, float start, float length, float f0, float f1, float amp, const Timbre& timbre,
          const ToneShape& shape) {
    ToneVoice voice(tr.rate, length, f0, f1, amp, timbre, shape);
    const int s0 = tr.Samples(start), n = voice.frames();
    float v;
    // Next is called for silent frames too, since that is what moves the voice on; v is set only
    // when it returns true.
    for (int i = 0; i < n; ++i)
        if (voice.Next(v)) tr.Add(s0 + i, v);
}

void NoiseHit(Track& tr, float start, float length, float amp, uint32_t seed, float lowHz, float highHz, float curve) {
    NoiseHitVoice voice(tr.rate, length, amp, seed, lowHz, highHz, curve);
    const int s0 = tr.Samples(start), n = voice.frames();
    float v;
    for (int i = 0; i < n; ++i)
        if (voice.Next(v)) tr.Add(s0 + i, v);
}

void ClosingNoise(Track& tr, float start, float length, uint32_t seed, float openHz, float closeRate, float floorHz,
                  float attack, float curve, float amp) {
    Noise noise(seed);
    Biquad lp(tr.rate);
    int s0 = tr.Samples(start), n = tr.Samples(length);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / tr.rate;
        // The cutoff moves every sample: from 8000 Hz with rate 3 and floor 200, it starts at 8200
        // and is near 598 after one second.
        lp.LowPass(openHz * std::exp(-t * closeRate) + floorHz);
        tr.Add(s0 + i, lp.Process(noise.Next()) * Percussive(t, attack, length, curve) * amp);
    }
}

void Thump(Track& tr, float start, float length, float f0, float f1, float amp) {
    ToneShape shape;
    shape.attack = 0.002f;
    shape.percussive = true;
    Tone(tr, start, length, f0, f1, amp, sine, shape);
}

void Finish(Track& tr, float peak) {
    float maxAbs = 0.0f;
    for (float v : tr.data) maxAbs = std::max(maxAbs, std::abs(v));
    // A silent track gets gain 0 instead of a division by zero.
    float gain = maxAbs > 0 ? peak / maxAbs : 0.0f;
    for (float& v : tr.data) v *= gain;
    if (tr.loop) return;
    int size = static_cast<int>(tr.data.size());
    // Each fade is limited to a quarter of the track so the two cannot overlap: 100 frames at
    // 48000 get 25 each, not 96 and 480.
    int fadeIn = std::min(tr.Samples(0.002f), size / 4);
    int fadeOut = std::min(tr.Samples(0.01f), size / 4);
    for (int i = 0; i < fadeIn; ++i) tr.data[static_cast<size_t>(i)] *= static_cast<float>(i) / fadeIn;
    for (int i = 0; i < fadeOut; ++i) tr.data[static_cast<size_t>(size - 1 - i)] *= static_cast<float>(i) / fadeOut;
}

// Frame 0 becomes the sample at `frames`, the one that follows the last sample kept. The squared
// weights add up to one, which holds the loudness of unrelated signals steady: a quarter of the
// way in, the head counts 0.5 and the tail 0.866. Setting loop makes a later Finish leave the ends
// unfaded.
void CloseLoop(Track& tr, int frames) {
    int overrun = static_cast<int>(tr.data.size()) - frames;
    for (int i = 0; i < overrun && i < frames; ++i) {
        float a = static_cast<float>(i) / overrun;
        size_t head = static_cast<size_t>(i), tail = static_cast<size_t>(frames + i);
        tr.data[head] = tr.data[head] * std::sqrt(a) + tr.data[tail] * std::sqrt(1 - a);
    }
    tr.data.resize(static_cast<size_t>(frames));
    tr.loop = true;
}

}  // namespace platform::synth
