// The start control and the countdown: timing, texts, race number, camera view, sounds.
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Time.h"
#include "platform/services/Localization.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "runners/CameraOrbit.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "scene/GameSceneFixture.h"

namespace {
// One text the countdown showed and the frame it first appeared in, counted from the call to
// StartRace.
struct CountdownStep {
    std::string text;
    int frame;
};
}  // namespace

TEST_F(GameSceneFixture, StartRaceIgnoredWhileLoading) {
    Build();
    // Five frames are too few for loading to finish, so the start request comes early. It must be
    // dropped, not kept for later.
    StepFrames(5);
    gm->StartRace();
    StepSeconds(0.5f);
    EXPECT_FALSE(gm->race.raceStarted);
    EXPECT_FALSE(gm->startCountdown->enabled());
}

TEST_F(GameSceneFixture, CountdownTimingAndRaceNumber) {
    Build();
    ASSERT_TRUE(StepToMenu());
    gm->StartRace();
    // The menu goes at once.
    EXPECT_FALSE(gm->startButton->activeSelf());
    EXPECT_FALSE(gm->titleText->activeSelf());
    EXPECT_FALSE(gm->inputField->gameObject()->activeSelf());
    EXPECT_FALSE(gm->progressBarTrack->activeSelf());
    EXPECT_FALSE(gm->settingsButton->activeSelf());
    EXPECT_FLOAT_EQ(gm->roundedRect->GetComponent<platform::RectTransform>()->anchoredPosition.x, -77.0f);
    EXPECT_TRUE(gm->levelNumberText->enabled());
    EXPECT_EQ(gm->levelNumberText->text(), platform::Localization::Get("Race") + " 1");

    int goFrame = -1;
    std::vector<CountdownStep> steps;
    // The count starts after StartRace has returned, so frame 0 is the state that call left
    // behind.
    int start = static_cast<int>(platform::Time::frameCount());
    auto note = [&] {
        int frame = static_cast<int>(platform::Time::frameCount()) - start;
        // This comes before the early return below, so the start is caught even if the countdown
        // text is hidden in that frame. Only the first such frame is kept.
        if (gm->race.raceStarted && goFrame < 0) goFrame = frame;
        if (!gm->startCountdown->enabled()) return;
        std::string text = gm->startCountdown->text();
        // A text is stored only when it differs from the last one, which turns hundreds of frames
        // into one entry per step.
        if (steps.empty() || steps.back().text != text) steps.push_back({text, frame});
    };
    // The "3" is already there before any frame has run, so it is noted once ahead of the loop.
    note();
    // Six seconds is 360 frames. GO comes at about frame 153 and its text goes 69 frames later,
    // near 222, so the loop sees the whole sequence.
    for (int i = 0; i < 6 * 60; ++i) {
        scene->Frame(platform::Time::fixedDeltaTime);
        note();
        if (i == 1.0f * 60) { EXPECT_TRUE(gm->levelNumberText->enabled()); }
    }
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].text, "3");
    EXPECT_EQ(steps[1].text, "2");
    EXPECT_EQ(steps[2].text, "1");
    EXPECT_EQ(steps[3].text, platform::Localization::Get("GO!"));
    // 0.85 s a step (51 frames), GO 0.1 s before the race starts.
    EXPECT_NEAR(steps[1].frame, 51, 1);
    EXPECT_NEAR(steps[2].frame, 102, 1);
    EXPECT_NEAR(steps[3].frame, 153, 1);
    // GO appears at 3 x 51 = 153, and the race starts 0.1 s, or 6 frames, later.
    EXPECT_NEAR(goFrame, 159, 1);
    EXPECT_FALSE(gm->levelNumberText->enabled());
    EXPECT_FALSE(gm->startCountdown->enabled());  // hidden 1.15 s after GO
    EXPECT_TRUE(gm->playerPosition->enabled());
    EXPECT_TRUE(gm->progressBar->activeSelf());
    EXPECT_EQ(gm->race.finishedPosition, 0);
}

TEST_F(GameSceneFixture, RaceNumberCountsFivePerTrack) {
    WriteSave(R"({"TrackLevel": 2, "RaceLevel": 3})");
    Build();
    ASSERT_TRUE(StepToMenu());
    gm->StartRace();
    // Each track before this one counts for five races: (2 - 1) x 5 + 3 = 8.
    EXPECT_EQ(gm->levelNumberText->text(), platform::Localization::Get("Race") + " 8");
}

TEST_F(GameSceneFixture, CountdownMovesTheCameraToTheChosenView) {
    struct Case {
        int view;
        platform::Vector3 position;
    } cases[] = {{1, {-4, 0, -10}}, {2, {-8, 0, -20}}, {3, {-2.5f, 0, -4.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        scene.reset();
        Build();
        ASSERT_TRUE(StepToMenu());
        // The view is chosen before the start, because it is the countdown that moves the camera
        // there.
        gm->SwitchCameraMode(c.view);
        gm->StartRace();
        StepSeconds(1.2f);
        // The position is local, measured from the camera's parent, so where the runner stands on
        // the track does not enter into it.
        platform::Vector3 p = gm->GetPlayerScript()->theCamera->transform().LocalPosition();
        EXPECT_NEAR(p.x, c.position.x, 1e-3);
        EXPECT_NEAR(p.z, c.position.z, 1e-3);
    }
}

TEST_F(GameSceneFixture, GoStartsEveryRunnerAndTheRepeatedPasses) {
    Build();
    ASSERT_TRUE(StepToMenu());
    ASSERT_TRUE(StartRaceToGo());
    EXPECT_GT(gm->GetPlayerScript()->topSpeed, 0);
    // AllRunners can include runners without a ComputerScript, such as the player's, and those are
    // passed over.
    for (platform::GameObject* runner : gm->AllRunners())
        if (auto* cs = runner->GetComponent<runners::ComputerScript>()) { EXPECT_EQ(cs->topSpeed, cs->maxSpeed); }

    // The first standings pass comes 0.2 s after GO, the first pacing pass 0.25 s after it.
    EXPECT_FLOAT_EQ(gm->race.leaders.firstPosition, 0.0f);
    // At 60 frames a second 0.2 s is 12 frames, so the check is made on both sides of it: nothing
    // after 11 frames, a leader after 13.
    StepFrames(11);
    EXPECT_FLOAT_EQ(gm->race.leaders.firstPosition, 0.0f);
    StepFrames(2);
    EXPECT_GT(gm->race.leaders.firstPosition, 0.0f);
    // The lambda is called on the spot and gives the first computer runner, or null if the field
    // has none.
    auto* ai = [&]() -> runners::ComputerScript* {
        for (platform::GameObject* runner : gm->AllRunners())
            if (auto* cs = runner->GetComponent<runners::ComputerScript>()) return cs;
        return nullptr;
    }();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->maxSpeed, 15);  // Setup's ceiling until the first pacing pass
    // This makes 16 frames since GO, one past the 15 that 0.25 s takes.
    StepFrames(3);
    // Pacing adds the position to the runner's own factor, so a higher position number means a
    // higher speed: factor 10 in position 4 would give 14. The ceiling and the current top speed
    // get the same value.
    EXPECT_EQ(ai->maxSpeed, ai->speedFactor + ai->position);
    EXPECT_EQ(ai->topSpeed, ai->speedFactor + ai->position);
}

TEST_F(GameSceneFixture, SoundOffSilencesTheCountdownButKeepsItsTiming) {
    WriteSave(R"({"SoundOff": true})");
    Build();
    ASSERT_TRUE(StepToMenu());
    StepSeconds(1.5f);  // past the menu music's start
    auto* audio = platform::Audio::recorder();
    ASSERT_NE(audio, nullptr);
    audio->Clear();
    gm->StartRace();
    int frames = 0;
    // The frame limit ends the loop if the race never starts; the count of 159 then fails.
    while (!gm->race.raceStarted && frames < 300) {
        scene->Frame(platform::Time::fixedDeltaTime);
        ++frames;
    }
    EXPECT_NEAR(frames, 159, 1);
    // The race starts at about 2.65 s, so four more seconds pass the 5.65 s mark where the crowd
    // loop would begin.
    StepSeconds(4.0f);
    // Stopping a source is allowed with sound off, so the only events accepted are stops.
    for (const platform::AudioEvent& e : audio->events())
        EXPECT_EQ(e.kind, platform::AudioEvent::Kind::Stop) << "played " << e.clip << " on " << e.source;
    EXPECT_FALSE(gm->audioSourceLooping->isPlaying());
    EXPECT_FALSE(gm->audioSourceMusic->isPlaying());
}

TEST_F(GameSceneFixture, CountdownSoundsWithSoundOn) {
    Build();
    ASSERT_TRUE(StepToMenu());
    StepSeconds(1.5f);
    EXPECT_TRUE(gm->audioSourceLooping->isPlaying());  // the menu music
    EXPECT_EQ(gm->audioSourceLooping->clip, gm->menuMusic);
    auto* audio = platform::Audio::recorder();
    // Clearing here drops the events of the menu music, so the counts below belong to the race
    // start alone.
    audio->Clear();
    gm->StartRace();
    // Six seconds reaches past the change to the crowd loop at 5.65 s.
    StepSeconds(6.0f);
    int beeps = 0, horns = 0, cheers = 0;
    for (const platform::AudioEvent& e : audio->events()) {
        if (e.clip == gm->raceCountdown->name) ++beeps;
        if (e.clip == gm->raceStart->name) ++horns;
        if (e.clip == gm->crowdStart->name) ++cheers;
    }
    // One beep each for 3, 2 and 1; GO has the horn instead.
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(horns, 1);
    EXPECT_GE(cheers, 1);
    // 5.65 s after the start the crowd loop plays quietly.
    EXPECT_EQ(gm->audioSourceLooping->clip, gm->crowdEnd);
    EXPECT_FLOAT_EQ(gm->audioSourceLooping->volume(), 0.1f);
    // The race's music from GO on, beneath it.
    EXPECT_TRUE(gm->audioSourceMusic->isPlaying());
    EXPECT_EQ(gm->audioSourceMusic->clip, gm->raceMusic);
    EXPECT_FALSE(gm->slideToStart->activeSelf());
}
