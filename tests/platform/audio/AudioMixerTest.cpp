/*
 * Drives an AudioMixer without a sound device: each test renders blocks of samples on demand and
 * measures them. Calls such as a stop or a level change go between two renders, so their effect
 * shows in the next block, and joining the blocks shows what happens at the seam. Two measurements
 * carry most checks: the largest step between neighbouring samples, which exposes a click, and the
 * time of the last non-zero sample, which shows when a sound ended. Timings allow for the limiter,
 * which delays all output by about 5 ms.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/audio/AudioMixer.h"

using namespace platform;

namespace {

constexpr int kRate = 44100;

// The wave starts at zero, so starting it makes no step of its own. It also loops smoothly when
// seconds times hz is whole: 0.5 s at 150 Hz is exactly 75 cycles.
AudioClipPtr SineClip(float seconds, float hz, float amp) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amp * std::sin(2 * 3.14159265f * hz * static_cast<float>(i) / kRate);
    return std::make_shared<AudioClip>("sine", kRate, 1, std::move(s));
}

// The buffer holds interleaved samples while the mixer is asked for frames, hence the
// multiplication and then the division by the channel count.
std::vector<float> Render(AudioMixer& mixer, float seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate) * mixer.channels());
    mixer.Render(out.data(), static_cast<int>(out.size()) / mixer.channels());
    return out;
}

// Compares each sample with the one a frame earlier in the same channel. Comparing direct
// neighbours in stereo would measure the difference between left and right instead.
float LargestStep(const std::vector<float>& s, int channels) {
    float step = 0;
    for (size_t i = static_cast<size_t>(channels); i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - channels]));
    return step;
}

// Seconds from the start of `s` until it stays silent.
float SilentAfter(const std::vector<float>& s, int channels) {
    // Only an exact zero counts as silence, so a fade has to reach zero and not merely come close.
    // A buffer with no sound at all gives 0.
    size_t last = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] != 0.0f) last = i;
    // The integer division turns a sample index into a frame index before it becomes seconds.
    return static_cast<float>(last / channels) / kRate;
}

// Every way a playing sound can be silenced ends in a short fade, never a cut: the largest step
// stays that of the wave itself, and the sound is gone 5 to 20 ms after the stop.
TEST(AudioMixer, EveryStopFadesOutInsteadOfCutting) {
    struct Case {
        const char* name;
        std::function<void(AudioMixer&)> stop;
    };
    // The replacing clip holds only zeros, so anything still heard after that Play is the old
    // sound fading.
    const Case cases[] = {
        {"stop", [](AudioMixer& m) { m.Stop(7); }},
        {"level to zero", [](AudioMixer& m) { m.SetLevel(7, 0.0f, 0.0f); }},
        {"pause", [](AudioMixer& m) { m.SetPaused(true); }},
        {"replaced by a silent clip", [](AudioMixer& m) { m.Play(7, SineClip(1.0f, 200, 0.0f), 1, 0, 1, true); }},
    };
    // A low, loud wave: cut anywhere, it would jump by up to its whole height.
    AudioClipPtr wave = SineClip(0.5f, 150, 0.9f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer mixer(kRate, 2);
        mixer.Play(7, wave, 1.0f, 0.0f, 1.0f, true);
        std::vector<float> before = Render(mixer, 0.1234f);  // stop mid-wave
        const float ownStep = LargestStep(before, 2);
        c.stop(mixer);
        std::vector<float> after = Render(mixer, 0.1f);
        std::vector<float> joined = before;
        // The blocks are measured as one signal because a cut would sit between the last frame of
        // the first and the first frame of the second.
        joined.insert(joined.end(), after.begin(), after.end());
        // In the clip itself the wave moves at most about 0.019 per sample (0.9 * 2 pi * 150 /
        // 44100), while a cut at its crest would jump by 0.9.
        EXPECT_LE(LargestStep(joined, 2), ownStep * 1.2f);
        float gone = SilentAfter(after, 2) - 0.005f;  // less the limiter's look-ahead
        EXPECT_GE(gone, 0.004f);
        EXPECT_LE(gone, 0.020f);
    }
}

// The clip lasts 2 s and only 0.7 s is rendered, so it cannot run out during the test and the
// voice must still be there at the end.
TEST(AudioMixer, ResumingFromPauseFadesBackInWhereItStopped) {
    AudioMixer mixer(kRate, 1);
    mixer.Play(1, SineClip(2.0f, 150, 0.9f), 1.0f, 0.0f, 1.0f, false);
    std::vector<float> s = Render(mixer, 0.2f);
    const float ownStep = LargestStep(s, 1);
    mixer.SetPaused(true);
    std::vector<float> paused = Render(mixer, 0.3f);
    EXPECT_EQ(paused.back(), 0.0f);
    mixer.SetPaused(false);
    std::vector<float> resumed = Render(mixer, 0.2f);
    // Both seams, into the pause and out of it, end up inside the measured signal.
    s.insert(s.end(), paused.begin(), paused.end());
    s.insert(s.end(), resumed.begin(), resumed.end());
    EXPECT_LE(LargestStep(s, 1), ownStep * 1.2f);
    EXPECT_EQ(mixer.playingVoices(), 1) << "held while paused, not dropped";
}

TEST(AudioMixer, PanPlacesASoundBySideAndOneShotsCannotBeStopped) {
    AudioMixer mixer(kRate, 2);
    AudioClipPtr tone = SineClip(0.2f, 440, 0.5f);
    mixer.Play(3, tone, 1.0f, 0.8f, 1.0f, false);  // well to the right
    std::vector<float> s = Render(mixer, 0.1f);
    float left = 0, right = 0;
    for (size_t f = 0; f < s.size() / 2; ++f) {
        left = std::max(left, std::abs(s[2 * f]));
        right = std::max(right, std::abs(s[2 * f + 1]));
    }
    EXPECT_GT(right, 3 * left);

    // Id 0 marks a one-shot, which Stop(0) leaves playing.
    mixer.Play(0, tone, 1.0f, 0.0f, 1.0f, false);
    mixer.Stop(0);
    mixer.Stop(3);
    // Voice 3 has 0.1 s of its clip left when stopped. After 0.05 s it can only be gone because
    // the stop worked, which leaves the one-shot as the single voice.
    Render(mixer, 0.05f);
    EXPECT_EQ(mixer.playingVoices(), 1);
    Render(mixer, 0.2f);
    EXPECT_EQ(mixer.playingVoices(), 0) << "a one-shot ends with its clip";
}

TEST(AudioMixer, PitchPlaysTheClipFasterAndClipsAreMadeOnFirstPlay) {
    int made = 0;
    // The samples are a constant, not a wave, so the last non-zero one marks the true end of the
    // clip.
    auto clip = std::make_shared<AudioClip>("lazy", kRate, 1, kRate / 10, [&](std::vector<float>& s) {
        ++made;
        std::fill(s.begin(), s.end(), 0.25f);
    });
    EXPECT_FALSE(clip->ready());
    AudioMixer mixer(kRate, 1);
    mixer.Play(1, clip, 1.0f, 0.0f, 2.0f, false);
    EXPECT_TRUE(clip->ready());
    std::vector<float> s = Render(mixer, 0.2f);
    // 0.1 s at twice the speed: heard for 0.05 s (plus the limiter's look-ahead).
    EXPECT_NEAR(SilentAfter(s, 1), 0.055f, 0.002f);
    // A second voice on the same clip must reuse the samples already made.
    mixer.Play(2, clip, 1.0f, 0.0f, 1.0f, false);
    EXPECT_EQ(made, 1);
}

// A stream that plays back samples it holds, looping, and counts its life.
struct CountedStream : AudioStream {
    // Both arguments are kept by reference, so the samples and the counter must outlive the
    // stream.
    CountedStream(const std::vector<int16_t>& pcm, int& alive) : pcm(pcm), alive(alive) { ++alive; }
    ~CountedStream() override { --alive; }
    // The position only grows and is wrapped on each read, so one call may cross the loop point
    // and still fill all the frames asked for.
    void Read(int16_t* out, int frames) override {
        for (int i = 0; i < frames; ++i) out[i] = pcm[static_cast<size_t>(at++ % static_cast<int64_t>(pcm.size()))];
    }
    const std::vector<int16_t>& pcm;
    int& alive;
    int64_t at = 0;
};

TEST(AudioMixer, AStreamedClipPlaysExactlyAsTheSameSamplesHeldWhole) {
    // Not a whole number of the stream's blocks long, so the loop point falls inside one.
    const int frames = kRate / 10 + 37;
    std::vector<float> samples(frames);
    // The second sine does not complete whole cycles in the clip, so the wave jumps at the loop
    // point and a loop that is off by a frame would show.
    for (int i = 0; i < frames; ++i) samples[i] = 0.5f * std::sin(2 * 3.14159265f * 7 * i / frames) + 0.2f * std::sin(i * 0.3f);
    auto whole = std::make_shared<AudioClip>("whole", kRate, 1, samples);
    int alive = 0, opened = 0;
    // The outer function supplies the source; the inner one opens a new stream from it. The stream
    // reads the 16-bit samples of the whole clip, so both voices play the same data.
    auto streamed = std::make_shared<AudioClip>("streamed", kRate, 1, frames, [&]() -> AudioClip::StreamSource {
        return [&]() -> std::unique_ptr<AudioStream> {
            ++opened;
            return std::make_unique<CountedStream>(whole->pcm(), alive);
        };
    });
    struct Case {
        float pitch;
        bool loop;
        int channels;
    };
    // In 0.35 s the first two cases loop several times. The third, unlooped at 0.61 speed, reaches
    // its end after about 0.165 s and is silent from there.
    for (const Case& c : {Case{1.0f, true, 2}, Case{1.37f, true, 1}, Case{0.61f, false, 2}}) {
        SCOPED_TRACE(c.pitch);
        AudioMixer a(kRate, c.channels), b(kRate, c.channels);
        a.Play(1, whole, 0.8f, 0.3f, c.pitch, c.loop);
        b.Play(1, streamed, 0.8f, 0.3f, c.pitch, c.loop);
        EXPECT_EQ(Render(a, 0.35f), Render(b, 0.35f)) << "past the loop point";
        a.SetLevel(1, 0.2f, -0.5f);
        b.SetLevel(1, 0.2f, -0.5f);
        a.Stop(1);
        b.Stop(1);
        EXPECT_EQ(Render(a, 0.3f), Render(b, 0.3f)) << "through the fade";
        EXPECT_EQ(b.playingVoices(), 0);
        EXPECT_EQ(alive, 1) << "a finished voice's stream is not freed on the device's thread";
        // This clip opens no stream of its own, so the count can drop to exactly zero.
        b.Play(2, whole, 1.0f, 0.0f, 1.0f, false);
        EXPECT_EQ(alive, 0) << "the next play frees it";
    }
    EXPECT_EQ(opened, 3) << "one stream for each play";
}

}  // namespace
