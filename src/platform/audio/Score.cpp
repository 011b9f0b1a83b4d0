/*
 * Keeps a tune as a list of voices that have not started, each with the frame it begins on, and
 * renders it by running copies of them into a track. The drum and riser calls only choose a
 * voice's settings; all of them end in Add.
 */
#include "platform/audio/Score.h"

#include <algorithm>
#include <cmath>

namespace platform::synth {

Score::Score(int sampleRate, int frames) : rate_(sampleRate), frames_(std::max(frames, 1)) {}

void Score::Add(float start, Voice voice) {
    // At rate 100 with 1000 frames, a start of 10.5 s gives 1050 and is stored as 50; -0.5 s gives
    // -50 and becomes 950.
    int at = static_cast<int>(std::lround(start * rate_)) % frames_;
    if (at < 0) at += frames_;
    events_.push_back({at, voice});
}

void Score::Tone(float start, float length, float f0, float f1, float amp, const Timbre& timbre,
                 const ToneShape& shape) {
    Add(start, ToneVoice(rate_, length, f0, f1, amp, timbre, shape));
}

void Score::NoiseHit(float start, float length, float amp, uint32_t seed, float lowHz, float highHz, float curve) {
    Add(start, NoiseHitVoice(rate_, length, amp, seed, lowHz, highHz, curve));
}

void Score::Thump(float start, float length, float f0, float f1, float amp) {
    ToneShape shape;
    shape.attack = 0.002f;
    shape.percussive = true;
    Tone(start, length, f0, f1, amp, sine, shape);
}

void Score::Riser(float start, float length, float amp, uint32_t seed) {
    Add(start, RiserVoice(rate_, length, amp, seed));
}

void Score::RenderInto(Track& tr) const {
    for (const Event& e : events_) {
        // Next changes the voice, so a copy is run and the stored event can be rendered again.
        Voice voice = e.voice;
        std::visit(
            [&](auto& v) {
                const int n = v.frames();
                float x;
                for (int i = 0; i < n; ++i)
                    if (v.Next(x)) tr.Add(e.start + i, x);
            },
            voice);
    }
}

}  // namespace platform::synth
