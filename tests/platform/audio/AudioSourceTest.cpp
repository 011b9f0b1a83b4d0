/*
 * Checks AudioSource through the events that the recorder logs and through the playing state the
 * source reports. No sound is rendered: playback time moves only when the scene runs a frame, so
 * each test plays something, steps a number of 1/60 s frames and looks again. The recorder is
 * shared through Audio, so the set-up empties it before each test.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

// At 1000 samples a second each sample is one millisecond, so 0.5 s is 500 samples.
AudioClipPtr Clip(const char* name, float seconds) {
    return std::make_shared<AudioClip>(name, 1000, 1, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.1f));
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With no backend set, Audio falls back to the recorder the tests read.
        Audio::SetBackend(nullptr);
        Audio::recorder()->Clear();
        object = scene.CreateGameObject("GameManager");
        source = object->AddComponent<AudioSource>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60);
    }
    Scene scene;
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayRecordsAndLastsTheClipLengthInUnscaledTime) {
    Frames(1);
    source->clip = Clip("raceCountdown", 0.5f);
    source->SetVolume(0.8f);
    source->Play();
    ASSERT_EQ(Audio::recorder()->events().size(), 1u);
    const AudioEvent& e = Audio::recorder()->events()[0];
    EXPECT_EQ(e.kind, AudioEvent::Kind::Play);
    EXPECT_EQ(e.clip, "raceCountdown");
    EXPECT_EQ(e.source, "GameManager");
    EXPECT_FLOAT_EQ(e.volume, 0.8f);
    EXPECT_EQ(e.frame, 1);

    Time::SetTimeScale(0.0f);  // the pause does not stop sound
    // The 0.5 s clip spans exactly 30 frames: after 29 it is still playing and the next one ends
    // it.
    Frames(29);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 29.0f / 60, 1e-4f);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());

    // Twice as fast, half as long.
    source->SetPitch(2.0f);
    source->Play();
    // At pitch 2 the clip lasts 0.25 s, which is 15 frames.
    Frames(14);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopsPlayUntilStoppedAndStopWithTheirObject) {
    source->clip = Clip("menuMusic", 0.25f);
    source->loop = true;
    source->Play();
    Frames(40);
    EXPECT_TRUE(source->isPlaying());
    // 40 frames are 0.667 s, so two loops of 0.25 s have passed and the position is 0.167 s into
    // the third.
    EXPECT_NEAR(source->time(), std::fmod(40.0f / 60, 0.25f), 1e-4f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    const auto& events = Audio::recorder()->events();
    // Play, Stop, Play, Stop: the last one comes from deactivating the object, with no call to
    // Stop.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3].kind, AudioEvent::Kind::Stop);
    source->Play();  // an inactive source plays nothing
    EXPECT_EQ(Audio::recorder()->events().size(), 4u);
}

TEST_F(AudioSourceTest, OneShotsScaleTheVolumeAndLeaveThePlayingStateAlone) {
    source->SetVolume(0.5f);
    source->PlayOneShot(Clip("crowdStart", 1.0f), 0.75f);
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(Audio::recorder()->playCount(), 1u);
    EXPECT_EQ(Audio::recorder()->events()[0].kind, AudioEvent::Kind::OneShot);
    // The volume of the source and that of the call multiply: 0.5 * 0.75 = 0.375.
    EXPECT_FLOAT_EQ(Audio::recorder()->events()[0].volume, 0.375f);

    // Nothing to play is silence, not an error.
    source->PlayOneShot(nullptr);
    source->clip = nullptr;
    source->Play();
    EXPECT_EQ(Audio::recorder()->playCount(), 1u);
}

}  // namespace
