// The menu's operations, their saved keys, pause, the back key and going to the background.
#include <nlohmann/json.hpp>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/Haptics.h"
#include "platform/services/Resources.h"
#include "platform/services/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/visual/TextRenderer.h"
#include "runners/PlayerScript.h"
#include "scene/CanvasBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "scene/GameSceneFixture.h"

namespace {
// Every test here starts on a loaded menu with a freshly built game. The tests act through the
// controls or the manager's own operations, then compare the manager's state with the save file.
class MenuTest : public GameSceneFixture {
protected:
    // The base SetUp has to run before Build. A failed assertion here stops the test body from
    // running, so the tests can use gm without checking it.
    void SetUp() override {
        GameSceneFixture::SetUp();
        Build();
        ASSERT_TRUE(StepToMenu());
    }
    // A new store is opened on each call, so a check sees what has reached the file by that moment
    // and not an earlier reading.
    platform::SaveStore Saved() const { return platform::SaveStore(saveDir); }
};
}  // namespace

TEST_F(MenuTest, NameEntryIsTrimmedShownAndSaved) {
    // The default name is selected by the tap on the field: typing replaces it.
    EXPECT_TRUE(gm->IsDefaultPlayerName());
    // The click selects the whole default name, so the text typed next replaces it instead of
    // being added to its end.
    gm->inputField->OnPointerClick();
    EXPECT_TRUE(gm->inputField->allSelected());
    platform::UiSystem::TextInput("Zoë");
    platform::UiSystem::Submit();
    EXPECT_EQ(gm->PlayerName(), "Zoë");
    EXPECT_FALSE(gm->inputField->selectAllOnFocus);  // a name of the player's own is added to
    // The trimmed name must reach four places: the manager, the label over the runner, the field
    // itself and the save.
    gm->inputField->SetTextAndEndEdit("  Bob ");
    EXPECT_EQ(gm->PlayerName(), "Bob");
    EXPECT_EQ(gm->GetPlayerScript()->myName->text, "Bob");
    EXPECT_EQ(gm->inputField->text(), "Bob");
    EXPECT_EQ(Saved().GetString("PlayerName", ""), "Bob");
    // A longer name from anywhere else is cut to sixteen characters.
    gm->UpdatePlayerName("Captain Splash of the Seven Seas");
    // The cut is by count and not by word: "Captain " is 8 characters, "Splash " brings it to 15,
    // and the "o" of "of" is the sixteenth.
    EXPECT_EQ(gm->PlayerName(), "Captain Splash o");
    EXPECT_EQ(Saved().GetString("PlayerName", ""), "Captain Splash o");
    EXPECT_EQ(gm->inputField->characterLimit, 16);
}

// Three spaces trim to nothing, which counts as no name. The field and the runner's label go back
// to the name before, and the save gets no PlayerName key, not even for the default.
TEST_F(MenuTest, EmptyNameRestoresTheFieldAndSavesNothing) {
    std::string before = gm->PlayerName();
    gm->UpdatePlayerName("   ");
    EXPECT_EQ(gm->inputField->text(), before);
    EXPECT_EQ(gm->GetPlayerScript()->myName->text, before);
    EXPECT_FALSE(Saved().HasKey("PlayerName"));
}

TEST_F(MenuTest, FlagPickerSavesTheChoice) {
    // This has to hold before index 7 is used below, so it is an assertion that ends the test.
    ASSERT_GE(game.canvas->flagChoices.size(), 21u);
    gm->flagButton->Click();
    EXPECT_TRUE(gm->flagMenu->activeSelf());
    // The grid and the button that opens it take turns: one is active while the other is not.
    EXPECT_FALSE(gm->flagButton->gameObject()->activeSelf());
    game.canvas->flagChoices[7]->Click();
    EXPECT_EQ(gm->setFlag, 7);
    EXPECT_EQ(Saved().GetInt("SetFlag", -1), 7);
    // The index of the choice, the saved number and the index in the sprite sheet are the same 7,
    // so the order of the choices must follow the order of the sprites.
    EXPECT_EQ(gm->flagButton->GetComponent<platform::Image>()->sprite, platform::Resources::LoadSprites("Textures/flags")[7]);
    EXPECT_FALSE(gm->flagMenu->activeSelf());
    EXPECT_TRUE(gm->flagButton->gameObject()->activeSelf());
    // A number outside the list changes nothing.
    gm->SetFlag(5000);
    // Both ends of the range are tried. Neither number is clamped to the nearest flag, and the
    // saved 7 stays.
    gm->SetFlag(-1);
    EXPECT_EQ(gm->setFlag, 7);
    EXPECT_EQ(Saved().GetInt("SetFlag", -1), 7);
}

TEST_F(MenuTest, VibrationSwitch) {
    auto* haptics = platform::Haptics::recorder();
    ASSERT_NE(haptics, nullptr);
    // The recorder is emptied so that only pulses from the switches below are counted.
    haptics->Clear();
    gm->SwitchVibrate();
    EXPECT_TRUE(gm->race.vibrateOff);
    // The default given is the opposite of the expected value, here and after the second switch,
    // so a key that was never written fails the check.
    EXPECT_TRUE(Saved().GetBool("VibrateOff", false));
    EXPECT_FALSE(gm->vibrateOnButton->activeSelf());
    EXPECT_TRUE(gm->vibrateOffButton->activeSelf());
    EXPECT_TRUE(haptics->events().empty());
    gm->VibrateMainfest();
    EXPECT_TRUE(haptics->events().empty());  // no pulse while vibration is off

    gm->SwitchVibrate();
    EXPECT_FALSE(gm->race.vibrateOff);
    EXPECT_FALSE(Saved().GetBool("VibrateOff", true));
    // Switching vibration on answers with a single pulse as confirmation; switching it off, above,
    // gave none.
    ASSERT_EQ(haptics->events().size(), 1u);
    EXPECT_EQ(haptics->events()[0].type, platform::HapticType::Success);
    EXPECT_FALSE(haptics->events()[0].plainVibration);
}

TEST_F(MenuTest, SoundSwitch) {
    // The menu music starts a little after the menu is ready, and the switch needs something
    // playing to stop.
    StepSeconds(1.5f);
    ASSERT_TRUE(gm->audioSourceLooping->isPlaying());
    gm->SwitchSound();
    EXPECT_TRUE(gm->race.soundOff);
    EXPECT_FALSE(gm->audioSourceLooping->isPlaying());
    EXPECT_TRUE(Saved().GetBool("SoundOff", false));
    EXPECT_TRUE(gm->soundOffButton->activeSelf());
    gm->SwitchSound();
    EXPECT_FALSE(gm->race.soundOff);
    EXPECT_TRUE(gm->audioSourceLooping->isPlaying());
    // Switching on again has to choose the menu's clip, since the same looping source also carries
    // the crowd during a race.
    EXPECT_EQ(gm->audioSourceLooping->clip, gm->menuMusic);
    EXPECT_LT(gm->audioSourceLooping->time(), 0.05f);  // from its beginning
    EXPECT_FALSE(Saved().GetBool("SoundOff", true));
}

TEST_F(MenuTest, SettingsPanelSlidesOutAndBack) {
    auto* rect = gm->roundedRect->GetComponent<platform::RectTransform>();
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -77.0f);
    // The first move goes through the button and the second calls the operation directly. Both are
    // the same toggle, between x = -77 (hidden) and x = 65 (out), and each slide is over within
    // 0.3 s.
    gm->settingsButton->GetComponent<platform::Button>()->Click();
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 65.0f);
    gm->ShowSettingsMenu();
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -77.0f);
}

TEST_F(MenuTest, CameraViewChoices) {
    for (int v = 0; v < 4; ++v) {
        // The position of a choice in the list is the numeric value of its view, so reordering
        // either one would break the match.
        game.canvas->cameraViewChoices[static_cast<size_t>(v)]->Click();
        EXPECT_EQ(static_cast<int>(gm->race.cameraView), v);
    }
    gm->SwitchCameraMode(4);
    gm->SwitchCameraMode(-1);
    // The loop ended on choice 3, which is fps. Neither 4 nor -1 may move it from there.
    EXPECT_EQ(gm->race.cameraView, game::GameManager::camView::fps);
}

TEST_F(MenuTest, BackKeyOnTheMenuClosesTheFlagPickerThenLeaves) {
    gm->OpenFlagMenu();
    platform::Input::BackKeyPressed();
    // A key press is only noted when it arrives and is acted on in the next frame, so each press
    // needs a frame before its effect can be read.
    StepFrames(1);
    EXPECT_FALSE(gm->flagMenu->activeSelf());
    EXPECT_FALSE(platform::Application::leaveRequested);
    platform::Input::BackKeyPressed();
    StepFrames(1);
    EXPECT_TRUE(platform::Application::leaveRequested);
}

TEST_F(MenuTest, PauseFreezesTheRaceAndItsPasses) {
    ASSERT_TRUE(StartRaceToGo());
    StepSeconds(2.0f);
    runners::PlayerScript* player = gm->GetPlayerScript();
    float distance = player->distanceTravelled;
    float leader = gm->race.leaders.firstPosition;
    // Without a distance above zero, the "unchanged" checks during the pause would also pass for a
    // race that had never moved.
    ASSERT_GT(distance, 0.0f);

    game.canvas->pauseButton->Click();
    EXPECT_TRUE(gm->race.isPaused);
    EXPECT_TRUE(gm->pauseScreen->activeSelf());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f);
    // Frames still run here while game time stands still, so this shows that movement and the
    // repeated standings pass both follow the time scale.
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(player->distanceTravelled, distance);
    EXPECT_FLOAT_EQ(gm->race.leaders.firstPosition, leader);

    // The back key resumes as the resume control does.
    platform::Input::BackKeyPressed();
    StepFrames(1);
    EXPECT_FALSE(gm->race.isPaused);
    EXPECT_FALSE(gm->pauseScreen->activeSelf());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    StepSeconds(1.0f);
    EXPECT_GT(player->distanceTravelled, distance);
    EXPECT_GT(gm->race.leaders.firstPosition, leader);
}

TEST_F(MenuTest, PauseHoldsTheCountdown) {
    gm->StartRace();
    StepSeconds(0.5f);
    gm->SwitchPauseState();
    // The whole countdown takes about 2.65 s, so 5 s would be ample for it to finish if it did not
    // stop with the pause.
    StepSeconds(5.0f);
    EXPECT_FALSE(gm->race.raceStarted);
    EXPECT_EQ(gm->startCountdown->text(), "3");
    game.canvas->resumeButton->Click();
    // The countdown goes on from where it stopped: 2.65 s less the 0.5 s already run leaves 2.15
    // s, inside the 2.3 s limit. Starting over would take 2.65 s and fail.
    EXPECT_TRUE(StepUntil([this] { return gm->race.raceStarted; }, 2.3f));
}

TEST_F(MenuTest, GoingToTheBackgroundPausesTheRaceAndFlushesTheSave) {
    gm->OnApplicationPause(true);
    EXPECT_FALSE(gm->race.isPaused);  // nothing to pause on the menu
    ASSERT_TRUE(StartRaceToGo());
    gm->OnApplicationPause(true);
    EXPECT_TRUE(gm->race.isPaused);
    gm->OnApplicationPause(false);
    // The second trip must set the pause, not toggle it, or a race already paused would start
    // running in the background.
    gm->OnApplicationPause(true);
    EXPECT_TRUE(gm->race.isPaused);  // not switched back by a second trip
    // With exceptions turned off, text that is not valid JSON gives a discarded value, so a
    // missing or half-written save fails the next check instead of throwing.
    nlohmann::json saved = nlohmann::json::parse(ReadSaveFile(), nullptr, false);
    EXPECT_TRUE(saved.is_object());
}

TEST_F(MenuTest, BackKeyOnTheEndScreenContinues) {
    ASSERT_TRUE(StartRaceToGo());
    gm->GetPlayerScript()->finishPosition = 1;
    gm->EndScreen(true);
    platform::Input::BackKeyPressed();
    StepFrames(1);
    // Back on the end screen begins the reset within one frame, and it must not be taken as a
    // request to pause.
    EXPECT_TRUE(gm->IsLoading());
    EXPECT_FALSE(gm->race.raceStarted);
    EXPECT_FALSE(gm->race.isPaused);
    EXPECT_TRUE(StepToMenu());
    EXPECT_EQ(gm->RaceLevel(), 2);
}

namespace {
// A tap at this point goes through the interface's hit testing, as a finger would, whereas Click()
// calls the control directly even when it is covered or hidden.
platform::Vector2 CentreOf(const platform::Button& control) {
    return control.GetComponent<platform::RectTransform>()->ScreenRect().center();
}
}  // namespace

// No route leaves the game frozen: a pause tapped on the end screen, or a reset asked for
// while paused, must both come back to a running menu.
TEST_F(MenuTest, NoPauseOutlivesTheRace) {
    ASSERT_TRUE(StartRaceToGo());
    platform::Button& pause = *game.canvas->pauseButton;
    EXPECT_TRUE(pause.gameObject()->activeInHierarchy());

    // The end screen: the pause control has gone, and back continues to the menu.
    gm->GetPlayerScript()->finishPosition = 1;
    gm->EndScreen(true);
    // The result of this tap is not checked, because something else may now lie at that point;
    // what counts is that the race does not pause.
    platform::UiSystem::Tap(CentreOf(pause));
    EXPECT_FALSE(gm->race.isPaused);
    gm->SwitchPauseState();  // nor does the operation pause a race that is over
    EXPECT_FALSE(gm->race.isPaused);
    platform::Input::BackKeyPressed();
    StepFrames(1);
    ASSERT_TRUE(StepToMenu());
    EXPECT_FALSE(pause.gameObject()->activeInHierarchy());
    // The time scale is global and outlives the race, so a pause left behind would freeze the menu
    // as well.
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);

    // A reset from the pause screen leaves the pause first.
    ASSERT_TRUE(StartRaceToGo());
    // Here the tap must hit, since the rest of the test depends on a real pause.
    ASSERT_TRUE(platform::UiSystem::Tap(CentreOf(pause)));
    ASSERT_TRUE(gm->race.isPaused);
    // The reset has to clear the flag, the pause screen and the time scale together; the next
    // checks cover all three.
    gm->ResetLevel();
    EXPECT_FALSE(gm->race.isPaused);
    EXPECT_FALSE(gm->pauseScreen->activeSelf());
    EXPECT_TRUE(StepToMenu());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
}

TEST_F(MenuTest, BackClosesTheInnermostThingFirst) {
    // Typing a name: back ends the edit and keeps what was typed, as a tap elsewhere does.
    gm->inputField->ActivateInputField();
    // The field is emptied first so that the typed "Zoe" is the whole name.
    gm->inputField->SetText("");
    platform::UiSystem::TextInput("Zoe");
    platform::Input::BackKeyPressed();
    StepFrames(1);
    EXPECT_FALSE(platform::Application::leaveRequested);
    EXPECT_FALSE(gm->inputField->isFocused());
    EXPECT_EQ(gm->PlayerName(), "Zoe");
    EXPECT_EQ(Saved().GetString("PlayerName", ""), "Zoe");

    // The settings panel slides back in.
    gm->ShowSettingsMenu();
    StepSeconds(0.3f);
    platform::Input::BackKeyPressed();
    // This time covers both the frame that handles the key and the slide back to -77.
    StepSeconds(0.3f);
    EXPECT_FALSE(platform::Application::leaveRequested);
    EXPECT_FLOAT_EQ(gm->roundedRect->GetComponent<platform::RectTransform>()->anchoredPosition.x, -77.0f);

    // The flag grid closes; only then does back leave the game.
    gm->OpenFlagMenu();
    // Each press closes one layer. With the grid open the first press is used up by it, and only
    // the second reaches the request to leave.
    platform::Input::BackKeyPressed();
    StepFrames(1);
    EXPECT_FALSE(gm->flagMenu->activeSelf());
    EXPECT_FALSE(platform::Application::leaveRequested);
    platform::Input::BackKeyPressed();
    StepFrames(1);
    EXPECT_TRUE(platform::Application::leaveRequested);
}
