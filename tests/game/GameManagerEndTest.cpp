// The end screen: shown once per race, counts the play, advances the progress on a podium place.
#include "platform/services/SaveStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "runners/PlayerScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "scene/GameSceneFixture.h"
#include "track/Track.h"

// The end screen is called directly with a place set by hand, so each row tests the bookkeeping
// without running a race. The result is then checked in three places: the manager's fields, the
// save file and the two buttons.
TEST_F(GameSceneFixture, EndScreenProgression) {
    struct Case {
        int track, race, finish;
        int expectTrack, expectRace;
        bool progress;
    };
    Build();
    // The table speaks of the last template as n, so the first Build is needed just to learn how
    // many tracks there are.
    const int n = static_cast<int>(gm->Tracks.size());
    const Case cases[] = {
        {1, 1, 1, 1, 2, true},
        {1, 4, 3, 1, 5, true},
        {2, 5, 2, 3, 1, true},   // the fifth race of a track leads to the next track
        {n, 5, 1, n + 1, 1, true},  // past the last template the tracks start over
        {1, 2, 4, 1, 2, false},  // fourth place runs the same race again
        {3, 3, 0, 3, 3, false},  // out of the race
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.track) + "/" + std::to_string(c.race) + " place " + std::to_string(c.finish));
        // The previous game is destroyed before its save is replaced, so the next Build starts
        // from this row's file alone.
        scene.reset();
        // remove does not fail when there is no file yet.
        std::filesystem::remove(saveDir / "save.json");
        WriteSave(R"({"TotalPlays": 2, "TrackLevel": )" + std::to_string(c.track) + R"(, "RaceLevel": )" +
                  std::to_string(c.race) + "}");
        Build();
        ASSERT_TRUE(StepToMenu());
        gm->GetPlayerScript()->finishPosition = c.finish;
        // The lower bound matters: place 0 means out of the race, and a bare "3 or better" test
        // would count it as a podium place.
        gm->EndScreen(c.finish >= 1 && c.finish <= 3);

        // The save starts at 2 plays, so win or loss must give 3.
        EXPECT_EQ(gm->totalPlays, 3);
        EXPECT_EQ(gm->race.trackLevel, c.expectTrack);
        EXPECT_EQ(gm->RaceLevel(), c.expectRace);
        // trackLevel keeps counting past the templates, while trackLevelActual is the template
        // really built. With n tracks, a win at {n, 5} gives trackLevel n + 1 and trackLevelActual
        // 1.
        EXPECT_EQ(gm->race.trackLevelActual, game::GameManager::TrackLevelActualFor(c.expectTrack, n));
        // A second store opened on the same folder reads what was written there, not what the
        // manager holds in memory. The default of -1 makes a missing key fail.
        platform::SaveStore reread(saveDir);
        EXPECT_EQ(reread.GetInt("TotalPlays", -1), 3);
        EXPECT_EQ(reread.GetInt("TrackLevel", -1), c.expectTrack);
        EXPECT_EQ(reread.GetInt("RaceLevel", -1), c.expectRace);
        // Exactly one of the two controls is offered: continue after a podium place, restart
        // otherwise.
        EXPECT_EQ(gm->continueButton->activeSelf(), c.progress);
        EXPECT_EQ(gm->restartButton->activeSelf(), !c.progress);
    }
    EXPECT_EQ(game::GameManager::TrackLevelActualFor(n + 1, n), 1);
}

TEST_F(GameSceneFixture, LossDoesNotWriteTheLevels) {
    Build();
    ASSERT_TRUE(StepToMenu());
    gm->GetPlayerScript()->finishPosition = 0;
    gm->EndScreen(false);
    platform::SaveStore reread(saveDir);
    EXPECT_EQ(reread.GetInt("TotalPlays", -1), 1);
    // HasKey tells "not written" from "written with the starting value", which a GetInt with a
    // default would blur. A loss leaves both keys absent when they were absent before.
    EXPECT_FALSE(reread.HasKey("RaceLevel"));
    EXPECT_FALSE(reread.HasKey("TrackLevel"));
    EXPECT_TRUE(gm->loseText->enabled());
    EXPECT_TRUE(gm->playerPosition->enabled());
    EXPECT_FALSE(gm->winText->enabled());
    EXPECT_FALSE(gm->titleText->activeSelf());
    EXPECT_FALSE(gm->startButton->activeSelf());
}

// The first call decides. Had the second been taken, totalPlays would be 2 and the race 3; had the
// last been taken, the buttons would have swapped to restart.
TEST_F(GameSceneFixture, EndScreenIsShownOncePerRace) {
    Build();
    ASSERT_TRUE(StepToMenu());
    gm->GetPlayerScript()->finishPosition = 2;
    gm->EndScreen(true);
    gm->EndScreen(true);
    gm->EndScreen(false);
    EXPECT_EQ(gm->totalPlays, 1);
    EXPECT_EQ(gm->RaceLevel(), 2);
    EXPECT_TRUE(gm->continueButton->activeSelf());
    EXPECT_FALSE(gm->restartButton->activeSelf());
}

TEST_F(GameSceneFixture, WinShowsTheMedalOfThePlace) {
    // The scene is rebuilt for every place because a race accepts one end screen only.
    for (int place = 1; place <= 3; ++place) {
        SCOPED_TRACE(place);
        scene.reset();
        Build();
        ASSERT_TRUE(StepToMenu());
        gm->GetPlayerScript()->finishPosition = place;
        gm->EndScreen(true);
        EXPECT_EQ(gm->goldMedal->activeSelf(), place == 1);
        EXPECT_EQ(gm->silverMedal->activeSelf(), place == 2);
        EXPECT_EQ(gm->bronzeMedal->activeSelf(), place == 3);
        EXPECT_TRUE(gm->winText->enabled());
        EXPECT_FALSE(gm->winText->text().empty());
        EXPECT_FALSE(gm->loseText->enabled());
        EXPECT_FALSE(gm->playerPosition->enabled());
        // The win text pulses between full size and 0.9.
        StepSeconds(1.0f);
        // One second after the end screen the pulse is at its small end, so the scale is read
        // close to 0.9.
        EXPECT_NEAR(gm->winText->transform().LocalScale().x, 0.9f, 0.01f);
        // Tweens are looked up by the address of the transform they move, so the same pointer
        // serves here and in the check after the reset.
        EXPECT_TRUE(platform::Tween::IsTweening(&gm->winText->transform()));
        // Continue resets: the medal and the pulsing text go.
        gm->ResetLevel();
        // ResetLevel only begins the rebuild; the menu has to be reached before the state is read.
        ASSERT_TRUE(StepToMenu());
        EXPECT_FALSE(gm->goldMedal->activeSelf() || gm->silverMedal->activeSelf() || gm->bronzeMedal->activeSelf());
        EXPECT_FALSE(gm->winText->enabled());
        // Hiding the text is not enough: the tween must have ended too, or it would go on scaling
        // a text nobody sees.
        EXPECT_FALSE(platform::Tween::IsTweening(&gm->winText->transform()));
        EXPECT_FALSE(gm->continueButton->activeSelf());
    }
}

TEST_F(GameSceneFixture, ConfettiSwitchesTogether) {
    Build();
    ASSERT_TRUE(StepToMenu());
    track::Track* t = gm->CurrentTrack();
    gm->SwitchConfetti(true);
    // The loop goes over pointers to the track's six slots, so a slot that is empty on this track
    // can be skipped rather than dereferenced.
    for (auto* c : {&t->confetti1, &t->confetti2, &t->confetti3, &t->confetti4, &t->confetti5, &t->confetti6})
        if (*c) { EXPECT_TRUE((*c)->activeSelf()); }
    gm->SwitchConfetti(false);
    for (auto* c : {&t->confetti1, &t->confetti2, &t->confetti3, &t->confetti4, &t->confetti5, &t->confetti6})
        if (*c) { EXPECT_FALSE((*c)->activeSelf()); }
}

TEST_F(GameSceneFixture, EndCheersOnlyWithSound) {
    for (bool soundOff : {false, true}) {
        SCOPED_TRACE(soundOff);
        scene.reset();
        std::filesystem::remove(saveDir / "save.json");
        WriteSave(soundOff ? R"({"SoundOff": true})" : R"({"SoundOff": false})");
        Build();
        ASSERT_TRUE(StepToMenu());
        // The menu music begins some time after the menu appears; waiting it out keeps its start
        // from disturbing the volume set next.
        StepSeconds(1.5f);
        // A volume unlike the cheers' own 0.75 makes the outcome readable: with sound on it rises
        // to 0.75, with sound off it stays at 0.1.
        gm->audioSourceLooping->SetVolume(0.1f);
        gm->PlayEndCheers();
        StepSeconds(3.1f);
        EXPECT_FLOAT_EQ(gm->audioSourceLooping->volume(), soundOff ? 0.1f : 0.75f);
    }
}

// A whole race, nobody steering the player's runner: it ends on the end screen one way or
// another, and the play is counted and saved.
TEST_F(GameSceneFixture, AWholeRaceEndsOnTheEndScreen) {
    Build();
    ASSERT_TRUE(StepToMenu());
    ASSERT_TRUE(StartRaceToGo());
    // The limit is in game seconds; a race that never ends fails here instead of hanging the test.
    ASSERT_TRUE(StepUntil([this] { return gm->IsEndScreenShown(); }, 240.0f));
    runners::PlayerScript* player = gm->GetPlayerScript();
    EXPECT_TRUE(player->finishedRace || player->inWater) << "distance " << player->distanceTravelled;
    EXPECT_EQ(gm->totalPlays, 1);
    EXPECT_EQ(platform::SaveStore(saveDir).GetInt("TotalPlays", -1), 1);
    // The outcome is not fixed in advance, so the expected button and race number are worked out
    // from the place the runner really got: race 2 after places 1 to 3, race 1 otherwise.
    bool won = player->finishPosition >= 1 && player->finishPosition <= 3;
    EXPECT_EQ(gm->continueButton->activeSelf(), won);
    EXPECT_EQ(gm->RaceLevel(), won ? 2 : 1);
    // The next race: continue or restart builds the level again.
    gm->ResetLevel();
    ASSERT_TRUE(StepToMenu());
    // The player pointer taken before the reset is read again below, so this relies on ResetLevel
    // keeping the same PlayerScript and clearing its flags.
    EXPECT_FALSE(gm->race.raceStarted);
    EXPECT_FALSE(player->finishedRace);
    EXPECT_FALSE(player->inWater);
}
