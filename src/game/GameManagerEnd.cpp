// The end screen, progression and the finish effects.
#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "game/EndScreenResults.h"
#include "game/GameReport.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/services/SaveStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "runners/PlayerScript.h"
#include "track/Track.h"

namespace game {

void GameManager::EndScreen(bool didWin) {
    // Shown once per race: a second request must not count the play twice.
    if (IsEndScreenShown()) return;

    SetActive(startButton, false);
    SetActive(pauseButton, false);  // the race is over: nothing left to pause
    runners::PlayerScript* player = GetPlayerScript();
    int finishPosition = player ? player->finishPosition : 0;

    // The race just run, as a friend would be sent it (before the progress below moves on).
    const bool finished = player && player->finishedRace;
    lastRaceCode = game::MakeChallengeCode(
        {race.trackLevelActual, race.trackLevel, levelSeed, raceLevel,
         std::clamp(finished ? finishPosition : (player ? player->position : game::challengeMaxPlace), 1, game::challengeMaxPlace),
         !finished, std::clamp(static_cast<int>(playerFinishSeconds * 10.0f + 0.5f), 1, game::challengeMaxTenths),
         playerName});

    if (didWin) {
        SetActive(continueButton, true);
        SetActive(restartButton, false);
        if (winText) {
            std::string word = winWords.empty()
                                   ? std::string()
                                   : winWords[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(winWords.size()) - 1))];
            winText->SetText(Localized(word));
            winText->SetEnabled(true);
            winText->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
            platform::Tween::Scale(winText->transform(), 0.9f, 1.0f).SetLoops(-1, platform::LoopType::Yoyo);
        }
        if (loseText) loseText->SetEnabled(false);
        if (loseTextAlone) loseTextAlone->SetEnabled(false);
        if (playerPosition) playerPosition->SetEnabled(false);
        if (finishPosition == 3) SetActive(bronzeMedal, true);
        if (finishPosition == 2) SetActive(silverMedal, true);
        if (finishPosition == 1) SetActive(goldMedal, true);
    } else {
        SetActive(continueButton, false);
        SetActive(restartButton, true);
        if (winText) {
            platform::Tween::Kill(winText->transform());
            winText->SetEnabled(false);
        }
        // The title row holds one text: the place beside the loss text, or after a fall out of
        // the race the loss text alone (the results below name the elimination, once).
        const bool placed = !(player && player->inWater && !player->finishedRace);
        if (loseText) loseText->SetEnabled(placed);
        if (loseTextAlone) loseTextAlone->SetEnabled(!placed);
        if (playerPosition) playerPosition->SetEnabled(placed);
    }
    if (challenge) {
        // Either way on after a friend's race: the same race again, or back to the player's own.
        SetActive(continueButton, true);
        SetActive(restartButton, true);
    }

    SetActive(titleText, false);
    if (inputField) inputField->gameObject()->SetActive(false);
    if (endScreenResults) {
        endScreenResults->gameObject()->SetActive(true);
        endScreenResults->Show();
    }
    LayOutEndControls();
    ShowChallengeResult();
    SetActive(shareButton, true);

    // The end screen's progress is one write: a kill in between never leaves half of it.
    platform::SaveStore::Transaction endOfRace(*saveStore);
    totalPlays += 1;
    saveStore->SetInt("TotalPlays", totalPlays);

    // A friend's race is played beside the player's own progress, never instead of it.
    if (!challenge && finishPosition >= 1 && finishPosition <= 3) {
        raceLevel += 1;
        if (raceLevel > 5) {
            raceLevel = 1;
            race.trackLevel += 1;
            race.trackLevelActual = TrackLevelActualFor(race.trackLevel, static_cast<int>(Tracks.size()));
        }
        saveStore->SetInt("RaceLevel", raceLevel);
        saveStore->SetInt("TrackLevel", race.trackLevel);
    }
    endOfRace.Commit();

    if (report) report->RaceEnd(*this, didWin);
}

void GameManager::SwitchConfetti(bool state) {
    track::Track* track = CurrentTrack();
    if (!track) return;
    // The loop goes over pointers to the track's references, so none of the six is copied.
    for (const auto* confetti : {&track->confetti1, &track->confetti2, &track->confetti3, &track->confetti4,
                                 &track->confetti5, &track->confetti6})
        SetActive(*confetti, state);
}

void GameManager::PlayEndCheers() {
    if (race.soundOff) return;
    if (audioSourceLooping) platform::Tween::Volume(*audioSourceLooping, 0.75f, 3.0f);
    // The music steps back for the cheering.
    if (audioSourceMusic) platform::Tween::Volume(*audioSourceMusic, raceMusicVolume * 0.4f, 1.5f);
    if (audioSource) audioSource->PlayOneShot(crowdStart, 0.75f);
}

}  // namespace game
