// A race sent to a friend: the code builds the sender's level and field whatever the receiver's
// game drew before, plays beside the receiver's progress without touching it, and a broken
// code leaves the normal game with its message.
#include <string>
#include <vector>

#include "game/AutoPilot.h"
#include "game/ChallengeCode.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/services/Localization.h"
#include "platform/services/SaveStore.h"
#include "platform/services/Share.h"
#include "platform/ui/Label.h"
#include "platform/visual/TextRenderer.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"
#include "scene/GameSceneFixture.h"

namespace {

class ChallengeRaceTest : public GameSceneFixture {
protected:
    // The level and the field the menu shows: every item as the dump writes it, and each AI
    // runner's name and skills.
    std::string LevelAndField() const {
        std::string seen = gm->levelLayout.ToJsonLine();
        for (platform::GameObject* runner : gm->AllRunners()) {
            const auto* ai = runner->GetComponent<runners::ComputerScript>();
            if (!ai) continue;
            seen += "\n" + ai->myName->text + " " + std::to_string(ai->smartAI) + std::to_string(ai->smartAirAI) +
                    std::to_string(ai->detectionDistance);
        }
        return seen;
    }

    // A fresh game, its random seeded with `gameSeed`, handed `code` before start-up.
    void BuildWithChallenge(uint64_t gameSeed, const std::string& code) {
        scene.reset();
        platform::Random::InitState(gameSeed);
        Build();
        if (!code.empty()) gm->PlayChallenge(code);
        ASSERT_TRUE(StepToMenu());
    }

    // The bot plays from the menu to the end screen.
    void PlayToEndScreen() {
        gm->Player->AddComponent<game::AutoPilot>()->manager = gm;
        ASSERT_TRUE(StepUntil([this] { return gm->IsEndScreenShown(); }, 200.0f));
    }
};

TEST_F(ChallengeRaceTest, TheSameCodeBuildsTheSameLevelAndField) {
    const std::string code = game::MakeChallengeCode({2, 2, 424242, 3, 4, false, 655, "Ada"});
    BuildWithChallenge(1, code);
    const std::string first = LevelAndField();
    EXPECT_EQ(gm->levelSeed, 424242u);
    EXPECT_EQ(gm->race.trackLevelActual, 2);
    EXPECT_EQ(gm->RaceLevel(), 3);
    EXPECT_GT(gm->levelLayout.items.size(), 5u);

    BuildWithChallenge(99, code);  // another game stream entirely
    EXPECT_EQ(LevelAndField(), first);

    BuildWithChallenge(99, game::MakeChallengeCode({2, 2, 424243, 3, 4, false, 655, "Ada"}));
    EXPECT_NE(LevelAndField(), first) << "a seed one apart built the same level";
}

TEST_F(ChallengeRaceTest, PlaysBesideTheProgressAndTouchesOnlyThePlayCount) {
    WriteSave(R"({"TotalPlays": 7, "TrackLevel": 3, "RaceLevel": 2, "PlayerName": "Zoë"})");
    BuildWithChallenge(5, game::MakeChallengeCode({1, 1, 777, 4, 2, false, 700, "Ada"}));
    EXPECT_TRUE(gm->challengeText->enabled());
    EXPECT_NE(gm->challengeText->text().find("Ada"), std::string::npos) << gm->challengeText->text();
    PlayToEndScreen();

    platform::SaveStore saved(saveDir);
    EXPECT_EQ(saved.GetInt("TotalPlays", -1), 8);
    EXPECT_EQ(saved.GetInt("TrackLevel", -1), 3);
    EXPECT_EQ(saved.GetInt("RaceLevel", -1), 2);
    // Both ways on, and the two results side by side.
    EXPECT_TRUE(gm->continueButton->activeSelf());
    EXPECT_TRUE(gm->restartButton->activeSelf());
    EXPECT_NE(gm->challengeResult->text().find("Ada"), std::string::npos) << gm->challengeResult->text();
    // The race's own code carries the same level for the next friend.
    const game::ChallengeRead sent = game::ReadChallengeCode(gm->LastRaceCode(), static_cast<int>(gm->Tracks.size()));
    ASSERT_TRUE(sent.ok()) << gm->LastRaceCode();
    EXPECT_EQ(sent.challenge.levelSeed, 777u);
    EXPECT_EQ(sent.challenge.raceLevel, 4);
    EXPECT_EQ(sent.challenge.name, "Zoë");

    // "My race": back to the player's own track and race.
    gm->LeaveChallenge();
    ASSERT_TRUE(StepToMenu());
    EXPECT_FALSE(gm->CurrentChallenge().has_value());
    EXPECT_EQ(gm->race.trackLevel, 3);
    EXPECT_EQ(gm->RaceLevel(), 2);
}

TEST_F(ChallengeRaceTest, ARefusedCodeShowsItsMessageAndTheNormalGame) {
    WriteSave(R"({"TrackLevel": 2, "RaceLevel": 5})");
    std::string mangled = game::MakeChallengeCode({1, 1, 777, 4, 2, false, 700, "Ada"});
    mangled[6] = mangled[6] == '7' ? '8' : '7';
    BuildWithChallenge(5, mangled);
    EXPECT_FALSE(gm->CurrentChallenge().has_value());
    EXPECT_EQ(gm->race.trackLevel, 2);
    EXPECT_EQ(gm->RaceLevel(), 5);
    EXPECT_TRUE(gm->challengeText->enabled());
    EXPECT_EQ(gm->challengeText->text(), platform::Localization::Get("ChallengeMangled"));
    platform::SaveStore saved(saveDir);
    EXPECT_EQ(saved.GetInt("TrackLevel", -1), 2);
    EXPECT_EQ(saved.GetInt("RaceLevel", -1), 5);
}

TEST_F(ChallengeRaceTest, ASeededChallengeRaceEndsTheSameTwice) {
    const std::string code = game::MakeChallengeCode({3, 3, 31337, 2, 6, true, 0, "Bob"});
    std::vector<std::string> results;
    for (int run = 0; run < 2; ++run) {
        if (run > 0) {  // a new game on a new device: nothing carried over but the code
            TearDown();
            SetUp();
        }
        BuildWithChallenge(11, code);
        PlayToEndScreen();
        results.push_back(gm->LastRaceCode() + " " + std::to_string(gm->GetPlayerScript()->finishPosition));
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST_F(ChallengeRaceTest, TheShareControlSendsALinkThatReadsBack) {
    auto* shared = platform::Share::recorder();
    ASSERT_NE(shared, nullptr);
    shared->Clear();
    BuildWithChallenge(3, "");
    PlayToEndScreen();
    ASSERT_TRUE(gm->shareButton->activeSelf());
    gm->ShareRace();
    ASSERT_EQ(shared->sent().size(), 1u);
    const std::string& link = shared->sent()[0].link;
    const std::string query = "?challenge=";
    ASSERT_NE(link.find(query), std::string::npos) << link;
    EXPECT_EQ(link.substr(link.find(query) + query.size()), game::ChallengeQueryValue(gm->LastRaceCode()));
    const game::ChallengeRead read = game::ReadChallengeCode(gm->LastRaceCode(), static_cast<int>(gm->Tracks.size()));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.challenge.levelSeed, gm->levelSeed);
}

}  // namespace
