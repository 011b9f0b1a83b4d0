// The start control and the countdown.
#include <string>

#include "game/GameManager.h"
#include "game/GameReport.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Color.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "runners/CameraOrbit.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"

using platform::GameObject;
using platform::Routine;
using platform::Wait;

namespace game {

namespace {

// Gives null for an unset player or one with no orbit among its children, so callers test the
// result.
runners::CameraOrbit* OrbitOf(const platform::Ref<GameObject>& player) {
    return player ? player->GetComponentInChildren<runners::CameraOrbit>(true) : nullptr;
}

// Maps 0..255 to 0..1, for example 140 to about 0.549. Being constexpr, it lets the colour table
// below be built at compile time.
constexpr platform::Color FromBytes(int r, int g, int b, int a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// The countdown steps "3", "2", "1" and GO (index 0), their colours and clips.
constexpr platform::Color countdownColors[4] = {
    FromBytes(0, 255, 50, 255),    // GO
    FromBytes(255, 255, 0, 255),   // 1
    FromBytes(255, 140, 25, 255),  // 2
    FromBytes(255, 70, 25, 255),   // 3
};

}  // namespace

// Clears the menu away, then hands over to two routines that run side by side: one for the
// countdown and GO, one for the runners' names.
void GameManager::StartRace() {
    // The start control works only on the open menu (not while a level is still being built).
    if (!IsMenuOpen()) return;

    if (!race.soundOff && audioSourceLooping) audioSourceLooping->Stop();
    PlayButtonSound();

    SetActive(startButton, false);
    SetActive(continueButton, false);
    SetActive(restartButton, false);
    SetActive(titleText, false);
    if (inputField) inputField->gameObject()->SetActive(false);
    SetActive(progressBarTrack, false);
    if (challengeText) challengeText->SetEnabled(false);
    SetActive(settingsButton, false);
    SetActive(roundedRect, false);

    // The panel jumps to its hidden place with a zero-length tween, in step with the flag.
    // ResetLevelRoutine later shows the panel again and relies on finding it slid out of view.
    showingSettingsMenu = false;
    if (roundedRect)
        if (auto* rect = roundedRect->GetComponent<platform::RectTransform>()) platform::Tween::AnchorPosX(*rect, -77.0f, 0.0f);

    // Ends the slow turn around the player that InitRoutine and ResetLevelRoutine switch on for
    // the menu.
    if (runners::CameraOrbit* orbit = OrbitOf(Player)) {
        orbit->rotateCamera = false;
        orbit->speedMod = 10.0f;
        orbit->ResetCamera(1.0f);
    }

    // Both handles are kept because ResetLevel must be able to stop these routines in the middle
    // of a wait.
    startRaceSequenceRoutine = StartRoutine("StartRaceSequence", StartRaceSequence());
    showNamesRoutine = StartRoutine("ShowNamesSequence", ShowNamesSequence());
    race.finishedPosition = 0;
}

// step: 3, 2, 1, or 0 for GO.
void GameManager::ShowCountdownStep(int step) {
    if (startCountdown) {
        // The step indexes a table of four without a check, so it must be 0 to 3. Step 2, for
        // example, shows "2" in the colour (255, 140, 25) and plays raceCountdown, while step 0
        // shows the GO text and plays raceStart.
        startCountdown->color = countdownColors[step];
        startCountdown->SetEnabled(true);
        startCountdown->SetText(step == 0 ? Localized("GO!") : std::to_string(step));
    }
    if (!race.soundOff && audioSource) audioSource->PlayOneShot(step == 0 ? raceStart : raceCountdown);
}

// The times noted at each stage are the running sum of the waits: three of 0.85 s and one of 0.1 s
// make 2.65 s at GO, then 1.15 s and 1.85 s lead to 3.8 s and 5.65 s. Changing one wait shifts all
// later stages. The waits follow the time scale, so a pause stretches the sequence.
Routine GameManager::StartRaceSequence() {
    runners::PlayerScript* player = GetPlayerScript();
    // Stays true until GO. If ResetLevel stops this routine earlier, the line that clears it is
    // never reached, which is why ResetLevel clears it as well.
    countingDown = true;

    // 0 s
    if (progressBarFill) progressBarFill->SetFillAmount(0.0f);
    race.leaders.firstPosition = 0.0f;
    race.leaders.secondPosition = 0.0f;
    race.leaders.thirdPosition = 0.0f;
    SetMarkerX(playerProgress, ProgressBarX(0.0f));
    SetMarkerX(firstPlaceProgress, ProgressBarX(0.0f));

    if (player) {
        if (player->myName) player->myName->SetEnabled(true);
        // FlagSprite reads the list but does not fill it, so the flags must be loaded first.
        LoadFlags();
        if (player->flag) {
            player->flag->sprite = FlagSprite(setFlag);
            player->flag->SetEnabled(true);
        }
    }
    if (levelNumberText) {
        levelNumberText->SetEnabled(true);
        // Numbers the races through all tracks, five to a track: track level 3 with race level 2
        // gives 2 + 15 - 5 = 12. ReportRaceStart uses the same sum, so keep the two alike.
        levelNumberText->SetText(Localized("Race") + " " + std::to_string(raceLevel + 5 * race.trackLevel - 5));
    }
    ShowCountdownStep(3);

    if (player && player->theCamera) {
        platform::Vector3 view;
        // A view outside the four cases leaves the camera where it is instead of moving it to an
        // unset position.
        bool known = true;
        switch (race.cameraView) {
            case camView::normal: view = {-5.0f, 0.0f, -14.0f}; break;
            case camView::close: view = {-4.0f, 0.0f, -10.0f}; break;
            case camView::far: view = {-8.0f, 0.0f, -20.0f}; break;
            case camView::fps: view = {-2.5f, 0.0f, -4.5f}; break;
            default: known = false; break;
        }
        if (known) platform::Tween::LocalMove(player->theCamera->transform(), view, 1.0f);
    }
    co_await Wait(0.85f);

    // 0.85 s
    if (runners::CameraOrbit* orbit = OrbitOf(Player)) orbit->advancedCamera = true;
    ShowCountdownStep(2);
    co_await Wait(0.85f);

    // 1.7 s
    ShowCountdownStep(1);
    if (levelNumberText) levelNumberText->SetEnabled(false);
    co_await Wait(0.85f);

    // 2.55 s
    ShowCountdownStep(0);
    co_await Wait(0.1f);

    // 2.65 s: GO
    if (!race.soundOff && audioSource) audioSource->PlayOneShot(crowdStart);
    if (!race.soundOff && audioSourceMusic) {
        audioSourceMusic->clip = raceMusic;
        audioSourceMusic->SetVolume(raceMusicVolume);
        audioSourceMusic->Play();
    }
    // The race state and start time are set before the runners' StartRace calls below, so those
    // calls already find a started race.
    countingDown = false;
    race.raceStarted = true;
    raceStartTime = platform::Time::timeAsDouble();
    // No elapsed time is negative, so -1 cannot be mistaken for a real result.
    playerFinishSeconds = -1.0f;
    ReportRaceStart();
    if (player) player->StartRace();
    {
        // The field's start speeds are the level's, however long the player stayed on the menu.
        platform::Random::StreamScope fromLevelSeed(levelRandom);
        for (GameObject* runner : Runners)
            if (auto* ai = runner ? runner->GetComponent<runners::ComputerScript>() : nullptr) ai->StartRace();
    }
    // Standings first run 0.2 s after GO, speeds at 0.25 s and then at 2.25 s, 4.25 s and so on.
    // Both repeat until ResetLevelRoutine cancels them by these same names, so a renamed string
    // must change there too.
    InvokeRepeating("GetRunnerPositions", 0.2f, 0.2f);
    InvokeRepeating("AdjustRacerSpeeds", 0.25f, 2.0f);
    if (playerPosition) playerPosition->SetEnabled(true);
    SetActive(progressBar, true);
    SetActive(pauseButton, true);
    SetActive(slideToStart, true);
    if (slideFinger)
        if (auto* finger = slideFinger->GetComponent<platform::RectTransform>()) {
            // The finger starts at 60 and swings to -60 and back without end (-1 loops), so it
            // must be killed explicitly. That happens at 5.65 s, or in ResetLevelRoutine if this
            // routine is stopped first.
            finger->anchoredPosition = {60.0f, -0.5f};
            platform::Tween::AnchorPosX(*finger, -60.0f, 0.5f)
                .SetLoops(-1, platform::LoopType::Yoyo)
                .SetEase(platform::Ease::InOutCubic);
        }
    co_await Wait(1.15f);

    // 3.8 s
    if (startCountdown) startCountdown->SetEnabled(false);
    co_await Wait(1.85f);

    // 5.65 s
    if (slideFinger)
        platform::Tween::Kill(slideFinger.get());
    SetActive(slideToStart, false);
    // Reuses the menu's looping source for quiet crowd noise. CreateLevel puts the menu clip and
    // full volume back.
    if (!race.soundOff && audioSourceLooping) {
        audioSourceLooping->clip = crowdEnd;
        audioSourceLooping->SetVolume(0.1f);
        audioSourceLooping->Play();
    }
}

// Names appear one after another, so ten runners take between 1.0 s and 1.3 s after the first
// second. The delay comes before the component test, so the player's entry uses up one too. It is
// drawn outside a StreamScope and so takes no numbers from levelRandom.
Routine GameManager::ShowNamesSequence() {
    co_await Wait(1.0f);
    // Runners is not changed while the countdown runs, so walking it across waits is safe.
    for (GameObject* runner : Runners) {
        co_await Wait(platform::Random::Range(0.1f, 0.13f));
        if (auto* ai = runner ? runner->GetComponent<runners::ComputerScript>() : nullptr) ai->EnableName();
    }
}

void GameManager::ReportRaceStart() {
    if (report) report->RaceStart(*this, raceLevel + 5 * race.trackLevel - 5);
}

}  // namespace game
