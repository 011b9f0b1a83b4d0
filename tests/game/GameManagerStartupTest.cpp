// Start-up: saved progress with its defaults, the track wrap rule, overrides, bad saved values,
// and the level reset keeping or replacing the track.
#include <nlohmann/json.hpp>

#include "platform/services/Localization.h"
#include "platform/services/Resources.h"
#include "platform/services/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/visual/TextRenderer.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "scene/GameSceneFixture.h"
#include "track/RoadMeshCreator.h"
#include "track/Track.h"
#include "track/TrackPath.h"

namespace {

// The road texture's vertical scale on the live track. A missing road or material gives -1, which
// a scale computed from a track length cannot equal, so the comparisons below fail instead of
// dereferencing null.
float RoadTextureScaleY(game::GameManager& gm) {
    auto* road = gm.trackSpawn->GetComponentInChildren<track::RoadMeshCreator>(true);
    return road && road->roadMaterial ? road->roadMaterial->mainTextureScale.y : -1.0f;
}

// With exceptions switched off, malformed text gives a discarded value instead of throwing;
// is_object() is then false and the caller's assertion can print the raw text.
nlohmann::json SavedJson(const std::string& text) { return nlohmann::json::parse(text, nullptr, false); }

}  // namespace

TEST_F(GameSceneFixture, FirstStartWithAnEmptyStore) {
    Build();
    // The two switches are saved as soon as the start-up routine has read them.
    StepSeconds(1.1f);
    nlohmann::json saved = SavedJson(ReadSaveFile());
    ASSERT_TRUE(saved.is_object()) << ReadSaveFile();
    // The fallback is the opposite of the expected value, so a key that was not written fails here
    // instead of passing by default.
    EXPECT_EQ(saved.value("VibrateOff", true), false);
    EXPECT_EQ(saved.value("SoundOff", true), false);
    // The name and levels are only defaulted in memory; starting the game must not write them to
    // the store.
    EXPECT_FALSE(saved.contains("PlayerName"));
    EXPECT_FALSE(saved.contains("TrackLevel"));
    EXPECT_FALSE(saved.contains("RaceLevel"));

    ASSERT_TRUE(StepToMenu());
    EXPECT_EQ(gm->race.trackLevel, 1);
    EXPECT_EQ(gm->race.trackLevelActual, 1);
    EXPECT_EQ(gm->RaceLevel(), 1);
    EXPECT_EQ(gm->setFlag, 20);
    EXPECT_EQ(gm->totalPlays, 0);
    EXPECT_EQ(gm->PlayerName(), platform::Localization::Get("Player1"));
    EXPECT_EQ(gm->inputField->text(), gm->PlayerName());
    EXPECT_EQ(gm->GetPlayerScript()->myName->text, gm->PlayerName());
    EXPECT_FALSE(gm->race.vibrateOff);
    EXPECT_FALSE(gm->race.soundOff);
    EXPECT_TRUE(gm->vibrateOnButton->activeSelf());
    EXPECT_FALSE(gm->vibrateOffButton->activeSelf());
    EXPECT_TRUE(gm->soundOnButton->activeSelf());
    EXPECT_FALSE(gm->soundOffButton->activeSelf());
    // setFlag indexes the loaded flag sprites directly, so the button has to show element 20 of
    // the same list.
    EXPECT_EQ(gm->flagButton->GetComponent<platform::Image>()->sprite, platform::Resources::LoadSprites("Textures/flags")[20]);
    // Race level 1 fills the bar to 0.2, the same figure the ByRaceLevel table gives for it.
    EXPECT_FLOAT_EQ(gm->progressBarTrackFill->fillAmount(), 0.2f);
    EXPECT_EQ(gm->currentTrackText->text(), "1");
    EXPECT_EQ(gm->nextTrackText->text(), "2");
    EXPECT_TRUE(Logged("Track Level = 1, TrackLevelActual = 1"));
    EXPECT_TRUE(Logged("Race Level = 1"));

    // Start-up divides the track length by 10 for the road texture.
    EXPECT_FLOAT_EQ(RoadTextureScaleY(*gm), gm->race.pathway->length() / 10.0f);
    EXPECT_EQ(gm->CurrentTrack()->trackID, 1);
}

TEST_F(GameSceneFixture, RunnersTakeTheirStartPositions) {
    Build();
    ASSERT_TRUE(StepToMenu());
    track::Track* track = gm->CurrentTrack();
    platform::Vector3 playerStart = track->startPositions[0]->transform().Position();
    // The expected point borrows the player's own height, so only the horizontal offset from the
    // first start position is measured, with 2 units of tolerance.
    EXPECT_NEAR(platform::Vector3::Distance(gm->Player->transform().Position(),
                                            {playerStart.x, gm->Player->transform().Position().y, playerStart.z}),
                0.0f, 2.0f);
    int ai = 0;
    for (platform::GameObject* runner : gm->AllRunners()) {
        auto* cs = runner->GetComponent<runners::ComputerScript>();
        if (!cs) continue;
        ++ai;
        // AI runners stand at height 0 whatever the height of their spot.
        EXPECT_FLOAT_EQ(runner->transform().Position().y, 0.0f);
        EXPECT_GE(cs->startPosition, 1);
        // Pointers are compared because the runners must share the one live path; an equal copy
        // would not do.
        EXPECT_EQ(cs->pathway.get(), gm->race.pathway.get());
    }
    // Start position 0 belongs to the player, so a track with n positions has n - 1 AI runners.
    EXPECT_EQ(ai, static_cast<int>(track->startPositions.size()) - 1);
}

// Levels count from 1, so the cases fit ((level - 1) mod templates) + 1. Level 9 of 4 gives 8 mod
// 4 = 0, hence track 1, while level 8 of 4 gives 7 mod 4 = 3, hence track 4. A plain level mod
// templates would turn exact multiples into 0, which is no track.
TEST(TrackWrapRule, CyclesThroughTheTemplates) {
    struct Case {
        int level, templates, expected;
    } cases[] = {
        {1, 3, 1}, {2, 3, 2}, {3, 3, 3}, {4, 3, 1}, {5, 3, 2}, {6, 3, 3}, {7, 3, 1},
        {9, 4, 1}, {8, 4, 4}, {1, 1, 1}, {5, 1, 1},
        {0, 3, 1}, {-4, 3, 1},  // below 1 plays as track 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::GameManager::TrackLevelActualFor(c.level, c.templates), c.expected) << c.level << " of " << c.templates;
}

TEST(TrackProgressFill, ByRaceLevel) {
    // Indexed by race level. Levels 1 to 5 have a fill; 0 and 6 stand for the values just outside
    // that range and give an empty bar, as does -1 below.
    const float fills[] = {0.0f, 0.2f, 0.372f, 0.54f, 0.71f, 0.877f, 0.0f};
    for (int level = 0; level <= 6; ++level) EXPECT_FLOAT_EQ(game::GameManager::TrackProgressFill(level), fills[level]) << level;
    EXPECT_FLOAT_EQ(game::GameManager::TrackProgressFill(-1), 0.0f);
}

// Blanks are trimmed at both ends, and again after the cut: 15 letters, two spaces and a Z cut to
// 16 characters would end in a space, so 15 remain. The limit counts characters, not bytes: the
// accented name keeps 16 characters, which take 20 bytes in UTF-8 because four of them need two
// bytes each.
TEST(PlayerNameCleaning, TrimsAndKeepsSixteenCharacters) {
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"Bob", "Bob"},
        {"   Bob \t", "Bob"},
        {"", ""},
        {"    ", ""},
        {"ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOP"},
        {"ABCDEFGHIJKLMNO  Z", "ABCDEFGHIJKLMNO"},  // no trailing space left by the cut
        {"\xC3\xA9l\xC3\xA9onore-\xC3\xA9l\xC3\xA9onore-x", "\xC3\xA9l\xC3\xA9onore-\xC3\xA9l\xC3\xA9onor"},  // counts characters
    };
    for (const Case& c : cases) EXPECT_EQ(game::GameManager::CleanPlayerName(c.typed), c.kept) << c.typed;
}

TEST_F(GameSceneFixture, SavedProgressIsLoaded) {
    // The save has to be in place before the scene is built and stepped, since start-up reads it.
    // The blanks around the name show that a loaded name is cleaned too.
    WriteSave(R"({"TotalPlays": 4, "TrackLevel": 2, "RaceLevel": 3, "SetFlag": 5, "PlayerName": "  Runa  ",
                  "VibrateOff": true, "SoundOff": true})");
    Build();
    ASSERT_TRUE(StepToMenu());
    EXPECT_EQ(gm->totalPlays, 4);
    EXPECT_EQ(gm->race.trackLevel, 2);
    EXPECT_EQ(gm->RaceLevel(), 3);
    EXPECT_EQ(gm->setFlag, 5);
    EXPECT_EQ(gm->PlayerName(), "Runa");
    EXPECT_TRUE(gm->race.vibrateOff);
    EXPECT_TRUE(gm->race.soundOff);
    // Each switch has a pair of buttons with one visible at a time; a saved "off" shows the off
    // button and hides the on button.
    EXPECT_FALSE(gm->vibrateOnButton->activeSelf());
    EXPECT_TRUE(gm->vibrateOffButton->activeSelf());
    EXPECT_FALSE(gm->soundOnButton->activeSelf());
    EXPECT_TRUE(gm->soundOffButton->activeSelf());
    EXPECT_FLOAT_EQ(gm->progressBarTrackFill->fillAmount(), 0.54f);
    EXPECT_EQ(gm->currentTrackText->text(), "2");
    EXPECT_EQ(gm->nextTrackText->text(), "3");
    // Computed through the wrap rule because the number of templates comes from the scene: level 2
    // is track 2 with two or more templates, but track 1 with a single one.
    EXPECT_EQ(gm->race.trackLevelActual, game::GameManager::TrackLevelActualFor(2, static_cast<int>(gm->Tracks.size())));
    EXPECT_EQ(gm->CurrentTrack()->trackID, gm->race.trackLevelActual);
}

TEST_F(GameSceneFixture, TrackLevelBeyondTheTemplatesWraps) {
    Build();
    int templates = static_cast<int>(gm->Tracks.size());
    // The template count is known only once the scene is built, so the level is stored after Build
    // but before the frames in which start-up reads it. With 3 templates this is level 6, which
    // plays track 3.
    game.saveStore->SetInt("TrackLevel", templates * 2);  // an exact multiple uses the last template
    ASSERT_TRUE(StepToMenu());
    EXPECT_EQ(gm->race.trackLevel, templates * 2);
    EXPECT_EQ(gm->race.trackLevelActual, templates);
    EXPECT_EQ(gm->CurrentTrack()->trackID, templates);
    EXPECT_TRUE(Logged("Track Level = " + std::to_string(templates * 2) + ", TrackLevelActual = " + std::to_string(templates)));
}

TEST_F(GameSceneFixture, OverridesReplaceTheSavedLevelsWithoutSavingThem) {
    WriteSave(R"({"TrackLevel": 3, "RaceLevel": 4})");
    Build();
    // The override fields live on the built manager, so they are set after Build and before the
    // steps to the menu, where start-up applies them.
    gm->overrideTrack = true;
    gm->overrideTrackNumber = 1;
    gm->overrideRace = true;
    gm->overrideRaceNumber = 2;
    ASSERT_TRUE(StepToMenu());
    EXPECT_EQ(gm->race.trackLevel, 1);
    EXPECT_EQ(gm->RaceLevel(), 2);
    // The store must still hold 3 and 4 although the race runs with 1 and 2. The default of -1
    // makes a lost key fail as well.
    EXPECT_EQ(game.saveStore->GetInt("TrackLevel", -1), 3);
    EXPECT_EQ(game.saveStore->GetInt("RaceLevel", -1), 4);
    EXPECT_TRUE(Logged("Race Level = 2"));
}

TEST_F(GameSceneFixture, BadSavedValuesFallBackToSafeOnes) {
    // A flag beyond the list shows the default flag; a track level below 1 plays track 1.
    WriteSave(R"({"SetFlag": 999, "TrackLevel": -3, "PlayerName": "    "})");
    Build();
    ASSERT_TRUE(StepToMenu());
    EXPECT_EQ(gm->setFlag, 20);
    EXPECT_EQ(gm->flagButton->GetComponent<platform::Image>()->sprite, platform::Resources::LoadSprites("Textures/flags")[20]);
    // The level itself is raised to 1, not just the track number derived from it, so later
    // progress counts on from a valid level.
    EXPECT_EQ(gm->race.trackLevel, 1);
    EXPECT_EQ(gm->race.trackLevelActual, 1);
    // A name of blanks is empty once cleaned, and an empty name falls back to the localized
    // default.
    EXPECT_EQ(gm->PlayerName(), platform::Localization::Get("Player1"));
}

TEST_F(GameSceneFixture, ResetKeepsTheTrackWhenItIsTheSame) {
    Build();
    ASSERT_TRUE(StepToMenu());
    // The address identifies the spawned copy: finding the same one after the reset shows the
    // track was kept, not rebuilt.
    platform::GameObject* before = gm->trackSpawn.get();
    float scale = RoadTextureScaleY(*gm);
    gm->ResetLevel();
    // Loading is reported as soon as ResetLevel returns, before any frame has run.
    EXPECT_TRUE(gm->IsLoading());
    ASSERT_TRUE(StepToMenu());
    EXPECT_EQ(gm->trackSpawn.get(), before);
    // A kept track keeps its start-up scale of length / 10. Applying the rule for changed tracks,
    // length / 7, would raise it by a factor of 10/7.
    EXPECT_FLOAT_EQ(RoadTextureScaleY(*gm), scale);
    EXPECT_TRUE(gm->startButton->activeSelf());
    EXPECT_FALSE(gm->progressBar->activeSelf());
    EXPECT_TRUE(gm->progressBarTrack->activeSelf());
    EXPECT_FALSE(gm->winText->enabled());
    EXPECT_FALSE(gm->playerPosition->enabled());
    EXPECT_EQ(gm->playerPosition->text(), "1");
}

TEST_F(GameSceneFixture, ResetReplacesTheTrackWhenTheLevelMovesOn) {
    Build();
    ASSERT_GE(gm->Tracks.size(), 2u) << "needs two track templates";
    ASSERT_TRUE(StepToMenu());
    // A Ref is held here instead of a raw pointer because it tests false once its object is
    // destroyed, which is what the check after the reset relies on.
    platform::Ref<platform::GameObject> before = gm->trackSpawn;
    // No end screen runs in this test, so both the level and the track number derived from it are
    // moved on by hand.
    gm->race.trackLevel = 2;
    gm->race.trackLevelActual = 2;
    gm->ResetLevel();
    ASSERT_TRUE(StepToMenu());
    EXPECT_FALSE(before);  // the old copy is gone
    ASSERT_NE(gm->CurrentTrack(), nullptr);
    EXPECT_EQ(gm->CurrentTrack()->trackID, 2);
    // After a track change the road texture repeats every 7 m instead of 10.
    EXPECT_FLOAT_EQ(RoadTextureScaleY(*gm), gm->race.pathway->length() / 7.0f);
    // The old path goes away with the old track, so the player and the AI runners must all be
    // pointed at the new one.
    EXPECT_EQ(gm->GetPlayerScript()->pathway.get(), gm->race.pathway.get());
    for (platform::GameObject* runner : gm->AllRunners())
        if (auto* cs = runner->GetComponent<runners::ComputerScript>()) { EXPECT_EQ(cs->pathway.get(), gm->race.pathway.get()); }
    // Exactly one tagged path may remain; a second would mean that the old track still stands
    // beside the new one.
    EXPECT_EQ(scene->FindGameObjectsWithTag("Path").size(), 1u);
}
