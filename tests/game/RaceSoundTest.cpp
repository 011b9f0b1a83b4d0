// The race as the player hears it: through the real game scene, headless, with the recorder
// noting the level every sound was played at.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "runners/PlayerScript.h"
#include "scene/GameSceneFixture.h"

namespace {

// The menu's music heard through the real mixer: switching the sound off fades it out over
// a few milliseconds instead of cutting the wave.
TEST_F(GameSceneFixture, SwitchingSoundOffFadesTheMusicOut) {
    auto device = std::make_unique<platform::MixerAudioBackend>(44100, 2);
    platform::AudioMixer& mixer = device->mixer();
    platform::Audio::SetBackend(std::move(device));
    std::vector<int16_t> out;
    auto frame = [&] {
        scene->Frame(platform::Time::fixedDeltaTime);
        size_t at = out.size();
        out.resize(at + 735 * 2);  // a 60th of a second
        mixer.Render(out.data() + at, 735);
    };
    Build();
    while (!gm->audioSourceLooping->isPlaying() && out.size() < 44100 * 2 * 30) frame();
    ASSERT_TRUE(gm->audioSourceLooping->isPlaying());
    for (int i = 0; i < 30; ++i) frame();
    const size_t switchedAt = out.size() / 2;
    gm->SwitchSound();
    ASSERT_TRUE(gm->race.soundOff);
    for (int i = 0; i < 6; ++i) frame();
    platform::Audio::SetBackend(nullptr);

    auto level = [&](float fromMs, float toMs) {  // the peak over a stretch after the switch
        int peak = 0;
        for (size_t f = switchedAt + size_t(fromMs * 44.1f); f < switchedAt + size_t(toMs * 44.1f); ++f)
            peak = std::max({peak, std::abs(int(out[2 * f])), std::abs(int(out[2 * f + 1]))});
        return peak;
    };
    const float lookAhead = 5.0f;  // the limiter's, in ms
    EXPECT_GT(level(0, lookAhead), 300) << "the music was playing";
    EXPECT_GT(level(lookAhead + 3, lookAhead + 4), 0) << "still fading 3 ms on";
    EXPECT_EQ(level(lookAhead + 20, 100), 0) << "silent within 20 ms";
}

// The player's own runner is not placed in the world: in the far view, with the flight camera
// well out of the runner's full-level range, its splash into the water is heard at full level.
TEST_F(GameSceneFixture, ThePlayersOwnSoundsAreHeardAtFullLevelFromTheFarView) {
    Build();
    ASSERT_TRUE(StepToMenu());
    gm->SwitchCameraMode(static_cast<int>(track::RaceState::camView::far));
    ASSERT_TRUE(StartRaceToGo());
    runners::PlayerScript* player = gm->GetPlayerScript();
    ASSERT_NE(player, nullptr);
    auto* audio = platform::Audio::recorder();
    audio->Clear();
    // Nobody steers: the first flight ends in the water.
    ASSERT_TRUE(StepUntil([&] { return player->inWater; }, 60.0f));
    platform::AudioListener* ear = platform::AudioListener::Current();
    ASSERT_NE(ear, nullptr);
    EXPECT_GT(platform::Vector3::Distance(player->transform().Position(), ear->transform().Position()), 20.0f);

    int splashes = 0;
    for (const platform::AudioEvent& e : audio->events()) {
        if (e.kind != platform::AudioEvent::Kind::OneShot || e.voice != player->audioSource->voice()) continue;
        if (e.clip == player->splash->name) ++splashes;
        EXPECT_FLOAT_EQ(e.pan, 0.0f) << e.clip;
        const float scale = e.clip == player->speedup->name ? 0.5f : 1.0f;  // a pickup's whoosh is half level
        EXPECT_FLOAT_EQ(e.volume, scale * platform::AudioListener::volume) << e.clip;
    }
    EXPECT_EQ(splashes, 1);
}

// Once the player is out and the camera stays with the swimmer, the runners racing on are heard
// from there: a sound from far away is faint or silent, never at full level.
TEST_F(GameSceneFixture, AfterThePlayerIsOutFarRunnersAreQuiet) {
    Build();
    ASSERT_TRUE(StepToMenu());
    ASSERT_TRUE(StartRaceToGo());
    runners::PlayerScript* player = gm->GetPlayerScript();
    ASSERT_NE(player, nullptr);
    // Nobody steers: the player's first flight ends in the water.
    ASSERT_TRUE(StepUntil([&] { return player->inWater; }, 60.0f));
    platform::AudioListener* ear = platform::AudioListener::Current();
    ASSERT_NE(ear, nullptr);

    std::map<uint64_t, platform::GameObject*> runnerOf;
    for (platform::GameObject* runner : scene->FindGameObjectsWithTag("Runner"))
        if (auto* source = runner->GetComponent<platform::AudioSource>()) runnerOf[source->voice()] = runner;
    auto* audio = platform::Audio::recorder();
    audio->Clear();

    int heard = 0, loud = 0;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        size_t seen = audio->events().size();
        scene->Frame(platform::Time::fixedDeltaTime);
        for (size_t i = seen; i < audio->events().size(); ++i) {
            const platform::AudioEvent& e = audio->events()[i];
            auto runner = runnerOf.find(e.voice);
            if (e.kind != platform::AudioEvent::Kind::OneShot || runner == runnerOf.end()) continue;
            ++heard;
            float d = platform::Vector3::Distance(runner->second->transform().Position(), ear->transform().Position());
            // Within a frame a runner moves under a metre.
            EXPECT_LE(e.volume, platform::AudioListener::Rolloff(d - 1.0f, 15.0f, 80.0f) + 1e-4f) << e.clip << " at " << d << " m";
            if (d > 81.0f) {
                EXPECT_EQ(e.volume, 0.0f) << e.clip << " at " << d << " m";
            }
            if (e.volume > 0.5f) ++loud;
        }
    }
    EXPECT_GE(heard, 5) << "the runners go on making sounds";
    EXPECT_LT(loud * 4, heard) << "most of them far off";
}

}  // namespace
