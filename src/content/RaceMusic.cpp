// The race's track: 24 bars at 144 beats a minute in A minor, 40 s before it repeats. A driving
// opening (four-to-the-floor, eighth-note bass), a plucked riff, a sung tune, and a lighter
// stretch with a swell that runs back into the top.
#include "content/Music.h"
#include "content/MusicKit.h"

namespace content {
namespace {

const Chord Am{{57, 60, 64}, 45}, F{{53, 57, 60}, 41}, C{{60, 64, 67}, 48}, G{{55, 59, 62}, 43},
    Em{{52, 55, 59}, 40};
const Chord kBars[24] = {Am, F, C, G,  Am, F, C, G,  Am, F, C, G,
                         F,  G, Am, Am, F, G, Em, Am, Am, F, C, G};

const MelodyNote kTune[] = {
    {12, 0, 1.5f, 72}, {12, 1.5f, 0.5f, 74}, {12, 2, 2, 76},
    {13, 0, 1.5f, 74}, {13, 1.5f, 0.5f, 72}, {13, 2, 2, 71},
    {14, 0, 1, 69}, {14, 1, 1, 72}, {14, 2, 1, 76}, {14, 3, 1, 79},
    {15, 0, 3, 76}, {15, 3, 1, 74},
    {16, 0, 1.5f, 72}, {16, 1.5f, 0.5f, 74}, {16, 2, 2, 77},
    {17, 0, 1.5f, 79}, {17, 1.5f, 0.5f, 77}, {17, 2, 2, 74},
    {18, 0, 1, 76}, {18, 1, 1, 79}, {18, 2, 1, 83}, {18, 3, 1, 79},
    {19, 0, 4, 81},
};

}  // namespace

void RaceMusic(Score& score) {
    MusicKit kit(score, 144.0f);
    const int riffA[8] = {0, 1, 2, 1, 3, 2, 1, 2};  // Chord::Tone numbers
    const int riffB[8] = {3, 2, 1, 2, 0, 2, 3, 1};
    for (int bar = 0; bar < 24; ++bar) {
        const Chord& ch = kBars[bar];
        const bool opening = bar < 4, riff = bar >= 4 && bar < 12, tune = bar >= 12 && bar < 20, light = bar >= 20;

        // Drums: four to the floor but in the light stretch, claps on two and four.
        if (light) {
            kit.Kick(bar, 0, 0.5f);
            kit.Kick(bar, 2, 0.4f);
        } else {
            for (int b = 0; b < 4; ++b) kit.Kick(bar, static_cast<float>(b), 0.55f);
        }
        if (!opening) {
            kit.Clap(bar, 1, light ? 0.15f : 0.22f);
            kit.Clap(bar, 3, light ? 0.15f : 0.22f);
        }
        for (int s = 0; s < 16; ++s) {  // hats: off-beats, sixteenths under the tune
            bool offBeat = s % 4 == 2;
            if (offBeat) kit.Hat(bar, s * 0.25f, 0.07f, bar % 4 == 3 && s == 14);
            else if (tune && s % 2 == 1) kit.Hat(bar, s * 0.25f, 0.025f);
        }

        // Bass in eighths: root, with the octave on the off-beats once the riff is in.
        for (int e = 0; e < 8; ++e) {
            int note = ch.root + ((riff || tune) && e % 2 ? 12 : 0);
            if (light && e % 2) continue;
            kit.Bass(bar, e * 0.5f, light ? 1.0f : 0.5f, note, 0.38f);
        }

        // The riff, then under the tune a softer version of it; chords held in the light part.
        if (riff || tune) {
            const int* pattern = (bar / 2) % 2 ? riffB : riffA;
            for (int e = 0; e < 8; ++e) kit.Pluck(bar, e * 0.5f, 0.9f, ch.Tone(pattern[e]) + 12, tune ? 0.09f : 0.15f);
        }
        if (riff && bar >= 8) {
            kit.Stab(bar, 0, ch.notes, 3, 0.07f);
            kit.Stab(bar, 2.5f, ch.notes, 3, 0.05f);
        }
        if (light || tune) kit.Pad(bar, 0, 4, ch.notes, 3, light ? 0.08f : 0.05f);
    }
    kit.Tune(kTune, 0.22f);
    // The light stretch ends in a roll and a swell back to the top; the opening gets one too.
    for (int s = 8; s < 16; ++s) kit.Snare(23, s * 0.25f, 0.06f + (s - 8) * 0.025f);
    kit.Riser(23, 0, 4, 0.08f);
    kit.Riser(3, 2, 2, 0.05f);
}

}  // namespace content
