// The assembled game scene: every reference the GameManager needs is set, and it comes up.
#include "scene/GameSceneFixture.h"

#include "game/LoadingScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Graphic.h"
#include "props/TrampolineScript.h"
#include "props/WallExploder.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"
#include "runners/Runner.h"
#include "scene/CanvasBuilder.h"
#include "track/Track.h"

// Looks at the scene twice: straight after Build, before any frame has run, when loading is on and
// the start button hidden, and again once the menu is open, when the track and its runners can be
// inspected.
TEST_F(GameSceneFixture, BuildsAndOpensTheMenu) {
    Build();
    EXPECT_EQ(game::GameManager::instance, gm);
    EXPECT_TRUE(gm->IsLoading());
    EXPECT_FALSE(gm->startButton->activeSelf());
    ASSERT_TRUE(StepToMenu());
    EXPECT_FALSE(gm->IsLoading());
    // An ASSERT, because the next check dereferences the track.
    ASSERT_NE(gm->CurrentTrack(), nullptr);
    // One runner per start position, the player's included.
    EXPECT_EQ(gm->AllRunners().size(), gm->CurrentTrack()->startPositions.size());
    // Every runner is fully wired: the runners trust their parts.
    for (platform::GameObject* runner : gm->AllRunners())
        EXPECT_EQ(runner->GetComponent<runners::Runner>()->MissingPart(), "") << runner->name;
    EXPECT_GT(gm->race.totalDistance, 0.0f);
    // Runners and props run in the GameManager's race, and its calls come back to it.
    EXPECT_EQ(gm->race.calls, gm);
    for (platform::GameObject* runner : gm->AllRunners())
        EXPECT_EQ(runner->GetComponent<runners::Runner>()->race, &gm->race) << runner->name;
    const auto trampolines = scene->FindObjectsOfType<props::TrampolineScript>();
    const auto walls = scene->FindObjectsOfType<props::WallExploder>();
    // The loops below would pass on empty lists, so the track must really hold both kinds of prop.
    EXPECT_FALSE(trampolines.empty());
    EXPECT_FALSE(walls.empty());
    for (const props::TrampolineScript* t : trampolines) EXPECT_EQ(t->race, &gm->race) << t->gameObject()->name;
    for (const props::WallExploder* w : walls) EXPECT_EQ(w->race, &gm->race) << w->gameObject()->name;
}

// An empty save path must be refused. BuildGameScene is called directly, since Build would fail
// the test on the very result wanted here.
TEST_F(GameSceneFixture, NoSaveFolderIsAnError) {
    scene = std::make_unique<platform::Scene>();
    scene::GameScene built = scene::BuildGameScene(*scene, {SPLASHDASH_TEST_DATA_DIR, "", nullptr});
    EXPECT_FALSE(built.ok);
    // The instance is static, so one left behind by a failed build would still be seen by the next
    // test.
    EXPECT_EQ(game::GameManager::instance, nullptr);
}

TEST_F(GameSceneFixture, NoUsableTrackIsAnErrorNotACrash) {
    std::filesystem::path data = saveDir / "data";
    // The tracks folder exists but is empty, so the case is a lack of tracks and not a missing
    // folder.
    std::filesystem::create_directories(data / "tracks");
    scene = std::make_unique<platform::Scene>();
    scene::GameScene built = scene::BuildGameScene(*scene, {data.string(), (saveDir / "save").string(), nullptr});
    EXPECT_FALSE(built.ok);
    EXPECT_NE(built.error.find("no usable track"), std::string::npos);
    EXPECT_EQ(game::GameManager::instance, nullptr);
    // A scene whose build failed must still get through a frame without crashing.
    scene->Frame(1.0f / 60.0f);
}

// Asks the UI system what lies at the centre of each button, so a control that is covered or laid
// out in the wrong place fails even though its reference is set.
TEST_F(GameSceneFixture, MenuControlsTakeTapsAtTheirCentres) {
    Build();
    ASSERT_TRUE(StepToMenu());
    for (const platform::Ref<platform::GameObject>& control : {gm->startButton, gm->settingsButton}) {
        auto* rect = control->GetComponent<platform::RectTransform>();
        platform::Vector2 centre = rect->ScreenRect().center();
        platform::Selectable* hit = platform::UiSystem::ControlAt(centre);
        // Used only in the failure message, where it names the graphic found at that point, or
        // "none" when the raycast finds nothing.
        platform::Graphic* g = platform::UiSystem::Raycast(centre);
        EXPECT_EQ(hit, control->GetComponent<platform::Button>())
            << control->name << " at " << centre.x << "," << centre.y << " graphic " << (g ? g->gameObject()->name : "none");
    }
}
