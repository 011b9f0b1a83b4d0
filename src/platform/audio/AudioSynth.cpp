/*
 * Renders the game's sounds as float sample buffers and turns them into clips. A clip method makes
 * a Track, mixes layers into it with helpers such as Tone, NoiseBurst and Crowd, then calls
 * Finish, which scales the mix to a set peak and fades the ends of a track that does not loop.
 * Layers are summed through Track::Add, so their amplitudes matter relative to one another and not
 * as final levels. Random choices come from Noise objects with fixed seeds, so the order of draws
 * is part of how a clip sounds.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

constexpr float pi = 3.14159265358979f;
constexpr int rate = AudioSynth::sampleRate;

int Samples(float seconds) { return static_cast<int>(std::lround(seconds * rate)); }

// A fixed-seed noise source so the clips come out the same on every run.
class Noise {
public:
    // The added 1 gives seed 0 a non-zero state; from a state of 0 the shifts and xors in Next
    // would return 0 for good.
    explicit Noise(uint32_t seed) : s_(seed * 2654435761u + 1u) {}
    float Next() {  // [-1, 1]
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_ & 0xFFFFFF) / 8388607.5f - 1.0f;
    }
    float Range(float a, float b) { return a + (b - a) * (Next() * 0.5f + 0.5f); }

private:
    uint32_t s_;
};

// RBJ biquad; coefficients may be changed while it runs (sweeps).
class Biquad {
public:
    void BandPass(float freq, float q) { Set(freq, q, 0); }
    void LowPass(float freq, float q = 0.707f) { Set(freq, q, 1); }
    void HighPass(float freq, float q = 0.707f) { Set(freq, q, 2); }
    float Process(float x) {
        float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The history holds past inputs and outputs, not coefficients, so a sweep can change the
        // cut-off between samples without losing the filter's state.
        x2_ = x1_; x1_ = x;
        y2_ = y1_; y1_ = y;
        return y;
    }

private:
    void Set(float freq, float q, int kind) {
        // The upper limit, 19845 Hz, stays below half the sample rate. Beyond that half the sine
        // below turns negative, alpha with it, and the filter would become unstable.
        freq = std::clamp(freq, 10.0f, rate * 0.45f);
        float w = 2 * pi * freq / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        float a0 = 1 + alpha;
        if (kind == 0) { b0_ = alpha; b1_ = 0; b2_ = -alpha; }
        else if (kind == 1) { b0_ = (1 - cw) / 2; b1_ = 1 - cw; b2_ = (1 - cw) / 2; }
        else { b0_ = (1 + cw) / 2; b1_ = -(1 + cw); b2_ = (1 + cw) / 2; }
        a1_ = -2 * cw; a2_ = 1 - alpha;
        b0_ /= a0; b1_ /= a0; b2_ /= a0; a1_ /= a0; a2_ /= a0;
    }
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack, then an exponential decay to silence by `length`.
float Percussive(float t, float attack, float length, float curve = 5.0f) {
    if (t < 0 || t >= length) return 0.0f;
    if (t < attack) return t / attack;
    // Halfway through the decay u is 0.5, so with curve 5 the level is exp(-2.5) * 0.5, about
    // 0.04.
    float u = (t - attack) / std::max(length - attack, 1e-4f);
    return std::exp(-curve * u) * (1.0f - u);  // reaches exactly 0 at the end
}

// Attack, hold, release: for sustained notes.
float Note(float t, float attack, float length, float release) {
    if (t < 0 || t >= length) return 0.0f;
    float a = t < attack ? t / attack : 1.0f;
    // With length 0.9 and release 0.25, t = 0.8 gives 0.1 / 0.25 = 0.4. A release of 0 does not
    // divide by zero, since t is below length here.
    float r = t > length - release ? (length - t) / release : 1.0f;
    return a * r;
}

// Twelve notes make a doubling: 69 is 440 Hz and 81 is 880 Hz.
float Midi(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// A clip buffer. Loops render with wrap-around, so a tail past the end continues at the start
// and the loop has no seam.
struct Track {
    explicit Track(float seconds, bool loops = false) : data(static_cast<size_t>(Samples(seconds)), 0.0f), loop(loops) {}
    std::vector<float> data;
    bool loop;
    void Add(int i, float v) {
        int n = static_cast<int>(data.size());
        if (loop) {
            // The remainder of a negative index is zero or negative in C++, hence the correction
            // after it. In an 8 second loop of 352800 samples, index 352900 lands on 100.
            i %= n;
            if (i < 0) i += n;
        } else if (i < 0 || i >= n) {
            return;
        }
        data[static_cast<size_t>(i)] += v;
    }
};

// A pitched voice with a few harmonics; frequency may glide from f0 to f1.
void Tone(Track& tr, float start, float length, float f0, float f1, float amp, const float* harmonics, int count,
          float attack, float release, bool percussive, float vibratoHz = 0.0f, float vibratoDepth = 0.0f) {
    int s0 = Samples(start), n = Samples(length);
    // Phase counts cycles and is built up from the momentary frequency, so a glide or vibrato
    // bends the wave without a jump. Computing it as f * t would skip in phase whenever f changes.
    float phase = 0.0f;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / rate;
        float u = static_cast<float>(i) / std::max(n - 1, 1);
        // Equal steps in time give equal pitch ratios: from 220 to 880 Hz the midpoint is 440, not
        // 550. This needs f0 and f1 above zero.
        float f = f0 * std::pow(f1 / f0, u);
        if (vibratoDepth > 0) f *= 1.0f + vibratoDepth * std::sin(2 * pi * vibratoHz * t);
        phase += f / rate;
        // Dropping whole cycles keeps the float precise on long notes and leaves the harmonics
        // unchanged, as they are whole multiples of the phase.
        phase -= std::floor(phase);
        // Harmonics at 19845 Hz or more are left out, since above half the sample rate they would
        // fold back as false lower tones.
        float v = 0.0f;
        for (int h = 0; h < count; ++h)
            if (f * (h + 1) < rate * 0.45f) v += harmonics[h] * std::sin(2 * pi * phase * (h + 1));
        float env = percussive ? Percussive(t, attack, length) : Note(t, attack, length, release);
        tr.Add(s0 + i, v * env * amp);
    }
}

// Entry h is the strength of the multiple h + 1 of the base frequency. Tone is given the count
// separately, and it must not exceed the table's length.
const float sine[] = {1.0f};
const float warm[] = {1.0f, 0.35f, 0.12f};
const float brass[] = {1.0f, 0.7f, 0.5f, 0.35f, 0.25f, 0.15f, 0.1f};
const float bell[] = {1.0f, 0.0f, 0.25f, 0.0f, 0.08f};
const float pluck[] = {1.0f, 0.5f, 0.33f, 0.2f, 0.1f};

// Filtered noise with an envelope function.
template <class Env>
void NoiseBurst(Track& tr, float start, float length, float amp, uint32_t seed, float lowHz, float highHz, Env env) {
    Noise noise(seed);
    Biquad lp, hp;
    lp.LowPass(highHz);
    hp.HighPass(lowHz);
    int s0 = Samples(start), n = Samples(length);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / rate;
        tr.Add(s0 + i, hp.Process(lp.Process(noise.Next())) * env(t) * amp);
    }
}

// A crash of noise from the clip's start whose low-pass closes from `openHz` toward `floorHz`
// at `closeRate` per second, under a percussive envelope of the whole length.
void ClosingNoise(Track& tr, float length, uint32_t seed, float openHz, float closeRate, float floorHz, float attack,
                  float curve) {
    Noise noise(seed);
    Biquad lp;
    int n = Samples(length);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / rate;
        // The cut-off starts at openHz + floorHz. For Splash that is 5300 Hz, falling to about 636
        // Hz at 0.9 s; noise and filter history carry on across the changes.
        lp.LowPass(openHz * std::exp(-t * closeRate) + floorHz);
        tr.Add(i, lp.Process(noise.Next()) * Percussive(t, attack, length, curve));
    }
}

// A low thump: a sine dropping in pitch.
void Thump(Track& tr, float start, float length, float f0, float f1, float amp) {
    Tone(tr, start, length, f0, f1, amp, sine, 1, 0.002f, 0.0f, true);
}

// Peak to `peak`, and short fades at the ends of one-shot clips so none starts or stops with a click.
AudioClipPtr Finish(const char* name, Track& tr, float peak) {
    float maxAbs = 0.0f;
    for (float v : tr.data) maxAbs = std::max(maxAbs, std::abs(v));
    // A silent track gets gain 0 instead of a division by zero. The gain comes before the fades,
    // so a peak inside a fade ends below `peak`.
    float gain = maxAbs > 0 ? peak / maxAbs : 0.0f;
    for (float& v : tr.data) v *= gain;
    if (!tr.loop) {
        // Normally 88 samples in and 441 out; the quarter limit keeps the two from overlapping in
        // a very short track.
        int fadeIn = std::min<int>(Samples(0.002f), static_cast<int>(tr.data.size()) / 4);
        int fadeOut = std::min<int>(Samples(0.01f), static_cast<int>(tr.data.size()) / 4);
        for (int i = 0; i < fadeIn; ++i) tr.data[static_cast<size_t>(i)] *= static_cast<float>(i) / fadeIn;
        for (int i = 0; i < fadeOut; ++i) tr.data[tr.data.size() - 1 - static_cast<size_t>(i)] *= static_cast<float>(i) / fadeOut;
    }
    return std::make_shared<AudioClip>(name, rate, 1, std::move(tr.data));
}

// Many voices cheering: noise through vowel-like band passes, each voice swelling on its own,
// plus a few whistles. `level(t)` shapes the whole crowd.
template <class Level>
void Crowd(Track& tr, float length, uint32_t seed, int voices, bool wholeCycles, Level level) {
    Noise rnd(seed);
    // Taken from the buffer, not from `length`: CrowdLoop's track is longer than the loop, and its
    // overrun must be filled too.
    int n = static_cast<int>(tr.data.size());
    for (int v = 0; v < voices; ++v) {
        Noise noise(seed * 31u + static_cast<uint32_t>(v) + 7u);
        Biquad f1, f2;
        float formant1 = rnd.Range(350, 900), formant2 = rnd.Range(1100, 2600);
        f1.BandPass(formant1, 3.0f);
        f2.BandPass(formant2, 4.0f);
        // For a loop the rate is then rounded: 0.9 Hz over 4 s is 3.6 cycles, which becomes 4, so
        // 1 Hz. The minimum of one cycle keeps a slow voice in a short loop from rounding to no
        // swell at all.
        float rateHz = rnd.Range(0.3f, 1.4f), phase = rnd.Range(0, 2 * pi), gain = rnd.Range(0.5f, 1.0f);
        // Whole cycles over a loop's length keep the swell seamless.
        if (wholeCycles) rateHz = std::max(1.0f, std::round(rateHz * length)) / length;
        for (int i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / rate;
            float swell = 0.55f + 0.45f * std::sin(2 * pi * rateHz * t + phase);
            float x = noise.Next();
            tr.Add(i, (f1.Process(x) + 0.6f * f2.Process(x)) * swell * gain * level(t));
        }
    }
}

}  // namespace

AudioClipPtr AudioSynth::CountdownBeep() {
    Track tr(0.32f);
    Tone(tr, 0, 0.32f, Midi(81), Midi(81), 1.0f, warm, 3, 0.004f, 0.0f, true);  // A5
    return Finish("raceCountdown", tr, 0.7f);
}

AudioClipPtr AudioSynth::StartHorn() {
    Track tr(0.9f);
    // A bright major chord with a little vibrato, held then released.
    for (float note : {72.0f, 76.0f, 79.0f, 84.0f})
        Tone(tr, 0, 0.9f, Midi(note), Midi(note), note == 84 ? 0.4f : 0.8f, brass, 7, 0.02f, 0.25f, false, 5.5f, 0.004f);
    return Finish("raceStart", tr, 0.75f);
}

AudioClipPtr AudioSynth::CrowdStart() {
    const float length = 3.0f;
    Track tr(length);
    Crowd(tr, length, 11, 14, false, [&](float t) { return Note(t, 0.18f, length, 2.2f) * (1.0f + 0.3f * std::exp(-t * 2)); });
    Noise rnd(12);
    for (int k = 0; k < 4; ++k) {  // whistles
        float at = rnd.Range(0.1f, 1.2f), f = rnd.Range(1800, 2600);
        Tone(tr, at, 0.35f, f, f * rnd.Range(1.1f, 1.35f), 0.05f, sine, 1, 0.03f, 0.12f, false, 9.0f, 0.01f);
    }
    return Finish("crowdStart", tr, 0.7f);
}

AudioClipPtr AudioSynth::CrowdLoop() {
    const float length = 4.0f;
    // Rendered 50 ms past the loop's end; that overrun is cross-faded into the head, so the
    // last sample of the loop runs straight on into the first.
    const float overrun = 0.05f;
    Track tr(length + overrun);
    // Whole cycles over `length` mean the swell in the overrun matches the swell at the head, so
    // the cross-fade blends equal levels.
    Crowd(tr, length, 21, 12, true, [](float) { return 1.0f; });
    int n = Samples(length), fade = Samples(overrun);
    for (int i = 0; i < fade; ++i) {
        float a = static_cast<float>(i) / fade;
        size_t head = static_cast<size_t>(i), tail = static_cast<size_t>(n + i);
        // At i = 0 the head is replaced by sample n, the one that follows n - 1 in the rendering.
        // The squares of the weights add up to 1, which holds the loudness of unrelated noise
        // steady; linear weights would dip in the middle.
        tr.data[head] = tr.data[head] * std::sqrt(a) + tr.data[tail] * std::sqrt(1 - a);
    }
    // Cut after the cross-fade, which reads these samples.
    tr.data.resize(static_cast<size_t>(n));
    // Makes Finish skip the edge fades, which would leave a gap in the sound at the join.
    tr.loop = true;
    return Finish("crowdEnd", tr, 0.5f);
}

AudioClipPtr AudioSynth::MenuMusic() {
    // Four bars at 120 beats a minute, C - G - Am - F, looping; tails wrap to the start.
    const float beat = 0.5f;
    const float length = 16 * beat;
    Track tr(length, true);
    const int chords[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
    const int roots[4] = {48, 43, 45, 41};
    for (int bar = 0; bar < 4; ++bar) {
        float t0 = bar * 4 * beat;
        // Bass on every beat, octave jump on the off-beats.
        for (int b = 0; b < 4; ++b) {
            float note = static_cast<float>(roots[bar] + ((b % 2) ? 12 : 0));
            Tone(tr, t0 + b * beat, beat * 0.9f, Midi(note - 12), Midi(note - 12), 0.55f, warm, 3, 0.01f, 0.08f, false);
        }
        // Plucked arpeggio in eighths.
        for (int e = 0; e < 8; ++e) {
            // Bar 0 plays 60, 64, 67, 60, 76, 79, 72, 76. A note lasts 0.45 s but the next starts
            // after 0.25 s, so they ring over each other, and the last of the final bar ends at
            // 8.2 s, wrapping 0.2 s into the start.
            int tone = chords[bar][e % 3] + (e >= 4 ? 12 : 0);
            Tone(tr, t0 + e * beat / 2, beat * 0.9f, Midi(static_cast<float>(tone)), Midi(static_cast<float>(tone)), 0.22f,
                 pluck, 5, 0.004f, 0.0f, true);
        }
        // Soft pad holding the chord.
        for (int k = 0; k < 3; ++k)
            Tone(tr, t0, 4 * beat, Midi(static_cast<float>(chords[bar][k])), Midi(static_cast<float>(chords[bar][k])), 0.07f,
                 warm, 3, 0.15f, 0.3f, false, 4.0f, 0.003f);
    }
    // A simple melody over it (C major pentatonic), one note per beat or two.
    const float melody[][3] = {  // start beat, beats, midi note
        {0, 1, 76}, {1, 1, 79}, {2, 2, 81}, {4, 1, 79}, {5, 1, 76}, {6, 2, 74},
        {8, 1, 72}, {9, 1, 76}, {10, 2, 79}, {12, 1, 77}, {13, 1, 76}, {14, 2, 74}};
    for (const auto& m : melody)
        Tone(tr, m[0] * beat, m[1] * beat * 0.95f, Midi(m[2]), Midi(m[2]), 0.28f, bell, 5, 0.01f, 0.12f, false, 5.0f, 0.003f);
    // Kick on 1 and 3, a light hat on the off-beats.
    for (int b = 0; b < 16; ++b) {
        if (b % 2 == 0) Thump(tr, b * beat, 0.22f, 110, 45, 0.6f);
        NoiseBurst(tr, b * beat + beat / 2, 0.06f, 0.08f, 100u + static_cast<uint32_t>(b), 6000, 12000,
                   [](float t) { return Percussive(t, 0.001f, 0.06f, 6); });
    }
    return Finish("menuMusic", tr, 0.6f);
}

AudioClipPtr AudioSynth::ButtonClick() {
    // The track is 10 ms longer than the tone, which leaves the fade-out in Finish silence to work
    // on.
    Track tr(0.06f);
    Tone(tr, 0, 0.05f, 1800, 1200, 1.0f, sine, 1, 0.001f, 0, true);
    NoiseBurst(tr, 0, 0.015f, 0.4f, 3, 2000, 9000, [](float t) { return Percussive(t, 0.0005f, 0.015f, 4); });
    return Finish("button", tr, 0.55f);
}

AudioClipPtr AudioSynth::BounceSmall() {
    Track tr(0.4f);
    Tone(tr, 0, 0.4f, 220, 520, 1.0f, warm, 3, 0.004f, 0, true, 14.0f, 0.06f);
    return Finish("bounceSmall", tr, 0.7f);
}

AudioClipPtr AudioSynth::BounceBig() {
    Track tr(0.8f);
    Tone(tr, 0, 0.8f, 130, 420, 1.0f, warm, 3, 0.006f, 0, true, 10.0f, 0.09f);
    Thump(tr, 0, 0.25f, 90, 40, 0.8f);
    return Finish("bounceBig", tr, 0.8f);
}

AudioClipPtr AudioSynth::Splash() {
    Track tr(0.9f);
    ClosingNoise(tr, 0.9f, 5, 5000.0f, 3.0f, 300.0f, 0.008f, 4);
    Noise rnd(6);
    for (int k = 0; k < 7; ++k) {  // bubbles
        float at = rnd.Range(0.05f, 0.6f), f = rnd.Range(500, 1100);
        Tone(tr, at, 0.07f, f, f * 1.8f, 0.15f, sine, 1, 0.003f, 0, true);
    }
    return Finish("splash", tr, 0.7f);
}

AudioClipPtr AudioSynth::Punch() {
    Track tr(0.28f);
    Thump(tr, 0, 0.28f, 180, 50, 1.0f);
    NoiseBurst(tr, 0, 0.05f, 0.6f, 8, 800, 5000, [](float t) { return Percussive(t, 0.001f, 0.05f, 5); });
    return Finish("punch", tr, 0.8f);
}

AudioClipPtr AudioSynth::Land() {
    Track tr(0.22f);
    Thump(tr, 0, 0.22f, 95, 45, 1.0f);
    NoiseBurst(tr, 0, 0.12f, 0.35f, 9, 100, 1200, [](float t) { return Percussive(t, 0.002f, 0.12f, 5); });
    return Finish("land", tr, 0.7f);
}

AudioClipPtr AudioSynth::StepHit() {
    Track tr(0.25f);
    Tone(tr, 0, 0.14f, 320, 160, 0.8f, warm, 3, 0.002f, 0, true);
    Thump(tr, 0.07f, 0.16f, 140, 60, 0.7f);
    NoiseBurst(tr, 0, 0.04f, 0.3f, 10, 500, 4000, [](float t) { return Percussive(t, 0.001f, 0.04f, 5); });
    return Finish("stepHit", tr, 0.7f);
}

AudioClipPtr AudioSynth::SpeedUp() {
    const float length = 1.0f;
    Track tr(length);
    Noise noise(13);
    Biquad bp;
    int n = Samples(length);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / rate;
        // The centre climbs by a factor of 12, from 300 Hz to 3600 Hz, passing about 1039 Hz
        // halfway. The filter object outlives the iteration, so the sweep stays continuous.
        bp.BandPass(300.0f * std::pow(12.0f, t / length), 2.5f);
        float env = Note(t, 0.6f, length, 0.35f);
        tr.Add(i, bp.Process(noise.Next()) * env * 2.5f);
    }
    Tone(tr, 0, length, 220, 880, 0.12f, warm, 3, 0.5f, 0.35f, false);
    return Finish("speedup", tr, 0.7f);
}

AudioClipPtr AudioSynth::ConfettiPop() {
    Track tr(0.5f);
    NoiseBurst(tr, 0, 0.03f, 1.0f, 14, 1500, 12000, [](float t) { return Percussive(t, 0.0005f, 0.03f, 5); });
    Thump(tr, 0, 0.06f, 300, 120, 0.5f);
    Noise rnd(15);
    for (int k = 0; k < 18; ++k) {  // crackles falling off
        // Multiplying two draws crowds the crackles toward the start. The result lies between 0.03
        // and 0.43, which keeps the amplitude factor 1 - at * 2 positive, at least 0.14.
        float at = 0.03f + rnd.Range(0, 0.4f) * rnd.Range(0.2f, 1.0f);
        NoiseBurst(tr, at, 0.008f, 0.25f * (1.0f - at * 2), 16u + static_cast<uint32_t>(k), 3000, 12000,
                   [](float t) { return Percussive(t, 0.0005f, 0.008f, 3); });
    }
    return Finish("confetti", tr, 0.7f);
}

AudioClipPtr AudioSynth::WinJingle() {
    Track tr(1.8f);
    const float notes[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k)
        Tone(tr, k * 0.13f, 0.5f, Midi(notes[k]), Midi(notes[k]), 0.7f, bell, 5, 0.005f, 0, true);
    // The chord enters at 0.55 s over the last notes of the run and lasts 1.25 s, ending together
    // with the 1.8 s track.
    for (float note : {72.0f, 76.0f, 79.0f, 84.0f, 88.0f})
        Tone(tr, 0.55f, 1.25f, Midi(note), Midi(note), 0.35f, bell, 5, 0.01f, 0, true, 5.0f, 0.003f);
    return Finish("win", tr, 0.75f);
}

AudioClipPtr AudioSynth::WallCrash() {
    Track tr(1.0f);
    ClosingNoise(tr, 1.0f, 17, 6000.0f, 4.0f, 400.0f, 0.003f, 5);
    Noise rnd(18);
    for (int k = 0; k < 6; ++k) {  // boxes tumbling
        float at = rnd.Range(0.0f, 0.35f), f = rnd.Range(110, 220);
        Thump(tr, at, 0.18f, f, f * 0.45f, rnd.Range(0.5f, 0.9f));
    }
    return Finish("wallCrash", tr, 0.85f);
}

GameClips AudioSynth::CreateAll() {
    // A call renders the sixteen clips anew. A new clip has to be added here and in
    // GameClips::All, or Find will not see it.
    GameClips c;
    c.countdownBeep = CountdownBeep();
    c.startHorn = StartHorn();
    c.crowdStart = CrowdStart();
    c.crowdLoop = CrowdLoop();
    c.menuMusic = MenuMusic();
    c.buttonClick = ButtonClick();
    c.bounceSmall = BounceSmall();
    c.bounceBig = BounceBig();
    c.splash = Splash();
    c.punch = Punch();
    c.land = Land();
    c.stepHit = StepHit();
    c.speedUp = SpeedUp();
    c.confettiPop = ConfettiPop();
    c.winJingle = WinJingle();
    c.wallCrash = WallCrash();
    return c;
}

std::vector<AudioClipPtr> GameClips::All() const {
    return {countdownBeep, startHorn, crowdStart, crowdLoop, menuMusic, buttonClick, bounceSmall, bounceBig,
            splash,        punch,     land,       stepHit,   speedUp,   confettiPop, winJingle,   wallCrash};
}

// Matches the name given to Finish, not the field name: "raceCountdown" finds countdownBeep, and
// the crowd loop goes by "crowdEnd". Empty entries are skipped, so a GameClips not yet filled
// gives nullptr.
AudioClipPtr GameClips::Find(std::string_view name) const {
    for (const AudioClipPtr& c : All())
        if (c && c->name == name) return c;
    return nullptr;
}

}  // namespace platform
