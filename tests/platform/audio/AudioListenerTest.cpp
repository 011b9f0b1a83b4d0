#include <gtest/gtest.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

using namespace platform;

namespace {

TEST(AudioListener, LevelFallsWithDistanceToSilenceAtTheFarEnd) {
    const float minD = 15, maxD = 80;
    EXPECT_FLOAT_EQ(AudioListener::Rolloff(0, minD, maxD), 1.0f);
    EXPECT_FLOAT_EQ(AudioListener::Rolloff(minD, minD, maxD), 1.0f);
    EXPECT_EQ(AudioListener::Rolloff(maxD, minD, maxD), 0.0f);
    EXPECT_EQ(AudioListener::Rolloff(500, minD, maxD), 0.0f);
    float last = 1.0f;
    for (float d = minD + 1; d < maxD; d += 1) {
        float g = AudioListener::Rolloff(d, minD, maxD);
        EXPECT_LT(g, last) << d;
        last = g;
    }
    // Twice as far is about half as loud at first (-6 dB), and quiet well before the end.
    EXPECT_NEAR(AudioListener::Rolloff(2 * minD, minD, maxD), 0.5f, 0.05f);
    EXPECT_LT(AudioListener::Rolloff(60, minD, maxD), 0.15f);
}

class SpatialSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::SetBackend(nullptr);
        Audio::recorder()->Clear();
        ear = scene.CreateGameObject("mainCam");
        ear->AddComponent<AudioListener>();
        ear->transform().SetEulerAngles({0, 90, 0});  // looking along +X: its right is -Z
        runner = scene.CreateGameObject("Runner 3");
        source = runner->AddComponent<AudioSource>();
        source->spatial = true;
        scene.Frame(1.0f / 60);
    }
    const AudioEvent& Last() { return Audio::recorder()->events().back(); }
    Scene scene;
    GameObject* ear = nullptr;
    GameObject* runner = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(SpatialSourceTest, SoundsAreHeardFromTheListenerBySide) {
    AudioClipPtr land = std::make_shared<AudioClip>("land", 1000, 1, std::vector<float>(100, 0.1f));
    struct Case {
        Vector3 at;
        float volume;
        float pan;  // sign only
    };
    const Case cases[] = {
        {{10, 0, 0}, 1.0f, 0},                                       // ahead, near: full, centred
        {{0, 0, -40}, AudioListener::Rolloff(40, 15, 80), 1},      // to the right
        {{0, 0, 40}, AudioListener::Rolloff(40, 15, 80), -1},      // to the left
        {{0, 0, 120}, 0.0f, -1},                                     // beyond hearing
    };
    for (const Case& c : cases) {
        runner->transform().SetPosition(c.at);
        source->PlayOneShot(land, 0.5f);
        EXPECT_NEAR(Last().volume, 0.5f * c.volume, 1e-4f) << c.at.x << "," << c.at.z;
        if (c.pan == 0) EXPECT_NEAR(Last().pan, 0.0f, 1e-4f);
        else EXPECT_GT(Last().pan * c.pan, 0.5f);
    }
    // Without the spatial mark a source is heard as it is, wherever it is.
    source->spatial = false;
    source->PlayOneShot(land, 0.5f);
    EXPECT_FLOAT_EQ(Last().volume, 0.5f);
}

TEST_F(SpatialSourceTest, APlayingSoundFollowsItsSource) {
    source->clip = std::make_shared<AudioClip>("wallCrash", 1000, 1, std::vector<float>(2000, 0.1f));
    runner->transform().SetPosition({10, 0, 0});
    source->Play();
    EXPECT_FLOAT_EQ(Last().volume, 1.0f);
    // The silent backend takes no levels, so watch them go out through a recording backend.
    struct Levels : SilentAudioBackend {
        float volume = -1;
        void SetLevel(uint64_t, float v, float) override { volume = v; }
    };
    auto levels = std::make_unique<Levels>();
    Levels* seen = levels.get();
    Audio::SetBackend(std::move(levels));
    runner->transform().SetPosition({70, 0, 0});
    scene.Frame(1.0f / 60);
    EXPECT_NEAR(seen->volume, AudioListener::Rolloff(70, 15, 80), 1e-4f);
    Audio::SetBackend(nullptr);
}

}  // namespace
