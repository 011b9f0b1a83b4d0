#include "game/GameManager.h"

#include <algorithm>
#include <cassert>

#include "game/GameReport.h"
#include "game/LoadingScreen.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/SaveStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "runners/PlayerScript.h"
#include "track/Track.h"

namespace game {

GameManager* GameManager::instance = nullptr;

GameManager::GameManager() {
    race.calls = this;
    RegisterCall("GetRunnerPositions", &GameManager::GetRunnerPositions);
    RegisterCall("AdjustRacerSpeeds", &GameManager::AdjustRacerSpeeds);
}

GameManager::~GameManager() { Retire(); }

void GameManager::Awake() {
    platform::Application::targetFrameRate = 60;

    if (instance == nullptr) {
        instance = this;
    } else if (instance != this) {
        // A second controller leaves the first one in charge.
        scene().Destroy(gameObject());
        return;
    }
    if (theCanvas) theCanvas->SetActive(true);
    if (theLoadingScreen) theLoadingScreen->SetActive(true);
}

void GameManager::Start() {
    if (instance != this) return;
    assert(saveStore && "the scene builder hands GameManager its save store");
    totalPlays = saveStore->GetInt("TotalPlays", 0);
    loadingScreen->StartLoading(totalPlays > 0);  // tips once an end screen was seen
    audioSource = GetComponent<platform::AudioSource>();
    StartRoutine("InitRoutine", InitRoutine());
    showingSettingsMenu = false;
    race.waterPosDistance = 0.1f;
}

void GameManager::OnDestroy() { Retire(); }

void GameManager::Retire() {
    if (instance == this) instance = nullptr;
}

// The progress bar during the race and the back key.
void GameManager::Update() {
    if (race.raceStarted && progressBar && progressBar->activeInHierarchy()) {
        runners::PlayerScript* player = GetPlayerScript();
        if (player && progressBarFill) {
            // Out of the race the runner's distance only orders it behind the others: its dot
            // stays where it fell.
            if (!player->inWater) {
                float fraction = race.totalDistance > 0.0f ? player->distanceTravelled / race.totalDistance : 0.0f;
                progressBarFill->SetFillAmount(fraction);
            }
            float toFraction = race.totalDistance > 0.0f ? 1.0f / race.totalDistance : 0.0f;
            SetMarkerX(playerProgress, ProgressBarX(progressBarFill->fillAmount()));
            SetMarkerX(firstPlaceProgress, ProgressBarX(race.leaders.firstPosition * toFraction));
            SetMarkerX(secondPlaceProgress, ProgressBarX(race.leaders.secondPosition * toFraction));
            SetMarkerX(thirdPlaceProgress, ProgressBarX(race.leaders.thirdPosition * toFraction));
        }
    }
    if (platform::Input::BackKeyDown()) BackKey();
}

void GameManager::BackKey() {
    // A name being typed is committed, as a tap elsewhere would.
    if (inputField && inputField->isFocused()) {
        inputField->DeactivateInputField();
        return;
    }
    if (race.isPaused) {
        SwitchPauseState();
        return;
    }
    if (IsEndScreenShown()) {
        ResetLevel();
        return;
    }
    if (race.raceStarted) {
        SwitchPauseState();
        return;
    }
    if (!progressBarTrack || !progressBarTrack->activeInHierarchy() || IsLoading()) return;  // countdown, loading
    if (showingSettingsMenu) {
        ShowSettingsMenu();
        return;
    }
    if (flagMenu && flagMenu->activeSelf()) {
        CloseFlagMenu();
        return;
    }
    platform::Application::Leave();
}

// The menu report goes out once per opening, when the overlay has gone and start can be tapped.
void GameManager::LateUpdate() {
    NoteFinishTime();
    if (menuReported) return;
    if (IsMenuOpen()) {
        menuReported = true;
        ReportMenu();
    }
}

void GameManager::ReportMenu() {
    if (report) report->Menu(*this);
}

void GameManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    // Going to the background mid-race pauses it, so the player comes back to the pause screen.
    if (race.raceStarted && !race.isPaused && !IsEndScreenShown()) SwitchPauseState();
    if (saveStore) saveStore->Save();
}

runners::PlayerScript* GameManager::GetPlayerScript() const {
    if (playerScript) return playerScript.get();
    return Player ? Player->GetComponent<runners::PlayerScript>() : nullptr;
}

track::Track* GameManager::CurrentTrack() const {
    return trackSpawn ? trackSpawn->GetComponent<track::Track>() : nullptr;
}

bool GameManager::IsMenuOpen() const {
    return !race.raceStarted && !IsLoading() && startButton && startButton->activeSelf() && !IsEndScreenShown();
}

bool GameManager::IsEndScreenShown() const {
    // EndScreen turns on one of these two buttons and turns off the other. Both must be hidden
    // before the next race, or EndScreen will return at once.
    return (continueButton && continueButton->activeSelf()) || (restartButton && restartButton->activeSelf());
}

bool GameManager::IsLoading() const { return loadingScreen && loadingScreen->IsShown(); }

int GameManager::TrackLevelActualFor(int level, int templateCount) {
    if (templateCount <= 0) return 1;
    if (level < 1) level = 1;
    if (level <= templateCount) return level;
    // Levels past the last template start over from 1. With 5 templates, level 7 gives 2, while
    // level 10 leaves remainder 0 and must give 5, as there is no template 0.
    int remainder = level % templateCount;
    return remainder == 0 ? templateCount : remainder;
}

float GameManager::TrackProgressFill(int level) {
    switch (level) {
        case 1: return 0.2f;
        case 2: return 0.372f;
        case 3: return 0.54f;
        case 4: return 0.71f;
        case 5: return 0.877f;
        default: return 0.0f;
    }
}

// A UI marker moves by its anchored X (the bar's centre is its anchor); anything else by its
// local X. Y and Z stay.
void GameManager::SetMarkerX(const platform::Ref<platform::GameObject>& marker, float x) {
    if (!marker) return;
    if (auto* rect = marker->GetComponent<platform::RectTransform>()) {
        rect->anchoredPosition.x = x;
        return;
    }
    platform::Vector3 p = marker->transform().LocalPosition();
    p.x = x;
    marker->transform().SetLocalPosition(p);
}

float GameManager::ProgressBarX(float fraction) {
    // The bar is 296 wide and centred on 0, so 0.5 gives 0. The ends would be -148 and 148, but
    // the clamp holds markers 5 inside them, also when a runner's fraction goes past 1.
    return platform::Mathf::Clamp(fraction * 296.0f - 148.0f, -143.0f, 143.0f);
}

std::string GameManager::CleanPlayerName(const std::string& name) {
    auto isSpace = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    size_t first = 0;
    while (first < name.size() && isSpace(static_cast<unsigned char>(name[first]))) ++first;
    size_t last = name.size();
    while (last > first && isSpace(static_cast<unsigned char>(name[last - 1]))) --last;
    std::string trimmed = name.substr(first, last - first);
    // Keep at most 16 characters, counting UTF-8 sequences as one and never cutting one in half.
    size_t count = 0;
    size_t i = 0;
    while (i < trimmed.size() && count < maxPlayerNameLength) {
        unsigned char c = static_cast<unsigned char>(trimmed[i]);
        // The lead byte tells the sequence's length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four.
        // A stray continuation byte counts as one character, so the loop moves forward on
        // malformed input too.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence whose last bytes are absent is dropped whole.
        if (i + length > trimmed.size()) break;
        i += length;
        ++count;
    }
    trimmed.resize(i);
    // Cutting may leave spaces at the end ("sixteen letters  x").
    while (!trimmed.empty() && isSpace(static_cast<unsigned char>(trimmed.back()))) trimmed.pop_back();
    return trimmed;
}

}  // namespace game
