// The race as the player hears it: through the real game scene, headless, with the recorder
// noting the level every sound was played at.
#include <map>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "runners/PlayerScript.h"
#include "scene/GameSceneFixture.h"

namespace {

// Once the player is out and the camera stays with the swimmer, the runners racing on are heard
// from there: a sound from far away is faint or silent, never at full level.
TEST_F(GameSceneFixture, AfterThePlayerIsOutFarRunnersAreQuiet) {
    Build();
    ASSERT_TRUE(StepToMenu());
    ASSERT_TRUE(StartRaceToGo());
    PlayerScript* player = gm->GetPlayerScript();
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
