/*
 * Checks the game's sounds for length, loudness, clean ends and repeatable samples, then compares
 * the streamed tunes with their whole render and listens for clipping in a crowded mix. Most tests
 * share one set through Clips(), which makes every clip ready, and measure it through SamplesOf,
 * so held and streamed clips are treated alike. The test of first use builds its own set, because
 * it has to see clips that are not ready yet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <memory>
#include <vector>

#include "content/GameClips.h"
#include "platform/audio/AudioMixer.h"

using namespace platform;

namespace {

// The static is initialised once, so only the first caller waits for the clips to be made.
const content::GameClips& Clips() {
    static content::GameClips& clips = [] () -> content::GameClips& {
        for (const AudioClipPtr& c : content::GameClips::Shared().All()) c->EnsureReady();
        return content::GameClips::Shared();
    }();
    return clips;
}

// What a clip plays: its samples, or a streamed clip's first pass.
std::vector<int16_t> SamplesOf(const AudioClip& clip) {
    // A streamed clip's pcm() is empty, so its samples have to be read from a newly opened stream.
    if (!clip.streamed()) return clip.pcm();
    std::vector<int16_t> pcm(static_cast<size_t>(clip.frames() * clip.channels));
    clip.OpenStream()->Read(pcm.data(), static_cast<int>(clip.frames()));
    return pcm;
}

TEST(GameClips, EveryClipIsThereAndSoundsClean) {
    struct Case {
        const char* name;
        float minLength, maxLength;
        bool loops;
    };
    const Case cases[] = {
        {"raceCountdown", 0.15f, 0.5f, false}, {"raceStart", 0.4f, 1.5f, false},   {"crowdStart", 1.5f, 4.0f, false},
        {"crowdEnd", 2.0f, 8.0f, true},        {"menuMusic", 30.0f, 60.0f, true},  {"raceMusic", 30.0f, 60.0f, true},
        {"button", 0.02f, 0.2f, false},        {"bounceSmall", 0.2f, 0.8f, false}, {"bounceBig", 0.4f, 1.2f, false},
        {"splash", 0.4f, 1.5f, false},         {"punch", 0.1f, 0.5f, false},       {"land", 0.1f, 0.5f, false},
        {"stepHit", 0.1f, 0.5f, false},        {"speedup", 0.5f, 1.5f, false},     {"confetti", 0.2f, 1.0f, false},
        {"win", 1.0f, 3.0f, false},            {"wallCrash", 0.4f, 1.5f, false},
    };
    // With distinct names in the table and each one looked up below, equal counts mean that a clip
    // added without a row fails here.
    EXPECT_EQ(Clips().All().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClipPtr clip = Clips().Get(c.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->sampleRate, 44100) << "kept at the mixer's rate";
        EXPECT_GE(clip->length(), c.minLength);
        EXPECT_LE(clip->length(), c.maxLength);
        const std::vector<int16_t> pcm = SamplesOf(*clip);
        ASSERT_EQ(static_cast<int64_t>(pcm.size()), clip->frames());
        double energy = 0;
        int peak = 0;
        for (int16_t s : pcm) {
            // Summed as double: two squares of -32768 already come to 2147483648, one more than a
            // 32-bit int holds.
            energy += double(s) * s;
            peak = std::max(peak, std::abs(int(s)));
        }
        // Root mean square as a share of full scale; the limit of 0.01 is about 328 in sample
        // units.
        EXPECT_GT(std::sqrt(energy / pcm.size()) / 32767, 0.01) << "too quiet";
        // The limit works out at 29490, which leaves a tenth of full scale free above the loudest
        // sample.
        EXPECT_LE(peak, int(0.9 * 32767)) << "too close to clipping";
        const int first = pcm.front(), last = pcm.back();
        if (c.loops) {
            // The end runs on into the start: no bigger step than the sound makes anyway.
            int typicalStep = 0;
            // Despite the name, this is the largest step between neighbouring samples, so the seam
            // may be as steep as the steepest place inside the clip.
            for (size_t i = 1; i < pcm.size(); ++i) typicalStep = std::max(typicalStep, std::abs(pcm[i] - pcm[i - 1]));
            EXPECT_LE(std::abs(last - first), typicalStep);
        } else {
            // A one-shot begins and ends against silence, so its outer samples must be near zero;
            // 330 is about 1% of full scale.
            EXPECT_LT(std::abs(first), 330) << "starts with a click";
            EXPECT_LT(std::abs(last), 330) << "ends with a click";
        }
    }
}

// Needs a set of its own: Clips() would hand over clips that are already ready.
TEST(GameClips, SamplesWaitForTheirFirstUseAndComeOutTheSameEveryTime) {
    content::GameClips fresh;
    for (const AudioClipPtr& c : fresh.All()) EXPECT_FALSE(c->ready()) << c->name;
    AudioClipPtr splash = fresh.Get("splash");
    EXPECT_GT(splash->length(), 0.0f) << "known before it is made";
    splash->EnsureReady();
    // Compares two sets, so making a clip has to give identical samples each time, with no
    // randomness that differs between them.
    EXPECT_EQ(splash->pcm(), Clips().Get("splash")->pcm());
    EXPECT_EQ(fresh.Get("no such sound"), nullptr);
}

// The tunes are never held whole: each play streams its score. What a stream plays, read in
// uneven pieces through the loop point and on round, is the whole render sample for sample.
TEST(GameClips, TheTunesStreamTheirWholeRenderSampleForSampleRoundTheLoop) {
    for (const char* name : {"menuMusic", "raceMusic"}) {
        SCOPED_TRACE(name);
        AudioClipPtr clip = Clips().Get(name);
        ASSERT_TRUE(clip && clip->streamed());
        EXPECT_TRUE(clip->pcm().empty());
        const content::GameClips::WholeTune whole = content::GameClips::RenderWhole(name);
        const size_t n = whole.pcm.size();
        ASSERT_EQ(static_cast<int64_t>(n), clip->frames());
        std::unique_ptr<AudioStream> stream = clip->OpenStream();
        // A third longer than one pass, so the reads cross the loop point and go well into the
        // second round.
        std::vector<int16_t> heard(n + n / 3);
        // Piece lengths run 1, 8, 57, 400, 1258 and so on, staying within 1 to 1543, so reads
        // start and stop at irregular places in the tune.
        for (size_t at = 0, piece = 1; at < heard.size(); at += piece, piece = piece * 7 % 1543 + 1) {
            // Trims the last piece to the space left; the loop then advances by the trimmed length
            // and ends exactly at the buffer's end.
            piece = std::min(piece, heard.size() - at);
            stream->Read(&heard[at], static_cast<int>(piece));
        }
        // The counter is 0 only at the first mismatch, so `first` keeps the earliest differing
        // frame for the message.
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < heard.size(); ++i)
            if (heard[i] != whole.pcm[i % n] && differing++ == 0) first = i;
        EXPECT_EQ(differing, 0u) << "first at frame " << first << " of " << n << "; unscaled, the tune peaks at "
                                 << std::setprecision(9) << whole.rawPeak << ", which the clip table must say";
        int typicalStep = 0;
        for (size_t i = 1; i < n; ++i) typicalStep = std::max(typicalStep, std::abs(whole.pcm[i] - whole.pcm[i - 1]));
        // heard[n] is the first sample of the second round and heard[n - 1] the last of the first.
        EXPECT_LE(std::abs(heard[n] - heard[n - 1]), typicalStep) << "a click where the loop comes round";
    }
}

// The loudest moments of a race, each sound at full level: the countdown's last beep with the
// start horn, the player's tap and the cheer over the music and crowd; then the finish, with
// the cheer, confetti, the jingle and a landing. The mix comes close to full scale but no
// sample reaches it.
TEST(GameClips, TheLoudestMomentsOfARaceNeverClip) {
    struct Moment {
        const char* name;
        std::vector<const char*> clips;
    };
    const Moment moments[] = {
        {"the start", {"raceCountdown", "raceStart", "button", "crowdStart", "bounceBig", "raceMusic", "crowdEnd"}},
        {"the finish", {"crowdStart", "confetti", "win", "land", "splash", "wallCrash", "raceMusic", "crowdEnd"}},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        // A new mixer for each moment, so no voice from the start still sounds at the finish.
        AudioMixer mixer(44100, 2);
        float rawPeak = 0;  // what the clips add up to before headroom and limiter
        std::vector<float> raw(44100 * 2, 0.0f);
        uint64_t voice = 1;
        for (const char* name : m.clips) {
            AudioClipPtr clip = Clips().Get(name);
            ASSERT_TRUE(clip);
            mixer.Play(voice++, clip, 1.0f, 0.0f, 1.0f, true);
            const std::vector<int16_t> pcm = SamplesOf(*clip);
            // Clips shorter than the buffer repeat, so even a brief beep counts towards the sum
            // all the way through.
            for (size_t i = 0; i < raw.size(); ++i) raw[i] += pcm[i % pcm.size()] / 32767.0f;
        }
        for (float v : raw) rawPeak = std::max(rawPeak, std::abs(v));
        // Without this the checks below could pass on a mix that never needed holding down.
        ASSERT_GT(rawPeak, 1.0f) << "the moment is loud enough to clip without the limiter";
        std::vector<int16_t> out(44100 * 2);
        mixer.Render(out.data(), 44100);
        int peak = 0;
        for (int16_t s : out) peak = std::max(peak, std::abs(int(s)));
        EXPECT_LT(peak, 32767);
        // Rounded up to allow for a sample rounded to the next integer: a ceiling of 0.98 would
        // give 32111.66, so 32112 passes.
        EXPECT_LE(peak, int(std::ceil(mixer.ceiling() * 32767)));
        // A silent mix would meet both upper limits, so the peak must also pass roughly half of
        // full scale.
        EXPECT_GT(peak, 16000) << "held down, not silenced";
    }
}

}  // namespace
