// The player's finish and places: the finish line for places 1 to 3 and beyond, the standings
// pass and its label, and the end screen.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "content/GameClips.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "PlayerFixture.h"
#include "track/RunnerLayers.h"
#include "track/Track.h"

using namespace platform;
using playertest::PlayerFixture;

namespace {

class PlayerFinishTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // A track description for the podium and the standing places.
        GameObject* trackObject = scene.CreateGameObject("Track");
        trackDesc = trackObject->AddComponent<track::Track>();
        trackDesc->trackPathway = path;
        for (int i = 0; i < 16; ++i) {
            GameObject* spot = scene.CreateGameObject("finishPosition", trackObject);
            spot->transform().SetPosition({-6.0f + static_cast<float>(i), 0.0f, 1990.0f});
            trackDesc->finishPositions.push_back(spot);
        }
        const char* names[] = {"first", "second", "third"};
        platform::Ref<TextRenderer>* nameSlots[] = {&trackDesc->firstName, &trackDesc->secondName, &trackDesc->thirdName};
        platform::Ref<SpriteRenderer>* flagSlots[] = {&trackDesc->flag1, &trackDesc->flag2, &trackDesc->flag3};
        for (int i = 0; i < 3; ++i) {
            *nameSlots[i] = scene.CreateGameObject(names[i], trackObject)->AddComponent<TextRenderer>();
            *flagSlots[i] = scene.CreateGameObject(names[i], trackObject)->AddComponent<SpriteRenderer>();
        }
        trackDesc->finishLineConfetti = scene.CreateGameObject("finishLineConfetti", trackObject);
        smallRace.liveTrack = trackObject->GetComponent<track::Track>();

        player->myName->text = "Ana";
        player->confetti = content::GameClips::Shared().Get("confetti");
        StartRace();
        Step(30);
    }

    track::Track* trackDesc = nullptr;
    // The place the race display was last asked to show.
    std::string Shown() const { return smallRace.placesShown.empty() ? "" : smallRace.placesShown.back(); }
};

TEST_F(PlayerFinishTest, FinishingPlacesTheRunnerAndShowsTheEndScreen) {
    struct Case {
        int place;
        bool podium;
    };
    const Case cases[] = {{1, true}, {2, true}, {3, true}, {4, false}, {9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        player->Setup();
        StartRace();
        Step(2);
        smallRace.endScreens.clear();
        race.leaders.firstPosition = race.leaders.secondPosition = race.leaders.thirdPosition = 0.0f;
        for (auto* slot : {&trackDesc->firstName, &trackDesc->secondName, &trackDesc->thirdName}) (*slot)->text.clear();
        race.finishedPosition = c.place - 1;
        Audio::recorder()->Clear();

        player->OnTriggerEnter(MakeTrigger(track::LayerFinishLine));
        EXPECT_TRUE(player->finishedRace);
        EXPECT_EQ(player->finishPosition, c.place);
        EXPECT_EQ(race.finishedPosition, c.place);
        EXPECT_FLOAT_EQ(player->distanceTravelled, race.totalDistance);
        EXPECT_EQ(SoundCount(), c.podium ? 1u : 0u);
        const float slots[] = {race.leaders.firstPosition, race.leaders.secondPosition, race.leaders.thirdPosition};
        const std::string names[] = {trackDesc->firstName->text, trackDesc->secondName->text, trackDesc->thirdName->text};
        for (int i = 0; i < 3; ++i) {
            const bool mine = c.podium && i == c.place - 1;
            EXPECT_EQ(slots[i], mine ? race.totalDistance : 0.0f);
            EXPECT_EQ(names[i], mine ? "Ana" : "");
        }

        // A second crossing changes nothing.
        player->OnTriggerEnter(MakeTrigger(track::LayerFinishLine));
        EXPECT_EQ(race.finishedPosition, c.place);

        // Two seconds to the standing place, then the celebration or the sulk.
        StepSeconds(2.05f);
        const Vector3 spot = trackDesc->finishPositions[static_cast<size_t>(c.place - 1)]->transform().Position();
        EXPECT_NEAR(rig.root->transform().Position().x, spot.x, 1e-3f);
        EXPECT_NEAR(rig.root->transform().Position().z, spot.z, 1e-3f);
        EXPECT_FALSE(player->anim->GetBool("IsRunning"));
        EXPECT_EQ(player->anim->GetBool("IsDancing"), c.podium);
        if (!c.podium) {
            EXPECT_EQ(player->anim->CurrentStateName(), "Upset");
        }

        // The end screen four seconds after the line: continue for a medal, restart otherwise.
        StepSeconds(1.9f);
        EXPECT_TRUE(smallRace.endScreens.empty());
        StepSeconds(0.1f);
        EXPECT_EQ(smallRace.endScreens, std::vector<bool>{c.podium});
        // Then the camera orbits the runner.
        StepSeconds(0.1f);
        EXPECT_TRUE(rig.orbit->rotateCamera);
        EXPECT_FLOAT_EQ(rig.orbit->speedMod, 20.0f);
        rig.orbit->rotateCamera = false;
    }
}

TEST_F(PlayerFinishTest, StandingsPassSetsThePlaceTheSlotAndTheCrown) {
    const float distances[] = {500.0f, 300.0f, 300.0f};
    std::vector<platform::GameObject*> runners{rig.root};
    for (int i = 0; i < 3; ++i) runners.push_back(MakeAiRunner({-3.0f + 3.0f * i, 0.0f, 100.0f}, distances[i])->gameObject());

    struct Case {
        float distance;
        int place;
        const char* label;
    };
    const Case cases[] = {{600.0f, 1, "1"}, {400.0f, 2, "2"}, {300.0f, 2, "2"}, {200.0f, 4, "4"}};
    for (const Case& c : cases) {
        player->distanceTravelled = c.distance;
        player->GetRunnerPosition(runners);
        EXPECT_EQ(player->position, c.place) << c.distance;
        EXPECT_EQ(Shown(), c.label);
        EXPECT_EQ(player->crown->activeSelf(), c.place == 1);
    }
    EXPECT_FLOAT_EQ(race.leaders.fourthPosition, 200.0f);

    // Out of the race: eliminated whatever the count; finished: the finishing place.
    player->inWater = true;
    player->GetRunnerPosition(runners);
    EXPECT_NE(Shown(), "4");
    EXPECT_FALSE(Shown().empty());
    player->inWater = false;
    player->finishedRace = true;
    player->finishPosition = 3;
    player->distanceTravelled = 600.0f;
    player->GetRunnerPosition(runners);
    EXPECT_EQ(Shown(), "3");
    EXPECT_FALSE(player->crown->activeSelf());
}

TEST_F(PlayerFinishTest, TakingTheLeadFromSecondTeasesButNotInFirstPersonCrown) {
    std::vector<platform::GameObject*> runners{rig.root, MakeAiRunner({3.0f, 0.0f, 100.0f}, 500.0f)->gameObject()};
    player->distanceTravelled = 400.0f;
    player->GetRunnerPosition(runners);
    ASSERT_EQ(player->position, 2);
    player->distanceTravelled = 600.0f;
    player->GetRunnerPosition(runners);
    EXPECT_TRUE(player->emojiBubble->activeSelf());
    EXPECT_FALSE(player->crown->activeSelf());  // hidden while the bubble is up
    StepSeconds(2.05f);
    EXPECT_FALSE(player->emojiBubble->activeSelf());
    EXPECT_TRUE(player->crown->activeSelf());  // back for the leader

    race.cameraView = track::RaceState::camView::fps;
    player->crown->SetActive(false);
    player->GetRunnerPosition(runners);
    EXPECT_FALSE(player->crown->activeSelf());
}

}  // namespace

// Runners level for the lead share place 1, and an eliminated player no longer leads: either
// way one crown shows, however the pass and the emoji bubbles fall.
TEST_F(PlayerFinishTest, OneCrownWhateverTheTiesAndEliminations) {
    runners::ComputerScript* a = MakeAiRunner({-3.0f, 0.0f, 100.0f}, 500.0f);
    runners::ComputerScript* b = MakeAiRunner({3.0f, 0.0f, 100.0f}, 500.0f);
    std::vector<platform::GameObject*> runners{rig.root, a->gameObject(), b->gameObject()};
    auto crowns = [&] {
        return int(player->crown->activeSelf()) + int(a->crown->activeSelf()) + int(b->crown->activeSelf());
    };
    auto pass = [&] {
        for (GameObject* r : runners) {
            if (auto* ai = r->GetComponent<runners::ComputerScript>()) ai->GetRunnerPosition(runners);
            else player->GetRunnerPosition(runners);
        }
    };

    player->distanceTravelled = 300.0f;
    pass();
    EXPECT_EQ(a->position, 1);
    EXPECT_EQ(b->position, 1);  // the place rule stands: level runners share it
    EXPECT_EQ(crowns(), 1);

    // A bubble on the crowned one hands nothing over, and its end brings back one crown only.
    runners::ComputerScript* crowned = a->crown->activeSelf() ? a : b;
    crowned->DisplayLaughEmoji();
    pass();
    EXPECT_LE(crowns(), 1);
    StepSeconds(2.05f);
    EXPECT_EQ(crowns(), 1);
    pass();
    EXPECT_EQ(crowns(), 1);

    // The player leads, then falls in the water: the new leader's crown is the only one.
    player->distanceTravelled = 700.0f;
    pass();
    ASSERT_TRUE(player->crown->activeSelf());
    EXPECT_EQ(crowns(), 1);
    player->inWater = true;
    player->distanceTravelled = 0.1f;
    pass();
    EXPECT_FALSE(player->crown->activeSelf());
    EXPECT_LE(crowns(), 1);  // the new leader teases first: its crown waits for the bubble
    StepSeconds(2.05f);
    pass();
    EXPECT_EQ(crowns(), 1);
}
