// Standings, the catch-up of the last AI runners, pacing and the progress bar.
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "scene/GameSceneFixture.h"

namespace {

std::vector<runners::ComputerScript*> AiRunners(game::GameManager& gm) {
    std::vector<runners::ComputerScript*> out;
    for (platform::GameObject* runner : gm.AllRunners())
        if (auto* cs = runner->GetComponent<runners::ComputerScript>()) out.push_back(cs);
    return out;
}

}  // namespace

TEST(ProgressBarMapping, ClampsInsideTheBar) {
    EXPECT_FLOAT_EQ(game::GameManager::ProgressBarX(0.0f), -143.0f);
    EXPECT_FLOAT_EQ(game::GameManager::ProgressBarX(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(game::GameManager::ProgressBarX(0.75f), 74.0f);
    EXPECT_FLOAT_EQ(game::GameManager::ProgressBarX(1.0f), 143.0f);
    EXPECT_FLOAT_EQ(game::GameManager::ProgressBarX(1.3f), 143.0f);
}

// A race whose runners stand where the test puts them: the frame step would move them, so
// the passes are called directly between frames.
class StandingsTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        Build();
        ASSERT_TRUE(StepToMenu());
        ASSERT_TRUE(StartRaceToGo());
        ai = AiRunners(*gm);
        player = gm->GetPlayerScript();
    }
    // Player first, then the AI runners at the given distances.
    void Place(float playerDistance, const std::vector<float>& aiDistances) {
        player->distanceTravelled = playerDistance;
        for (size_t i = 0; i < ai.size(); ++i) ai[i]->distanceTravelled = i < aiDistances.size() ? aiDistances[i] : 0.0f;
    }
    std::vector<runners::ComputerScript*> ai;
    runners::PlayerScript* player = nullptr;
};

TEST_F(StandingsTest, PlayerComesFirstInTheRunnerList) {
    ASSERT_FALSE(gm->AllRunners().empty());
    EXPECT_EQ(gm->AllRunners().front(), gm->Player.get());
}

TEST_F(StandingsTest, RunawayLeadOfExactly75BringsTheLastRunnersBack) {
    ASSERT_GE(ai.size(), 13u) << "the catch-up needs runners in places 14 to 16";
    for (float lead : {75.0f, 74.9f}) {
        SCOPED_TRACE(lead);
        Place(1000.0f, {1000.0f - lead, 800.0f, 700.0f});
        // The player comes first in the list, so it reads the slots and places of the AI
        // runners as the previous pass left them.
        runners::ComputerScript* last = ai.back();
        last->distanceTravelled = 10.0f;
        last->position = 16;
        gm->race.leaders.firstPosition = 1000.0f;
        gm->race.leaders.secondPosition = 1000.0f - lead;
        gm->race.leaders.thirdPosition = 800.0f;
        gm->race.leaders.fourthPosition = 700.0f;
        gm->GetRunnerPositions();
        EXPECT_EQ(player->position, 1);
        EXPECT_FLOAT_EQ(gm->race.leaders.firstPosition, 1000.0f);
        if (lead >= 75.0f) {
            EXPECT_GE(last->distanceTravelled, 1000.0f - 40.0f);
            EXPECT_LE(last->distanceTravelled, 1000.0f - 15.0f);
        } else {
            EXPECT_FLOAT_EQ(last->distanceTravelled, 10.0f);
        }
    }
}

TEST_F(StandingsTest, CatchUpInSecondPlaceUsesTheSecondSlot) {
    ASSERT_GE(ai.size(), 13u) << "the catch-up needs runners in places 14 to 16";
    Place(900.0f, {1200.0f, 700.0f, 600.0f});
    runners::ComputerScript* last = ai.back();
    last->distanceTravelled = 5.0f;
    last->position = 15;
    gm->race.leaders.firstPosition = 1200.0f;
    gm->race.leaders.secondPosition = 900.0f;
    gm->race.leaders.thirdPosition = 800.0f;  // a lead of 100 over third place
    gm->race.leaders.fourthPosition = 600.0f;
    gm->GetRunnerPositions();
    EXPECT_EQ(player->position, 2);
    EXPECT_GE(last->distanceTravelled, 900.0f - 40.0f);
    EXPECT_LE(last->distanceTravelled, 900.0f - 15.0f);
}

TEST_F(StandingsTest, PacingFollowsPlacesAndSparesSuperSpeed) {
    Place(100.0f, {});
    for (size_t i = 0; i < ai.size(); ++i) ai[i]->distanceTravelled = 200.0f - static_cast<float>(i);
    gm->GetRunnerPositions();
    ai[0]->superSpeed = true;
    ai[0]->maxSpeed = ai[0]->topSpeed = 60;
    gm->AdjustRacerSpeeds();
    EXPECT_EQ(ai[0]->topSpeed, 60);
    EXPECT_EQ(ai[0]->maxSpeed, 60);
    for (size_t i = 1; i < ai.size(); ++i) {
        EXPECT_EQ(ai[i]->position, static_cast<int>(i) + 1);
        EXPECT_EQ(ai[i]->maxSpeed, ai[i]->speedFactor + ai[i]->position);
        EXPECT_EQ(ai[i]->topSpeed, ai[i]->speedFactor + ai[i]->position);
    }
    // The player is paced by its own rule.
    EXPECT_EQ(player->maxSpeed, player->speedFactor + player->position);
}

TEST_F(StandingsTest, ProgressBarShowsThePlayerAndTheLeaders) {
    gm->race.leaders.firstPosition = 0.0f;
    gm->race.leaders.secondPosition = gm->race.totalDistance * 0.5f;
    gm->race.leaders.thirdPosition = gm->race.totalDistance * 0.25f;
    player->distanceTravelled = gm->race.totalDistance * 1.2f;  // past the finish
    player->finishedRace = true;  // keeps the frame step from moving it
    StepFrames(1);
    EXPECT_FLOAT_EQ(gm->progressBarFill->fillAmount(), 1.0f);
    auto x = [](const platform::Ref<platform::GameObject>& marker) {
        return marker->GetComponent<platform::RectTransform>()->anchoredPosition.x;
    };
    EXPECT_FLOAT_EQ(x(gm->playerProgress), 143.0f);
    EXPECT_NEAR(x(gm->secondPlaceProgress), 0.0f, 1e-3);
    EXPECT_NEAR(x(gm->thirdPlaceProgress), -74.0f, 1e-3);
}

// In the air the runner's distance stands still while the others run on: the place it is
// shown holds through the flight (the standings go on counting it) and changes on landing.
TEST_F(StandingsTest, ThePlaceShownHoldsInTheAirAndChangesOnLanding) {
    Place(500.0f, {400.0f, 300.0f});
    gm->GetRunnerPositions();
    ASSERT_EQ(gm->playerPosition->text(), "1");
    player->inAir = true;
    Place(500.0f, {600.0f, 700.0f});
    gm->GetRunnerPositions();
    EXPECT_EQ(player->position, 3) << "the standings rule itself is kept";
    EXPECT_EQ(gm->race.leaders.secondPosition, 600.0f);
    EXPECT_EQ(gm->playerPosition->text(), "1");
    player->inAir = false;
    gm->GetRunnerPositions();
    EXPECT_EQ(gm->playerPosition->text(), "3");
}

// Out of the race the runner's distance only orders it behind the others (0.1 for the first
// to fall in): its dot on the progress bar stays where it fell instead of going back to the start.
TEST_F(StandingsTest, AfterAFallTheProgressDotStaysWhereTheRunnerFell) {
    float fill = 0.0f;
    // Nobody steers: the first flight ends in the water.
    ASSERT_TRUE(StepUntil([&] {
        if (!player->inWater) fill = gm->progressBarFill->fillAmount();
        return player->inWater;
    }, 60.0f));
    ASSERT_GT(fill, 0.05f);
    ASSERT_LT(player->distanceTravelled, 1.0f);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(gm->progressBarFill->fillAmount(), fill);
    EXPECT_FLOAT_EQ(gm->playerProgress->GetComponent<platform::RectTransform>()->anchoredPosition.x,
                    game::GameManager::ProgressBarX(fill));
}
