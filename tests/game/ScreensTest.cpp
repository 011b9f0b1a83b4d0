// The screens' own state: the saved camera view, the end screen's result, the place label's
// motion and the first flights' hint.
#include <cmath>
#include <filesystem>

#include "game/EndScreenResults.h"
#include "game/FlightHint.h"
#include "game/FlightSlowMotion.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/services/Localization.h"
#include "platform/services/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/visual/Camera.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "platform/visual/WorldLabel.h"
#include "runners/ComputerScript.h"
#include "runners/FinishFraming.h"
#include "runners/PlayerScript.h"
#include "track/Track.h"
#include "scene/CanvasBuilder.h"
#include "scene/GameSceneFixture.h"

TEST_F(GameSceneFixture, TheChosenCameraViewIsKeptAcrossRuns) {
    Build();
    ASSERT_TRUE(StepToMenu());
    game.canvas->cameraViewChoices[2]->Click();
    EXPECT_EQ(platform::SaveStore(saveDir).GetInt(game::GameManager::cameraViewKey, -1), 2);
    gm->SwitchCameraMode(7);  // not a view: nothing saved
    EXPECT_EQ(platform::SaveStore(saveDir).GetInt(game::GameManager::cameraViewKey, -1), 2);
    scene.reset();
    Build();
    ASSERT_TRUE(StepToMenu());
    EXPECT_EQ(gm->race.cameraView, game::GameManager::camView::far);
}

TEST_F(GameSceneFixture, TheEndScreenShowsThePlayersPlaceAndTheTopThree) {
    Build();
    ASSERT_TRUE(StepToMenu());
    ASSERT_TRUE(StartRaceToGo());
    StepSeconds(1.0f);
    // Three AI runners have finished; the player comes in fifth.
    std::vector<runners::ComputerScript*> finishers;
    for (platform::GameObject* runner : gm->AllRunners())
        if (auto* ai = runner->GetComponent<runners::ComputerScript>(); ai && finishers.size() < 3) finishers.push_back(ai);
    ASSERT_EQ(finishers.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        finishers[i]->finishedRace = true;
        finishers[i]->finishPosition = 3 - static_cast<int>(i);
    }
    runners::PlayerScript* player = gm->GetPlayerScript();
    player->finishedRace = true;
    player->finishPosition = 5;
    gm->EndScreen(false);
    game::EndScreenResults& results = *gm->endScreenResults;
    EXPECT_TRUE(results.gameObject()->activeInHierarchy());
    EXPECT_EQ(results.placeNumber->text(), "5");
    for (size_t place = 0; place < 3; ++place) {
        const runners::ComputerScript& ai = *finishers[2 - place];
        EXPECT_EQ(results.podium[place].name->text(), ai.myName->text);
        EXPECT_EQ(results.podium[place].flag->sprite, ai.flag->sprite);
        EXPECT_FALSE(results.podium[place].highlight->enabled());
    }
    // The panel names the field: the AI runners' own labels step back while it is up, the
    // player's stays, and the next race shows them all again.
    auto hiddenLabels = [&] {
        int hidden = 0;
        for (platform::GameObject* runner : gm->AllRunners())
            for (const platform::WorldLabel* label : runner->GetComponentsInChildren<platform::WorldLabel>(true)) {
                if (runner->GetComponent<runners::PlayerScript>()) {
                    EXPECT_FALSE(label->hidden);
                }
                hidden += label->hidden ? 1 : 0;
            }
        return hidden;
    };
    EXPECT_EQ(hiddenLabels(), static_cast<int>(gm->AllRunners().size()) - 1);
    gm->ResetLevel();
    ASSERT_TRUE(StepToMenu());
    EXPECT_FALSE(results.gameObject()->activeInHierarchy());
    EXPECT_EQ(hiddenLabels(), 0);
}

// After a fall out of the race the title row shows the loss text alone and the results name
// the elimination once; the top three fill in as the AI runners finish, and a place nobody has
// finished in yet names no one.
TEST_F(GameSceneFixture, AnEliminationIsNamedOnceAndTheTopThreeOnlyWhenDecided) {
    Build();
    ASSERT_TRUE(StepToMenu());
    ASSERT_TRUE(StartRaceToGo());
    StepSeconds(1.0f);
    std::vector<runners::ComputerScript*> ai;
    for (platform::GameObject* runner : gm->AllRunners())
        if (auto* computer = runner->GetComponent<runners::ComputerScript>()) ai.push_back(computer);
    ASSERT_GE(ai.size(), 3u);
    ai[2]->finishedRace = true;
    ai[2]->finishPosition = 1;
    LoseInWater();
    StepFrames(1);

    const std::string eliminated = platform::Localization::Get("Eliminated!");
    int shown = 0;
    for (platform::Label* label : gm->theCanvas->GetComponentsInChildren<platform::Label>())
        if (label->isActiveAndEnabled() && label->text() == eliminated) ++shown;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(gm->endScreenResults->placeNumber->text(), eliminated);
    EXPECT_TRUE(gm->loseTextAlone->enabled());
    EXPECT_FALSE(gm->loseText->enabled());
    EXPECT_FALSE(gm->playerPosition->enabled());

    game::EndScreenResults& results = *gm->endScreenResults;
    auto decided = [&](size_t place) { return results.podium[place].flag->gameObject()->activeSelf(); };
    EXPECT_EQ(results.podium[0].name->text(), ai[2]->myName->text);
    EXPECT_TRUE(decided(0));
    for (size_t place : {1u, 2u}) {
        EXPECT_FALSE(decided(place)) << place;
        for (const runners::ComputerScript* runner : ai) EXPECT_NE(results.podium[place].name->text(), runner->myName->text);
    }
    // The second place is decided: the next refresh names it, the third stays open.
    ai[0]->finishedRace = true;
    ai[0]->finishPosition = 2;
    StepSeconds(0.6f);
    EXPECT_EQ(results.podium[1].name->text(), ai[0]->myName->text);
    EXPECT_EQ(results.podium[1].flag->sprite, ai[0]->flag->sprite);
    EXPECT_TRUE(decided(1));
    EXPECT_FALSE(decided(2));
}

// The end camera frames the podium board whole, with the runner before it, in the band
// between the end screen's title row and its results, at every screen shape from a tall phone
// to a landscape window and wherever the runner stands (a winner's spot, an 8th place's, the
// last one's).
TEST_F(GameSceneFixture, TheEndCameraFramesThePodiumBoardAtEveryShape) {
    Build();
    ASSERT_TRUE(StepToMenu());
    ASSERT_TRUE(StartRaceToGo());
    runners::PlayerScript& player = *gm->GetPlayerScript();
    const track::Track* trackDesc = gm->CurrentTrack();
    ASSERT_TRUE(trackDesc && trackDesc->podiumBoard);
    const platform::Transform& face = trackDesc->podiumBoard->transform();
    const platform::Camera& camera = *player.mainCam;
    struct Size {
        int width, height;
    };
    const int before = platform::Screen::width(), beforeHeight = platform::Screen::height();
    for (Size size : {Size{450, 1050}, Size{540, 960}, Size{768, 1024}, Size{1920, 1080}})
        for (int place : {1, 8, 16}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + ", place " + std::to_string(place));
            platform::Screen::SetSize(size.width, size.height);
            const platform::GameObject* spot = trackDesc->FinishSpot(place);
            ASSERT_TRUE(spot);
            player.transform().SetPosition(spot->transform().Position());
            ASSERT_TRUE(player.FramePodium(0.0f));
            StepFrames(1);
            runners::FramingView view;
            view.fieldOfView = camera.fieldOfView;
            view.aspect = static_cast<float>(size.width) / static_cast<float>(size.height);
            const platform::Vector3 eye = camera.transform().Position();
            const platform::Quaternion turn = camera.transform().Rotation();
            const platform::Vector3 across = face.Right() * (trackDesc->podiumBoardWidth * 0.5f);
            const platform::Vector3 high = face.Up() * (trackDesc->podiumBoardHeight * 0.5f);
            for (platform::Vector3 corner : {face.Position() - across - high, face.Position() + across - high,
                                             face.Position() - across + high, face.Position() + across + high}) {
                const platform::Vector3 at = runners::ScreenPoint(corner, eye, turn, view);
                EXPECT_GT(at.z, 0.0f);
                EXPECT_GE(at.x, 0.02f);
                EXPECT_LE(at.x, 0.98f);
                EXPECT_GE(at.y, 0.30f) << "under the results";
                EXPECT_LE(at.y, 0.78f) << "under the title row";
            }
            const platform::Vector3 runner = runners::ScreenPoint(spot->transform().Position(), eye, turn, view);
            EXPECT_GE(runner.x, 0.02f);
            EXPECT_LE(runner.x, 0.98f);
            EXPECT_GE(runner.y, 0.30f);
        }
    platform::Screen::SetSize(before, beforeHeight);
}

TEST_F(GameSceneFixture, AChangeOfPlacePopsInTheColourOfTheChange) {
    Build();
    ASSERT_TRUE(StepToMenu());
    ASSERT_TRUE(StartRaceToGo());
    gm->CancelInvoke("GetRunnerPositions");  // the label is the test's to write
    platform::Label& place = *gm->playerPosition;
    const platform::Color rest = place.color;
    struct Case {
        const char* from;
        const char* to;
        bool gain;
    };
    for (Case c : {Case{"7", "4", true}, Case{"4", "9", false}}) {
        SCOPED_TRACE(c.to);
        place.SetText(c.from);
        StepSeconds(1.0f);
        EXPECT_FLOAT_EQ(place.transform().LocalScale().x, 1.0f);
        place.SetText(c.to);
        StepFrames(2);
        EXPECT_GT(place.transform().LocalScale().x, 1.15f);
        if (c.gain)
            EXPECT_GT(place.color.g - place.color.r, 0.3f);  // green
        else
            EXPECT_GT(place.color.r - place.color.g, 0.3f);  // red
        StepSeconds(1.0f);
        EXPECT_FLOAT_EQ(place.transform().LocalScale().x, 1.0f);
        EXPECT_EQ(place.color, rest);
    }
    // The eliminated text is not a place: no pop.
    place.SetText(platform::Localization::Get("Eliminated!"));
    StepFrames(2);
    EXPECT_FLOAT_EQ(place.transform().LocalScale().x, 1.0f);
}

// The hint stands over the marker on the first flights, and three landings on the road
// retire it for good.
TEST_F(GameSceneFixture, TheFlightHintTeachesTheFirstThreeFlights) {
    Build();
    ASSERT_TRUE(StepToMenu());
    ASSERT_TRUE(StartRaceToGo());
    game::FlightHint& hint = *game.canvas->flightHint;
    runners::PlayerScript& player = *gm->GetPlayerScript();
    auto fly = [&] {
        player.inAir = true;
        player.totalJumpTime = 4.2f;  // a flight just begun: the marker stays up
        player.timer = 0.0f;
        player.landingTarget->SetActive(true);
        StepFrames(2);
        bool shown = hint.IsShown();
        // The first flights run slow for the newcomer; a landing brings full speed back.
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), shown ? game::FlightSlowMotion::slowScale : 1.0f);
        player.inAir = false;
        player.landingTarget->SetActive(false);
        StepFrames(2);
        EXPECT_FALSE(hint.IsShown());
        EXPECT_EQ(platform::Time::timeScale(), 1.0f);
        return shown;
    };
    EXPECT_FALSE(hint.IsShown());
    for (int landing = 0; landing < game::FlightHint::landingsToLearn; ++landing) {
        EXPECT_TRUE(fly()) << landing;
        EXPECT_EQ(platform::SaveStore(saveDir).GetInt(game::FlightHint::landingsKey, 0), landing + 1);
    }
    EXPECT_FALSE(fly());
    EXPECT_EQ(platform::SaveStore(saveDir).GetInt(game::FlightHint::landingsKey, 0), game::FlightHint::landingsToLearn);
}

namespace {

// Where a world point shows on screen through the player's camera (pixels, y up).
platform::Vector2 OnScreen(const platform::Camera& camera, platform::Vector3 world) {
    const platform::Transform& eye = camera.transform();
    const platform::Vector3 local = platform::Quaternion::Inverse(eye.Rotation()) * (world - eye.Position());
    const float h = static_cast<float>(platform::Screen::height());
    const float focal = h * 0.5f / std::tan(camera.fieldOfView * 0.5f * platform::Mathf::Deg2Rad);
    return {static_cast<float>(platform::Screen::width()) * 0.5f + local.x / local.z * focal,
            h * 0.5f + local.y / local.z * focal};
}

bool Overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

}  // namespace

// The hint stands by the marker without covering what the player reads, through whole first
// flights in the flight view: the place number while the marker sits high on the screen, the
// player's own label as the landing comes near. Its arrow points at the marker throughout.
TEST_F(GameSceneFixture, TheFlightHintKeepsClearOfThePlaceNumberAndThePlayersLabel) {
    int frames = 0, below = 0;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        scene.reset();
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        platform::Random::InitState(seed);
        Build();
        ASSERT_TRUE(StepToMenu());
        ASSERT_TRUE(StartRaceToGo());
        game::FlightHint& hint = *game.canvas->flightHint;
        runners::PlayerScript& player = *gm->GetPlayerScript();
        const platform::Camera& camera = *player.mainCam;
        // Nobody steers: the hint shows through the flight into the water.
        ASSERT_TRUE(StepUntil([&] { return hint.IsShown(); }, 60.0f));
        const platform::Rect place = gm->playerPosition->GetComponent<platform::RectTransform>()->ScreenRect();
        const platform::Rect bar = gm->progressBar->GetComponent<platform::RectTransform>()->ScreenRect();
        while (hint.IsShown()) {
            ++frames;
            // The place number's digits (about 0.6 of the font size across each, 0.75 high) in
            // the middle of its box, at a 1920-pixel-high screen's scale.
            const float font = gm->playerPosition->fontSize * place.height / 200.0f;
            const float across = 0.6f * font * static_cast<float>(gm->playerPosition->text().size());
            const platform::Rect number(place.center().x - across * 0.5f, place.center().y - 0.375f * font, across,
                                        0.75f * font);
            const platform::Rect bubble = hint.bubble->ScreenRect();
            const platform::Vector2 marker = OnScreen(camera, player.landingTarget->transform().Position());
            const platform::Vector2 label = OnScreen(camera, player.myName->transform().Position());
            ASSERT_FALSE(Overlap(bubble, number)) << "the place number is covered, frame " << frames;
            ASSERT_FALSE(Overlap(bubble, bar)) << "the progress bar is covered, frame " << frames;
            const platform::Rect tip = hint.arrow.back()->ScreenRect();
            ASSERT_NEAR(tip.center().x, marker.x, 2.0f) << "frame " << frames;
            ASSERT_EQ(hint.Below(), tip.center().y < marker.y) << "frame " << frames;
            below += hint.Below();
            for (int i = 0; i < game::FlightHint::arrowSteps; ++i)
                ASSERT_FALSE(hint.arrow[static_cast<size_t>(i)]->ScreenRect().Contains(label))
                    << "the arrow covers the name, frame " << frames;
            ASSERT_FALSE(bubble.Contains(label)) << "the bubble covers the name, frame " << frames;
            StepFrames(1);
        }
    }
    EXPECT_GT(frames, 300);
    EXPECT_GT(below, 0) << "some flights come near enough to need the hint under the marker";
}
