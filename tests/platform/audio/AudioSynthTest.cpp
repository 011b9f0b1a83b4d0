/*
 * Generates the game's clips and judges the samples themselves: length, loudness, peak and how
 * each clip begins and ends. A table gives every clip its allowed length in seconds and says
 * whether it loops, which decides how its ends are judged. A last test generates two clips twice
 * and expects identical samples.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioSynth.h"

using namespace platform;

namespace {

TEST(AudioSynth, EveryGameClipIsThereAndSoundsClean) {
    GameClips clips = AudioSynth::CreateAll();
    struct Case {
        const char* name;
        float minLength, maxLength;
        bool loops;
    };
    const Case cases[] = {
        {"raceCountdown", 0.15f, 0.5f, false}, {"raceStart", 0.4f, 1.5f, false},  {"crowdStart", 1.5f, 4.0f, false},
        {"crowdEnd", 2.0f, 8.0f, true},        {"menuMusic", 4.0f, 16.0f, true},  {"button", 0.02f, 0.2f, false},
        {"bounceSmall", 0.2f, 0.8f, false},    {"bounceBig", 0.4f, 1.2f, false},  {"splash", 0.4f, 1.5f, false},
        {"punch", 0.1f, 0.5f, false},          {"land", 0.1f, 0.5f, false},       {"stepHit", 0.1f, 0.5f, false},
        {"speedup", 0.5f, 1.5f, false},        {"confetti", 0.2f, 1.0f, false},   {"win", 1.0f, 3.0f, false},
        {"wallCrash", 0.4f, 1.5f, false},
    };
    // A clip added to the game without a row in the table fails here instead of going unchecked.
    EXPECT_EQ(clips.All().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClipPtr clip = clips.Find(c.name);
        // Stops the test at a missing clip, since the lines below dereference it.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_GE(clip->length(), c.minLength);
        EXPECT_LE(clip->length(), c.maxLength);
        double energy = 0;
        float peak = 0;
        for (float s : clip->samples) {
            // Checked first because std::max(peak, NaN) keeps the old peak, so a NaN would pass
            // the peak test unnoticed.
            ASSERT_TRUE(std::isfinite(s));
            energy += double(s) * s;
            peak = std::max(peak, std::abs(s));
        }
        // This is the root mean square, so one loud spike in a nearly silent clip does not count
        // for much.
        EXPECT_GT(std::sqrt(energy / clip->samples.size()), 0.01) << "too quiet";
        EXPECT_LE(peak, 0.9f) << "too close to clipping";
        const float first = clip->samples.front(), last = clip->samples.back();
        if (c.loops) {
            // The end runs on into the start: no bigger step than the sound makes anyway.
            float typicalStep = 0;
            for (size_t i = 1; i < clip->samples.size(); ++i)
                typicalStep = std::max(typicalStep, std::abs(clip->samples[i] - clip->samples[i - 1]));
            EXPECT_LE(std::abs(last - first), typicalStep);
        } else {
            EXPECT_LT(std::abs(first), 0.01f) << "starts with a click";
            EXPECT_LT(std::abs(last), 0.01f) << "ends with a click";
        }
    }
}

TEST(AudioSynth, ClipsAreTheSameOnEveryRun) {
    // Each call builds the clip afresh and the samples must match exactly, so any noise in it has
    // to repeat from call to call.
    EXPECT_EQ(AudioSynth::Splash()->samples, AudioSynth::Splash()->samples);
    EXPECT_EQ(AudioSynth::CrowdLoop()->samples, AudioSynth::CrowdLoop()->samples);
}

}  // namespace
