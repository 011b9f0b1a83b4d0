// The assembled game scene: every reference the GameManager needs is set, and it comes up.
#include "scene/GameSceneFixture.h"

#include "game/LoadingScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"
#include "scene/CanvasBuilder.h"
#include "track/Track.h"

TEST_F(GameSceneFixture, BuildsAndOpensTheMenu) {
    Build();
    EXPECT_EQ(GameManager::instance, gm);
    EXPECT_TRUE(gm->IsLoading());
    EXPECT_FALSE(gm->startButton->activeSelf());
    ASSERT_TRUE(StepToMenu());
    EXPECT_FALSE(gm->IsLoading());
    ASSERT_NE(gm->CurrentTrack(), nullptr);
    // One runner per start position, the player's included.
    EXPECT_EQ(gm->AllRunners().size(), gm->CurrentTrack()->startPositions.size());
    EXPECT_GT(gm->totalDistance, 0.0f);
}

TEST_F(GameSceneFixture, NoSaveFolderIsAnError) {
    scene = std::make_unique<platform::Scene>();
    scene::GameScene built = scene::BuildGameScene(*scene, {SPLASHDASH_TEST_DATA_DIR, ""});
    EXPECT_FALSE(built.ok);
    EXPECT_EQ(GameManager::instance, nullptr);
}

TEST_F(GameSceneFixture, NoUsableTrackIsAnErrorNotACrash) {
    std::filesystem::path data = saveDir / "data";
    std::filesystem::create_directories(data / "tracks");
    scene = std::make_unique<platform::Scene>();
    scene::GameScene built = scene::BuildGameScene(*scene, {data.string(), (saveDir / "save").string()});
    EXPECT_FALSE(built.ok);
    EXPECT_NE(built.error.find("no usable track"), std::string::npos);
    EXPECT_EQ(GameManager::instance, nullptr);
    scene->Frame(1.0f / 60.0f);
}
