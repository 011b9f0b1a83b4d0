// The menu's operations, called by its controls.
#include <string>

#include "game/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Haptics.h"
#include "platform/services/SaveStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/visual/TextRenderer.h"
#include "runners/PlayerScript.h"

namespace game {

namespace {
// Anchored X of the settings panel when slid out and when hidden.
constexpr float settingsShownX = 65.0f;
constexpr float settingsHiddenX = -77.0f;
}  // namespace

// Compares with the localized default, so a typed name that equals that text also counts as the
// default.
bool GameManager::IsDefaultPlayerName() const { return playerName == Localized("Player1"); }

// A name that cleans to nothing changes no stored value: the field just goes back to the current
// name. Otherwise the cleaned text goes to the member, the runner's label, the input field and the
// save store together, so these four stay equal.
void GameManager::UpdatePlayerName(const std::string& name) {
    std::string cleaned = CleanPlayerName(name);
    if (!cleaned.empty()) {
        playerName = cleaned;
        if (runners::PlayerScript* player = GetPlayerScript())
            if (player->myName) player->myName->text = cleaned;
        if (inputField) {
            inputField->SetTextWithoutNotify(cleaned);
            // With the default name still in place, focusing the field selects it whole and typing
            // replaces it; a chosen name is left open to small edits.
            inputField->selectAllOnFocus = IsDefaultPlayerName();
        }
        saveStore->SetString("PlayerName", cleaned);
        saveStore->Save();
    } else if (inputField) {
        inputField->SetTextWithoutNotify(playerName);
    }
}

// Resuming has no condition, while pausing has. ResetLevel counts on this when it calls here to
// unfreeze a paused race before its own waits begin.
void GameManager::SwitchPauseState() {
    if (race.isPaused) {
        race.isPaused = false;
        platform::Time::SetTimeScale(1.0f);
        SetActive(pauseScreen, false);
    } else {
        // Only a race pauses: a pause taken on the end screen or under the loading overlay
        // would freeze the waits that lead back to the menu.
        if (IsEndScreenShown() || IsLoading()) return;
        race.isPaused = true;
        platform::Time::SetTimeScale(0.0f);
        SetActive(pauseScreen, true);
    }
}

void GameManager::OpenFlagMenu() {
    if (showingSettingsMenu) SlideSettingsPanel(false);  // one thing open at a time
    SetActive(flagMenu, true);
    if (flagButton) flagButton->gameObject()->SetActive(false);
    PlayButtonSound();
}

void GameManager::CloseFlagMenu() {
    SetActive(flagMenu, false);
    if (flagButton) flagButton->gameObject()->SetActive(true);
    PlayButtonSound();
}

// The list may still be empty on the first call, so it is loaded before the range check. A number
// outside it closes the menu and leaves the button, setFlag and the saved value untouched.
void GameManager::SetFlag(int number) {
    LoadFlags();
    if (number < 0 || number >= static_cast<int>(flags.size())) {
        platform::Log::Warning("No flag number " + std::to_string(number) + "; the flag stays as it is");
        CloseFlagMenu();
        return;
    }
    if (flagButton)
        if (auto* image = flagButton->GetComponent<platform::Image>()) image->sprite = flags[static_cast<size_t>(number)];
    setFlag = number;
    saveStore->SetInt("SetFlag", number);
    saveStore->Save();
    CloseFlagMenu();
}

// The state is held and saved in its "off" sense, so the two buttons show the opposite of each
// other and the one for "on" is visible while vibrateOff is false.
void GameManager::SwitchVibrate() {
    if (race.vibrateOff) {
        race.vibrateOff = false;
        SetActive(vibrateOnButton, true);
        SetActive(vibrateOffButton, false);
        platform::Haptics::Play(platform::HapticType::Success, false);
    } else {
        race.vibrateOff = true;
        SetActive(vibrateOnButton, false);
        SetActive(vibrateOffButton, true);
    }
    saveStore->SetBool("VibrateOff", race.vibrateOff);
    saveStore->Save();
    PlayButtonSound();
}

void GameManager::SwitchSound() {
    if (race.soundOff) {
        race.soundOff = false;
        SetActive(soundOnButton, true);
        SetActive(soundOffButton, false);
        if (audioSourceLooping) {
            // A race leaves crowdEnd as the clip of this source, so the menu music has to be
            // assigned again before playing.
            audioSourceLooping->clip = menuMusic;
            audioSourceLooping->Play();
        }
    } else {
        race.soundOff = true;
        SetActive(soundOnButton, false);
        SetActive(soundOffButton, true);
        if (audioSourceLooping) audioSourceLooping->Stop();
        if (audioSourceMusic) audioSourceMusic->Stop();
    }
    saveStore->SetBool("SoundOff", race.soundOff);
    saveStore->Save();
    // PlayButtonSound tests soundOff, which is already changed here: the click is heard when sound
    // has just been switched on and not when it was switched off.
    PlayButtonSound();
}

void GameManager::ShowSettingsMenu() {
    SlideSettingsPanel(!showingSettingsMenu);
    PlayButtonSound();
}

// The flag changes at once while the panel needs 0.25 s to arrive, so a second tap during the
// slide turns it round instead of being ignored.
void GameManager::SlideSettingsPanel(bool shown) {
    showingSettingsMenu = shown;
    if (roundedRect)
        if (auto* rect = roundedRect->GetComponent<platform::RectTransform>())
            platform::Tween::AnchorPosX(*rect, shown ? settingsShownX : settingsHiddenX, 0.25f);
}

void GameManager::SwitchCameraMode(int selection) {
    // The cast below needs a value from 0 to 3, the same range InitRoutine accepts when it reads
    // the saved view back. StartRaceSequence uses the result for its camera move.
    if (selection < 0 || selection > 3) return;
    race.cameraView = static_cast<camView>(selection);
    saveStore->SetInt(cameraViewKey, selection);
    saveStore->Save();
}

void GameManager::VibrateMainfest() {
    if (!race.vibrateOff) platform::Haptics::Vibrate();
}

}  // namespace game
