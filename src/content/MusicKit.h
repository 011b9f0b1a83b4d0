#pragma once
// The instruments the game's music is played on, placed by bar and beat at one tempo.
#include <cstddef>
#include <cstdint>

#include "platform/audio/Score.h"

namespace content {

// A triad and the bass note under it (MIDI note numbers).
struct Chord {
    int notes[3];
    int root;
    // Tone k of an arpeggio: 0 to 2 the triad, 3 its root an octave up.
    int Tone(int k) const { return k == 3 ? notes[0] + 12 : notes[k]; }
};

// One note of a tune, placed by bar and beat.
struct MelodyNote {
    float bar, beat, beats;
    int note;
};

class MusicKit {
public:
    MusicKit(platform::synth::Score& score, float beatsPerMinute, int beatsPerBar = 4);

    float Time(float bar, float beat) const { return (bar * beatsPerBar_ + beat) * beat_; }
    float beat() const { return beat_; }

    void Kick(float bar, float beat, float amp = 0.6f);
    void Snare(float bar, float beat, float amp = 0.35f);
    void Hat(float bar, float beat, float amp = 0.07f, bool open = false);
    void Clap(float bar, float beat, float amp = 0.25f);
    // A bass note held for `beats` (a soft square through a few harmonics).
    void Bass(float bar, float beat, float beats, int note, float amp = 0.4f);
    // A plucked note ringing out over `beats`.
    void Pluck(float bar, float beat, float beats, int note, float amp = 0.2f);
    // A sung lead note with vibrato.
    void Lead(float bar, float beat, float beats, int note, float amp = 0.22f);
    // A tune on the lead.
    template <size_t N>
    void Tune(const MelodyNote (&notes)[N], float amp) {
        for (const MelodyNote& m : notes) Lead(m.bar, m.beat, m.beats, m.note, amp);
    }
    // A held chord, soft attack.
    void Pad(float bar, float beat, float beats, const int* notes, int count, float amp = 0.06f);
    // A short bright chord hit.
    void Stab(float bar, float beat, const int* notes, int count, float amp = 0.1f);
    // A rising noise swell over `beats`, leading into what follows.
    void Riser(float bar, float beat, float beats, float amp = 0.12f);

private:
    platform::synth::Score& score_;
    float beat_;
    int beatsPerBar_;
    uint32_t seed_ = 1000;
};

}  // namespace content
