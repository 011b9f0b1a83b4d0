/*
 * Turns notes and drum hits placed by bar and beat into timed tones and noise on one Score. Each
 * method gets its start in seconds from Time, scales lengths given in beats by beat_, and passes
 * an envelope or a noise band to the Score. Noise voices take seed_ and step it, so the order of
 * calls decides which seed a hit gets, and the same order gives the same seeds. The kit holds the
 * Score by reference, so the Score must outlive it.
 */
#include "content/MusicKit.h"

#include <algorithm>

namespace content {
using namespace platform::synth;

// beat_ is seconds per beat, so the tempo must not be zero. At 120 beats per minute it is 0.5, and
// in four-beat bars Time(2, 1) is (2 * 4 + 1) * 0.5 = 4.5 s.
MusicKit::MusicKit(Score& score, float beatsPerMinute, int beatsPerBar)
    : score_(score), beat_(60.0f / beatsPerMinute), beatsPerBar_(beatsPerBar) {}

void MusicKit::Kick(float bar, float beat, float amp) {
    float t = Time(bar, beat);
    score_.Thump(t, 0.24f, 120, 42, amp);
    score_.NoiseHit(t, 0.012f, amp * 0.25f, seed_++, 1500, 6000, 6);  // the beater's click
}

void MusicKit::Snare(float bar, float beat, float amp) {
    float t = Time(bar, beat);
    ToneShape body;
    body.attack = 0.001f;
    body.percussive = true;
    body.curve = 6.0f;
    score_.Tone(t, 0.12f, 220, 160, amp * 0.6f, sine, body);
    score_.NoiseHit(t, 0.18f, amp, seed_++, 1200, 8000, 6);
}

void MusicKit::Hat(float bar, float beat, float amp, bool open) {
    score_.NoiseHit(Time(bar, beat), open ? 0.22f : 0.05f, amp, seed_++, 7000, 14000, open ? 4.0f : 6.0f);
}

void MusicKit::Clap(float bar, float beat, float amp) {
    float t = Time(bar, beat);
    // Bursts at 0, 9 and 18 ms, then the longer tail at 27 ms keeps the same spacing.
    for (int k = 0; k < 3; ++k) score_.NoiseHit(t + k * 0.009f, 0.03f, amp * 0.6f, seed_++, 900, 5000, 4);
    score_.NoiseHit(t + 0.027f, 0.16f, amp, seed_++, 900, 5000, 6);
}

void MusicKit::Bass(float bar, float beat, float beats, int note, float amp) {
    ToneShape s;
    s.attack = 0.006f;
    s.release = 0.04f;
    float f = Midi(static_cast<float>(note));
    score_.Tone(Time(bar, beat), beats * beat_ * 0.92f, f, f, amp, square, s);
}

void MusicKit::Pluck(float bar, float beat, float beats, int note, float amp) {
    ToneShape s;
    s.attack = 0.003f;
    s.percussive = true;
    s.curve = 4.0f;
    float f = Midi(static_cast<float>(note));
    score_.Tone(Time(bar, beat), beats * beat_, f, f, amp, pluck, s);
}

void MusicKit::Lead(float bar, float beat, float beats, int note, float amp) {
    ToneShape s;
    s.attack = 0.015f;
    // Capped so a short note is not all release: 0.125 s gives 0.05 s, not 0.12.
    s.release = std::min(0.12f, beats * beat_ * 0.4f);
    s.vibratoHz = 5.5f;
    s.vibratoDepth = 0.004f;
    float f = Midi(static_cast<float>(note));
    score_.Tone(Time(bar, beat), beats * beat_ * 0.95f, f, f, amp, bell, s);
}

void MusicKit::Pad(float bar, float beat, float beats, const int* notes, int count, float amp) {
    ToneShape s;
    s.attack = 0.2f;
    s.release = 0.35f;
    s.vibratoHz = 4.0f;
    s.vibratoDepth = 0.003f;
    // Each note sounds at the full amp, so a bigger chord is louder.
    for (int k = 0; k < count; ++k) {
        float f = Midi(static_cast<float>(notes[k]));
        score_.Tone(Time(bar, beat), beats * beat_, f, f, amp, warm, s);
    }
}

void MusicKit::Stab(float bar, float beat, const int* notes, int count, float amp) {
    ToneShape s;
    s.attack = 0.004f;
    s.percussive = true;
    s.curve = 6.0f;
    for (int k = 0; k < count; ++k) {
        float f = Midi(static_cast<float>(notes[k]));
        score_.Tone(Time(bar, beat), beat_ * 0.9f, f, f, amp, saw, s);
    }
}

void MusicKit::Riser(float bar, float beat, float beats, float amp) {
    score_.Riser(Time(bar, beat), beats * beat_, amp, seed_++);
}

}  // namespace content
