/*
 * Turns a table of named rows into the game's audio clips. The constructor wraps each row in an
 * AudioClip whose callback keeps its own copy of the row. For an effect, the callback runs the
 * recipe over a Track, scales it with Finish and hands the samples over; for a tune, it writes a
 * Score and returns a maker of streams. Get finds clips by name, and MakeAhead must come before
 * MakeSome has a worker to drive.
 */
#include "content/GameClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/Music.h"
#include "platform/audio/ScoreStream.h"
#include "platform/audio/AudioClipWorker.h"
#include "platform/core/Log.h"

namespace content {
namespace {
using namespace platform::synth;


// Leaves the release and vibrato at ToneShape's own values, so a recipe that wants a wobble sets
// it on the returned copy, as BounceSmall does.
ToneShape Hit(float attack, float curve = 5.0f) {
    ToneShape s;
    s.attack = attack;
    s.percussive = true;
    s.curve = curve;
    return s;
}

ToneShape Held(float attack, float release, float vibratoHz = 0, float vibratoDepth = 0) {
    ToneShape s;
    s.attack = attack;
    s.release = release;
    s.vibratoHz = vibratoHz;
    s.vibratoDepth = vibratoDepth;
    return s;
}

// Many voices cheering: noise through vowel-like band passes, each voice swelling on its own.
// With `wholeCycles` every swell fits the track's length a whole number of times (for loops).
template <class Level>
void Crowd(Track& tr, float length, uint32_t seed, int voices, bool wholeCycles, Level level) {
    // One generator deals out every voice's settings in a fixed order, so an extra draw or a
    // reordering changes all the voices after it.
    Noise rnd(seed);
    int n = static_cast<int>(tr.data.size());
    for (int v = 0; v < voices; ++v) {
        // Each voice needs noise of its own, or the voices would move as one: seed 21 gives 658
        // for voice 0 and 669 for voice 11.
        Noise noise(seed * 31u + static_cast<uint32_t>(v) + 7u);
        Biquad f1(tr.rate), f2(tr.rate);
        f1.BandPass(rnd.Range(350, 900), 3.0f);
        f2.BandPass(rnd.Range(1100, 2600), 4.0f);
        float rateHz = rnd.Range(0.3f, 1.4f), phase = rnd.Range(0, 2 * pi), gain = rnd.Range(0.5f, 1.0f);
        // Over a 4 s loop a drawn 0.3 Hz makes 1.2 cycles, rounded to 1, so 0.25 Hz; 1.4 Hz makes
        // 5.6, rounded to 6, so 1.5 Hz. The floor of one cycle keeps a slow swell from rounding to
        // none.
        if (wholeCycles) rateHz = std::max(1.0f, std::round(rateHz * length)) / length;
        for (int i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / tr.rate;
            // Runs between 0.1 and 1, so a voice sinks back but never drops out.
            float swell = 0.55f + 0.45f * std::sin(2 * pi * rateHz * t + phase);
            float x = noise.Next();
            tr.Add(i, (f1.Process(x) + 0.6f * f2.Process(x)) * swell * gain * level(t));
        }
    }
}

// ---- The clips: each renders into a buffer of its row's length ----

void CountdownBeep(Track& tr) {
    Tone(tr, 0, tr.seconds(), Midi(81), Midi(81), 1.0f, warm, Hit(0.004f));  // A5
}

void StartHorn(Track& tr) {
    // A bright major chord with a little vibrato, held then released.
    for (float note : {72.0f, 76.0f, 79.0f, 84.0f})
        Tone(tr, 0, tr.seconds(), Midi(note), Midi(note), note == 84 ? 0.4f : 0.8f, brass, Held(0.02f, 0.25f, 5.5f, 0.004f));
}

void CrowdStart(Track& tr) {
    const float length = tr.seconds();
    // This clip plays once, so the swells needn't fit its length. The exponential lifts the
    // opening by 30%, which has shrunk to about 4% after one second.
    Crowd(tr, length, 11, 14, false,
          [&](float t) { return Note(t, 0.18f, length, 2.2f) * (1.0f + 0.3f * std::exp(-t * 2)); });
    Noise rnd(12);
    for (int k = 0; k < 4; ++k) {  // whistles
        float at = rnd.Range(0.1f, 1.2f), f = rnd.Range(1800, 2600);
        Tone(tr, at, 0.35f, f, f * rnd.Range(1.1f, 1.35f), 0.05f, sine, Held(0.03f, 0.12f, 9.0f, 0.01f));
    }
}

void CrowdLoop(Track& tr) {
    // Rendered 50 ms past the loop's end; that overrun is cross-faded into the head.
    const int frames = static_cast<int>(tr.data.size());
    // At 4 s and 44100 Hz this is 176400 frames plus about 2205 of overrun.
    Track longer(tr.rate, frames + tr.Samples(0.05f), false);
    // Takes the loop's length, not the longer buffer's, so the swells in the overrun are at the
    // same point as in the head it is blended into.
    Crowd(longer, tr.seconds(), 21, 12, true, [](float) { return 1.0f; });
    CloseLoop(longer, frames);
    tr.data = std::move(longer.data);
}

void ButtonClick(Track& tr) {
    Tone(tr, 0, 0.05f, 1800, 1200, 1.0f, sine, Hit(0.001f));
    NoiseHit(tr, 0, 0.015f, 0.4f, 3, 2000, 9000, 4);
}

void BounceSmall(Track& tr) {
    ToneShape s = Hit(0.004f);
    s.vibratoHz = 14.0f;
    s.vibratoDepth = 0.06f;
    Tone(tr, 0, tr.seconds(), 220, 520, 1.0f, warm, s);
}

void BounceBig(Track& tr) {
    ToneShape s = Hit(0.006f);
    s.vibratoHz = 10.0f;
    s.vibratoDepth = 0.09f;
    Tone(tr, 0, tr.seconds(), 130, 420, 1.0f, warm, s);
    Thump(tr, 0, 0.25f, 90, 40, 0.8f);
}

void Splash(Track& tr) {
    // Water: a rush of noise that darkens quickly, then bubbles.
    ClosingNoise(tr, 0, tr.seconds(), 5, 3500.0f, 4.0f, 250.0f, 0.008f, 4);
    Noise rnd(6);
    for (int k = 0; k < 7; ++k) {
        // The last bubble can start at 0.6 s and end at 0.67 s, inside the 0.9 s clip. Each rises
        // to 1.8 times its pitch, such as 500 to 900 Hz.
        float at = rnd.Range(0.05f, 0.6f), f = rnd.Range(500, 1100);
        Tone(tr, at, 0.07f, f, f * 1.8f, 0.15f, sine, Hit(0.003f));
    }
}

void Punch(Track& tr) {
    Thump(tr, 0, tr.seconds(), 180, 50, 1.0f);
    NoiseHit(tr, 0, 0.05f, 0.6f, 8, 800, 5000);
}

void Land(Track& tr) {
    Thump(tr, 0, tr.seconds(), 95, 45, 1.0f);
    NoiseHit(tr, 0, 0.12f, 0.35f, 9, 100, 1200);
}

void StepHit(Track& tr) {
    Tone(tr, 0, 0.14f, 320, 160, 0.8f, warm, Hit(0.002f));
    // The second knock ends at 0.23 s, just inside the row's 0.25 s; a later start needs a longer
    // row.
    Thump(tr, 0.07f, 0.16f, 140, 60, 0.7f);
    NoiseHit(tr, 0, 0.04f, 0.3f, 10, 500, 4000);
}

void SpeedUp(Track& tr) {
    const float length = tr.seconds();
    Noise noise(13);
    Biquad bp(tr.rate);
    int n = static_cast<int>(tr.data.size());
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / tr.rate;
        // The exponent gives each octave the same time: 300 Hz at the start, about 1039 Hz halfway
        // and 3600 Hz at the end.
        bp.BandPass(300.0f * std::pow(12.0f, t / length), 2.5f);
        tr.Add(i, bp.Process(noise.Next()) * Note(t, 0.6f, length, 0.35f) * 2.5f);
    }
    Tone(tr, 0, length, 220, 880, 0.12f, warm, Held(0.5f, 0.35f));
}

void ConfettiPop(Track& tr) {
    NoiseHit(tr, 0, 0.03f, 1.0f, 14, 1500, 12000);
    Thump(tr, 0, 0.06f, 300, 120, 0.5f);
    Noise rnd(15);
    for (int k = 0; k < 18; ++k) {  // crackles falling off
        // Multiplying two draws bunches the crackles towards the start. The latest time is 0.43 s,
        // where the gain below is still 0.035; past 0.5 s it would turn negative.
        float at = 0.03f + rnd.Range(0, 0.4f) * rnd.Range(0.2f, 1.0f);
        NoiseHit(tr, at, 0.008f, 0.25f * (1.0f - at * 2), 16u + static_cast<uint32_t>(k), 3000, 12000, 3);
    }
}

void WinJingle(Track& tr) {
    const float notes[] = {72, 76, 79, 84};
    // The strokes start at 0, 0.13, 0.26 and 0.39 s and the last rings until 0.89 s, under the
    // chord that enters at 0.55 s and ends with the clip at 1.8 s.
    for (int k = 0; k < 4; ++k) Tone(tr, k * 0.13f, 0.5f, Midi(notes[k]), Midi(notes[k]), 0.7f, bell, Hit(0.005f));
    ToneShape ring = Hit(0.01f);
    ring.vibratoHz = 5.0f;
    ring.vibratoDepth = 0.003f;
    for (float note : {72.0f, 76.0f, 79.0f, 84.0f, 88.0f}) Tone(tr, 0.55f, 1.25f, Midi(note), Midi(note), 0.35f, bell, ring);
}

void WallCrash(Track& tr) {
    ClosingNoise(tr, 0, tr.seconds(), 17, 6000.0f, 4.0f, 400.0f, 0.003f, 5);
    Noise rnd(18);
    for (int k = 0; k < 6; ++k) {  // boxes tumbling
        float at = rnd.Range(0.0f, 0.35f), f = rnd.Range(110, 220);
        Thump(tr, at, 0.18f, f, f * 0.45f, rnd.Range(0.5f, 0.9f));
    }
}


// A row sets either `make` or `compose`; MakeClip tests `compose` first and calls `make` without a
// check when it is null.
struct ClipRow {
    const char* name;
    float seconds;
    bool loops;   // loops are made seamless and get no end fades
    float peak;   // the clip is scaled to this peak
    void (*make)(Track&);
    // A tune is streamed from its score instead: `rawPeak` is its loudest sample before scaling,
    // so a stream knows its gain without rendering the tune whole first (a test keeps it true).
    void (*compose)(Score&) = nullptr;
    // Must be above zero wherever `compose` is set, since the stream's gain divides by it. A
    // changed score needs a new value, which RenderWhole measures.
    float rawPeak = 0;
};

// The table, in the order the worker makes them: what the menu plays first. The game asks for
// a clip by its name (content::GameClips::Get).
const ClipRow kClips[] = {
    {"button", 0.06f, false, 0.55f, ButtonClick},
    // The menu tune alone is as loud as the race's mix of music and sounds (-22.6 dBFS RMS).
    {"menuMusic", 34.2857f, true, 0.46f, nullptr, MenuMusic, 1.06229246f},  // 16 bars at 112 beats a minute
    {"raceCountdown", 0.32f, false, 0.7f, CountdownBeep},
    {"raceStart", 0.9f, false, 0.75f, StartHorn},
    {"crowdStart", 3.0f, false, 0.7f, CrowdStart},
    {"raceMusic", 40.0f, true, 0.6f, nullptr, RaceMusic, 1.23577619f},  // 24 bars at 144 beats a minute
    {"crowdEnd", 4.0f, true, 0.5f, CrowdLoop},
    {"bounceSmall", 0.4f, false, 0.7f, BounceSmall},
    {"bounceBig", 0.8f, false, 0.8f, BounceBig},
    {"splash", 0.9f, false, 0.7f, Splash},
    {"punch", 0.28f, false, 0.8f, Punch},
    {"land", 0.22f, false, 0.7f, Land},
    {"stepHit", 0.25f, false, 0.7f, StepHit},
    {"speedup", 1.0f, false, 0.7f, SpeedUp},
    {"confetti", 0.5f, false, 0.7f, ConfettiPop},
    {"win", 1.8f, false, 0.75f, WinJingle},
    {"wallCrash", 1.0f, false, 0.85f, WallCrash},
};

// Rounds to the nearest frame, so a product landing a hair under a whole number doesn't lose one:
// 0.9 s gives 39690.
int FramesOf(const ClipRow& row) { return static_cast<int>(std::lround(row.seconds * GameClips::sampleRate)); }

// Only for rows with `compose`, which is called unchecked.
Score ScoreOf(const ClipRow& row) {
    Score score(GameClips::sampleRate, FramesOf(row));
    row.compose(score);
    return score;
}

platform::AudioClipPtr MakeClip(const ClipRow& row) {
    const int frames = FramesOf(row);
    if (row.compose) {
        return std::make_shared<platform::AudioClip>(
            row.name, GameClips::sampleRate, 1, frames, [row]() -> platform::AudioClip::StreamSource {
                // The score is prepared once here, and the inner function builds a new stream from
                // it at each call. For the menu tune the gain is 0.46 / 1.06229, about 0.433.
                auto prepared = platform::synth::ScoreStream::Prepare(ScoreOf(row), row.peak / row.rawPeak);
                return [prepared] { return std::make_unique<platform::synth::ScoreStream>(prepared); };
            });
    }
    return std::make_shared<platform::AudioClip>(row.name, GameClips::sampleRate, 1, frames,
                                                 [row, frames](std::vector<float>& samples) {
                                                     Track tr(GameClips::sampleRate, frames, row.loops);
                                                     row.make(tr);
                                                     // Set again after the recipe, so Finish sees the
                                                     // row's own flag whatever the recipe did to the
                                                     // track.
                                                     tr.loop = row.loops;
                                                     platform::synth::Finish(tr, row.peak);
                                                     // A recipe may swap in a buffer of another length,
                                                     // as CrowdLoop can; this cuts it or pads it with
                                                     // silence to the size the clip asked for.
                                                     tr.data.resize(samples.size(), 0.0f);
                                                     samples = std::move(tr.data);
                                                 });
}

}  // namespace

GameClips::GameClips() {
    for (const ClipRow& row : kClips) clips_.push_back(MakeClip(row));
}

// The copy starts without a worker, so its MakeSome returns false until its own MakeAhead is
// called.
GameClips::GameClips(const GameClips& other) : clips_(other.clips_) {}

GameClips::~GameClips() = default;

GameClips& GameClips::Shared() {
    static GameClips clips;
    return clips;
}

platform::AudioClipPtr GameClips::Get(std::string_view name) const {
    for (const platform::AudioClipPtr& clip : clips_)
        if (clip->name == name) return clip;
    platform::Log::Error("no sound named " + std::string(name));
    return nullptr;
}

GameClips::WholeTune GameClips::RenderWhole(std::string_view name) {
    WholeTune whole;
    for (const ClipRow& row : kClips) {
        if (row.name != name || !row.compose) continue;
        Track tr(sampleRate, FramesOf(row), true);
        ScoreOf(row).RenderInto(tr);
        // Measured before Finish scales the samples; afterwards it would only show the row's
        // `peak`.
        for (float v : tr.data) whole.rawPeak = std::max(whole.rawPeak, std::abs(v));
        platform::synth::Finish(tr, row.peak);
        for (float v : tr.data) whole.pcm.push_back(platform::ToPcm16(v));
    }
    return whole;
}

// Later calls keep the first worker.
void GameClips::MakeAhead() {
    if (!worker_) worker_ = std::make_unique<platform::AudioClipWorker>(clips_);
}

// False before MakeAhead too, so a caller looping on it stops.
bool GameClips::MakeSome(std::chrono::duration<double, std::milli> budget) { return worker_ && worker_->MakeSome(budget); }

}  // namespace content
