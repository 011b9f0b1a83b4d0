// The menu's tune: 16 bars at 112 beats a minute in C major, about 34 s before it repeats.
// It opens sparse (pad and arpeggio), then a tune comes in, the chords turn to the minor for
// a second tune, and a third leads back to the top with a fill.
#include "content/Music.h"
#include "content/MusicKit.h"

namespace content {
namespace {

const Chord C{{60, 64, 67}, 48}, G{{55, 59, 62}, 43}, Am{{57, 60, 64}, 45}, F{{53, 57, 60}, 41},
    Em{{52, 55, 59}, 40};
const Chord kBars[16] = {C, G, Am, F, C, G, Am, F, Am, F, C, G, F, G, Em, Am};

const MelodyNote kMelody[] = {
    // the first tune
    {4, 0, 1, 76}, {4, 1, 1, 79}, {4, 2, 1.5f, 84}, {4, 3.5f, 0.5f, 83},
    {5, 0, 1, 81}, {5, 1, 1, 79}, {5, 2, 2, 74},
    {6, 0, 1, 72}, {6, 1, 1, 76}, {6, 2, 1.5f, 81}, {6, 3.5f, 0.5f, 79},
    {7, 0, 1, 77}, {7, 1, 1, 76}, {7, 2, 2, 72},
    // the second, over the minor turn
    {8, 0, 0.5f, 72}, {8, 0.5f, 0.5f, 76}, {8, 1, 1, 81}, {8, 2, 1, 79}, {8, 3, 1, 76},
    {9, 0, 1.5f, 77}, {9, 1.5f, 0.5f, 76}, {9, 2, 1, 74}, {9, 3, 1, 72},
    {10, 0, 1, 76}, {10, 1, 1, 79}, {10, 2, 1, 84}, {10, 3, 1, 83},
    {11, 0, 2, 81}, {11, 2, 1, 79}, {11, 3, 1, 74},
    // the third, back home
    {12, 0, 1, 81}, {12, 1, 1, 77}, {12, 2, 1, 72}, {12, 3, 1, 77},
    {13, 0, 1, 79}, {13, 1, 1, 74}, {13, 2, 1, 71}, {13, 3, 1, 74},
    {14, 0, 1, 76}, {14, 1, 0.5f, 79}, {14, 1.5f, 0.5f, 83}, {14, 2, 2, 83},
    {15, 0, 3, 81}, {15, 3, 1, 79},
};

}  // namespace

void MenuMusic(Score& score) {
    MusicKit kit(score, 112.0f);
    const int arpUp[8] = {0, 1, 2, 3, 2, 1, 0, 1};  // Chord::Tone numbers
    const int arpSkip[8] = {0, 2, 1, 3, 0, 2, 3, 1};
    for (int bar = 0; bar < 16; ++bar) {
        const Chord& ch = kBars[bar];
        const bool intro = bar < 4, minorTurn = bar >= 8 && bar < 12;
        kit.Pad(bar, 0, 4, ch.notes, 3, intro ? 0.08f : 0.06f);

        // Arpeggio in eighths; the minor turn skips about.
        for (int e = 0; e < 8; ++e) {
            int note = ch.Tone((minorTurn ? arpSkip : arpUp)[e]) + 12;
            kit.Pluck(bar, e * 0.5f, 1.0f, note, intro ? 0.16f : 0.12f);
        }

        // Bass: held in the opening, walking on the beat later.
        if (intro) {
            kit.Bass(bar, 0, 4, ch.root, 0.35f);
        } else if (minorTurn) {
            const int steps[8] = {0, 0, 7, 12, 0, 0, 7, 10};
            for (int e = 0; e < 8; ++e) kit.Bass(bar, e * 0.5f, 0.5f, ch.root + steps[e], 0.33f);
        } else {
            for (int b = 0; b < 4; ++b) kit.Bass(bar, b, 1, ch.root + (b % 2 ? 12 : 0), 0.35f);
        }

        // Drums.
        kit.Kick(bar, 0, 0.5f);
        if (!intro) {
            kit.Kick(bar, 2, 0.45f);
            if (minorTurn) kit.Kick(bar, 2.5f, 0.3f);
            kit.Snare(bar, 1, 0.22f);
            if (bar != 15) kit.Snare(bar, 3, 0.22f);
        }
        for (int e = 0; e < 8; ++e) {
            if (intro && e % 2 == 0) continue;
            bool open = minorTurn && e == 7;
            kit.Hat(bar, e * 0.5f, e % 2 ? 0.06f : 0.035f, open);
        }
    }
    // The turn back to the top: a roll and a swell.
    for (float b : {3.0f, 3.25f, 3.5f, 3.75f}) kit.Snare(15, b, 0.12f + (b - 3.0f) * 0.2f);
    kit.Riser(15, 0, 4, 0.05f);
    kit.Tune(kMelody, 0.2f);
}

}  // namespace content
