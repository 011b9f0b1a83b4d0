/*
 * Produces tones, noise hits and risers one sample per Next call, with all running state held in
 * the voice, so a copy taken midway carries on identically. Callers ask for frames() samples in
 * order and none can be skipped. Tones turn a unit vector by a small angle each sample and build
 * harmonics from it; the other two filter seeded noise.
 */
#include "platform/audio/SynthVoices.h"

#include <algorithm>
#include <cmath>

namespace platform::synth {
namespace {
int SamplesAt(int rate, float seconds) { return static_cast<int>(std::lround(seconds * rate)); }

// cos and sin of a per-sample phase step: a short series for the small steps of audible notes.
inline void StepOf(float d, float& c, float& s) {
    // At 48000 samples a second, 0.5 radians is about 3820 Hz; steps beyond that go to the
    // library, as the short series loses accuracy when the angle grows.
    if (d < 0.5f) {
        const float d2 = d * d;
        c = 1 - d2 * (0.5f - d2 * (1.0f / 24 - d2 * (1.0f / 720)));
        s = d * (1 - d2 * (1.0f / 6 - d2 * (1.0f / 120 - d2 * (1.0f / 5040))));
    } else {
        c = std::cos(d);
        s = std::sin(d);
    }
}
}  // namespace

// Only the timbre's address is kept, so it must outlive the voice and its copies. The glide factor
// is the (n - 1)th root of f1 / f0, so the last sample lands on f1: 400 to 100 Hz over three
// samples uses 0.5 and gives 400, 200, 100. It is a double because rounding builds up over a long
// note.
ToneVoice::ToneVoice(int rate, float length, float f0, float f1, float amp, const Timbre& timbre,
                     const ToneShape& shape)
    : timbre_(&timbre),
      shape_(shape),
      rate_(rate),
      n_(SamplesAt(rate, length)),
      attackEnd_(std::min(n_, SamplesAt(rate, shape.attack))),
      length_(length),
      amp_(amp),
      nyquistGuard_(rate * 0.45f),
      toStep_(2 * pi / rate),
      decayLength_(std::max(length - shape.attack, 1e-4f)),
      decayStep_(std::exp(-shape.curve / (decayLength_ * rate))),
      f_(f0),
      glide_(f1 == f0 || n_ < 2 ? 1.0 : std::pow(static_cast<double>(f1) / f0, 1.0 / (n_ - 1))) {
    if (shape_.vibratoDepth > 0) StepOf(shape_.vibratoHz * toStep_, vStepC_, vStepS_);
}

// The oscillator, the glide, the vibrato and the decay all advance by one multiplication a
// sample instead of a call to the maths library.
bool ToneVoice::Next(float& out) {
    const int i = i_++;
    const float t = static_cast<float>(i) / rate_;
    float fi = static_cast<float>(f_);
    f_ *= glide_;
    if (shape_.vibratoDepth > 0) {
        // Vibrato bends this sample's frequency only; f_ keeps following the plain glide.
        fi *= 1.0f + shape_.vibratoDepth * vs_;
        const float nc = vc_ * vStepC_ - vs_ * vStepS_;
        vs_ = vs_ * vStepC_ + vc_ * vStepS_;
        vc_ = nc;
    }
    float stepC, stepS;
    StepOf(fi * toStep_, stepC, stepS);
    // Both new coordinates need both old ones, hence the temporary.
    const float nc = c1_ * stepC - s1_ * stepS;
    s1_ = s1_ * stepC + c1_ * stepS;
    c1_ = nc;
    if ((i & 255) == 255) {  // keep the vectors on the unit circle
        // Rounding and the cut-off series slowly change the vector's length, which would change
        // the note's loudness.
        const float r = 1.0f / std::sqrt(c1_ * c1_ + s1_ * s1_);
        c1_ *= r;
        s1_ *= r;
        const float rv = 1.0f / std::sqrt(vc_ * vc_ + vs_ * vs_);
        vc_ *= rv;
        vs_ *= rv;
    }
    float env;
    if (shape_.percussive) {
        if (i < attackEnd_) {
            env = t / shape_.attack;
        } else {
            // The same curve as Percussive, with decay_ standing for the exponential: it is 1 at
            // the end of the attack and shrinks by a fixed factor per sample.
            env = decay_ * (1.0f - (t - shape_.attack) / decayLength_);
            decay_ *= decayStep_;
        }
    } else {
        env = Note(t, shape_.attack, length_, shape_.release);
    }
    // Leaving is allowed only here, after phase, glide and decay have moved on, so silence does
    // not put the note out of time.
    if (env <= 0.0f) return false;
    // Harmonic h+1 from harmonic h by the angle-sum rule.
    float sh = s1_, ch = c1_, v = 0.0f;
    // Harmonics at or above 0.45 of the rate are left out, as they could fold back as false tones.
    // At 48000 the limit is 21600 Hz, so a 5000 Hz note keeps four.
    for (int h = 0; h < timbre_->count && fi * (h + 1) < nyquistGuard_; ++h) {
        v += timbre_->weights[h] * sh;
        const float next = sh * c1_ + ch * s1_;
        ch = ch * c1_ - sh * s1_;
        sh = next;
    }
    out = v * env * amp_;
    return true;
}

NoiseHitVoice::NoiseHitVoice(int rate, float length, float amp, uint32_t seed, float lowHz, float highHz, float curve)
    : noise_(seed), lp_(rate), hp_(rate), rate_(rate), n_(SamplesAt(rate, length)), length_(length), amp_(amp),
      curve_(curve) {
    // The low-pass sets the band's upper edge and the high-pass its lower one.
    lp_.LowPass(highHz);
    hp_.HighPass(lowHz);
}

bool NoiseHitVoice::Next(float& out) {
    const float t = static_cast<float>(i_++) / rate_;
    out = hp_.Process(lp_.Process(noise_.Next())) * Percussive(t, 0.0005f, length_, curve_) * amp_;
    return true;
}

RiserVoice::RiserVoice(int rate, float length, float amp, uint32_t seed)
    : noise_(seed), bp_(rate), n_(SamplesAt(rate, length)), amp_(amp) {}

bool RiserVoice::Next(float& out) {
    const float u = static_cast<float>(i_++) / n_;
    // The centre climbs from 400 Hz through 1600 at the midpoint toward 6400, so the coefficients
    // are redone each sample.
    bp_.BandPass(400.0f * std::pow(16.0f, u), 1.5f);
    // Grows with the square of u, then drops over the last part: at u = 0.985 it is 0.970 * 0.5,
    // about 0.485.
    const float env = u * u * (u > 0.97f ? (1.0f - u) / 0.03f : 1.0f);
    out = bp_.Process(noise_.Next()) * env * amp_ * 3.0f;
    return true;
}

}  // namespace platform::synth
