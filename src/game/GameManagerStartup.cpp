// Start-up, the level reset and the helpers both share.
#include <string>

#include "game/EndScreenResults.h"
#include "game/GameManager.h"
#include "game/LoadingScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/services/Localization.h"
#include "platform/services/NameGenerator.h"
#include "platform/services/Resources.h"
#include "platform/services/SaveStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/visual/TextRenderer.h"
#include "props/PersonCrowd.h"
#include "runners/CameraOrbit.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"
#include "track/RoadMeshCreator.h"
#include "track/Track.h"
#include "track/TrackPath.h"


using platform::GameObject;
using platform::NextFrame;
using platform::Routine;
using platform::Wait;

namespace game {

namespace {

runners::CameraOrbit* OrbitOf(GameObject* player) {
    return player ? player->GetComponentInChildren<runners::CameraOrbit>(true) : nullptr;
}

// The next body texture of the AI runners, wrapping at the end of the runner's list.
int NextTextureIndex(int textureIndex, const runners::ComputerScript& runner) {
    // With six textures, 4 leads to 5 and 5 leads to 0. An empty list also gives 0.
    return textureIndex + 1 < static_cast<int>(runner.textures.size()) ? textureIndex + 1 : 0;
}

}  // namespace

// Works in a fixed order: saved progress and settings, then the track, then the runners, then
// CreateLevel. The track has to exist before the runners because their start positions and path
// come from it.
Routine GameManager::InitRoutine() {
    loadingScreen->SetWaiting(true);
    co_await Wait(1.0f);
    loadingScreen->SetWaiting(false);

    namegen = race.nameGenObject ? race.nameGenObject->GetComponent<platform::NameGenerator>() : nullptr;
    playerScript = Player ? Player->GetComponent<runners::PlayerScript>() : nullptr;

    race.trackLevel = saveStore->GetInt("TrackLevel", 1);
    setFlag = saveStore->GetInt("SetFlag", defaultFlag);
    LoadFlags();
    // The valid range is known only once the flags are loaded. The fallback changes the value in
    // memory and leaves the saved one alone.
    if (setFlag < 0 || setFlag >= static_cast<int>(flags.size())) {
        platform::Log::Warning("Saved flag " + std::to_string(setFlag) + " is not in the flag list; showing the default flag");
        setFlag = defaultFlag;
    }
    if (flagButton)
        if (auto* image = flagButton->GetComponent<platform::Image>()) image->sprite = FlagSprite(setFlag);

    // Applied before the check below, so a bad override is raised to 1 just like a bad saved
    // level.
    if (overrideTrack) race.trackLevel = overrideTrackNumber;
    if (race.trackLevel < 1) {
        platform::Log::Warning("Track level " + std::to_string(race.trackLevel) + " is below 1; using track level 1");
        race.trackLevel = 1;
    }
    race.trackLevelActual = TrackLevelActualFor(race.trackLevel, static_cast<int>(Tracks.size()));
    platform::Log::Info("Track Level = " + std::to_string(race.trackLevel) + ", TrackLevelActual = " +
                        std::to_string(race.trackLevelActual));

    raceLevel = saveStore->GetInt("RaceLevel", 1);
    if (overrideRace) raceLevel = overrideRaceNumber;
    platform::Log::Info("Race Level = " + std::to_string(raceLevel));
    // Must come before NewLevelSeed, which takes its seed from the challenge when one is set.
    ApplyPendingChallenge();

    playerName.clear();
    // The stored text is cleaned again on reading, so a saved name that cleans to nothing ends up
    // as the default below.
    if (saveStore->HasKey("PlayerName")) playerName = CleanPlayerName(saveStore->GetString("PlayerName"));
    if (playerName.empty()) playerName = Localized("Player1");

    // A first start's default settings go out in one write.
    platform::SaveStore::Transaction firstStartDefaults(*saveStore);
    if (saveStore->HasKey("VibrateOff")) {
        race.vibrateOff = saveStore->GetBool("VibrateOff", false);
    } else {
        race.vibrateOff = false;
        saveStore->SetBool("VibrateOff", false);
        saveStore->Save();
    }
    SetActive(vibrateOnButton, !race.vibrateOff);
    SetActive(vibrateOffButton, race.vibrateOff);

    if (saveStore->HasKey("SoundOff")) {
        race.soundOff = saveStore->GetBool("SoundOff", false);
    } else {
        race.soundOff = false;
        saveStore->SetBool("SoundOff", false);
        saveStore->Save();
    }
    SetActive(soundOnButton, !race.soundOff);
    SetActive(soundOffButton, race.soundOff);
    firstStartDefaults.Commit();
    // The camera view chosen in an earlier run (a saved key of its own; absent: the scene's).
    if (saveStore->HasKey(cameraViewKey)) {
        int view = saveStore->GetInt(cameraViewKey, static_cast<int>(race.cameraView));
        // A saved number outside 0..3 is ignored and the current view stays, since the cast would
        // otherwise make a value that matches no view.
        if (view >= 0 && view <= 3) race.cameraView = static_cast<camView>(view);
    }

    if (inputField) {
        inputField->SetTextWithoutNotify(playerName);
        inputField->selectAllOnFocus = IsDefaultPlayerName();
    }
    ShowTrackProgress();

    // These three calls depend on each other in this order: the spawned track supplies the
    // pathway, and the pathway's length sets the road texture scale.
    SpawnTrack();
    ApplyTrackToPlayerAndMaterials();
    SetRoadTextureScale(10.0f);

    track::Track* track = CurrentTrack();
    // Seeds levelRandom before the first draw from it, which picks the runners' starting texture
    // below.
    NewLevelSeed();
    runners::PlayerScript* player = GetPlayerScript();
    if (track && player && !track->startPositions.empty() && track->startPositions[0]) {
        Player->transform().SetPosition(track->startPositions[0]->transform().Position());
        player->Setup();
        if (player->myName) player->myName->text = playerName;
        if (runners::CameraOrbit* orbit = OrbitOf(Player.get())) {
            orbit->rotateCamera = true;
            orbit->speedMod = 2.0f;
        }
    }

    // One AI runner on each start position after the player's.
    if (track && RunnerPrefab) {
        // One scope can cover the whole loop because nothing in it waits. ResetLevelRoutine
        // spreads the same work over frames and has to open its scope anew for each runner.
        platform::Random::StreamScope fromLevelSeed(levelRandom);
        int textureIndex = platform::Random::Range(0, 6);
        for (size_t k = 1; k < track->startPositions.size(); ++k) {
            GameObject* runner = scene().Instantiate(RunnerPrefab);
            auto* ai = runner ? runner->GetComponent<runners::ComputerScript>() : nullptr;
            if (!ai) continue;
            ai->pathway = race.pathway.get();
            platform::Vector3 start = track->startPositions[k] ? track->startPositions[k]->transform().Position()
                                                               : platform::Vector3{};
            // Only x and z come from the start position, so a marker at (3, 1.5, -2) puts the
            // runner at (3, 0, -2).
            runner->transform().SetPosition({start.x, 0.0f, start.z});
            // Remembered so that ResetLevelRoutine can send the runner back to the same slot, also
            // on a different track.
            ai->startPosition = static_cast<int>(k);
            ai->Setup(textureIndex);
            textureIndex = NextTextureIndex(textureIndex, *ai);
        }
    }

    // Gathered after the AI runners are spawned so that they are included. Resets reuse this list
    // and these objects rather than spawning new ones.
    Runners = scene().FindGameObjectsWithTag("Runner");
    createLevelRoutine = StartRoutine("CreateLevel", CreateLevel());
}

void GameManager::ResetLevel() {
    // One reset at a time: a second tap while the overlay is up changes nothing.
    if (resetting) return;
    // ResetLevelRoutine clears this on its last line. An early return there would leave it set,
    // and later resets would be ignored.
    resetting = true;
    // The reset's waits run in scaled time: it must never start frozen.
    if (race.isPaused) SwitchPauseState();
    race.raceStarted = false;
    SetActive(pauseButton, false);
    if (audioSourceLooping) audioSourceLooping->Stop();
    if (audioSourceMusic) audioSourceMusic->Stop();
    PlayButtonSound();
    // The countdown of a race that ended within its first seconds must not run on into the menu.
    StopRoutine(startRaceSequenceRoutine);
    countingDown = false;
    StopRoutine(showNamesRoutine);
    loadingScreen->StartLoading(totalPlays > 0);  // tips once an end screen was seen
    menuReported = false;
    StartRoutine("ResetLevelRoutine", ResetLevelRoutine());
}

// Brings the menu back behind the loading overlay, replaces the track if the level now needs
// another one, returns the runners to their start positions over several frames and ends by
// starting CreateLevel.
Routine GameManager::ResetLevelRoutine() {
    loadingScreen->SetWaiting(true);
    co_await Wait(1.0f);
    loadingScreen->SetWaiting(false);
    ApplyPendingChallenge();

    // Cancelled before any runner is moved. Otherwise a standings pass could teleport a runner, or
    // a pacing pass change its speed, while it is being set up again.
    CancelInvoke("AdjustRacerSpeeds");
    CancelInvoke("GetRunnerPositions");
    // Also ends the endless finger tween when the countdown was stopped between GO and its own
    // Kill at 5.65 s.
    platform::Tween::KillAll();

    SetActive(startButton, true);
    SetActive(continueButton, false);
    SetActive(restartButton, false);
    SetActive(titleText, true);
    if (inputField) inputField->gameObject()->SetActive(true);
    SetActive(progressBar, false);
    SetActive(progressBarTrack, true);
    SetActive(goldMedal, false);
    SetActive(silverMedal, false);
    SetActive(bronzeMedal, false);
    if (endScreenResults) endScreenResults->gameObject()->SetActive(false);
    SetActive(shareButton, false);
    if (challengeResult) challengeResult->SetEnabled(false);
    SetActive(settingsButton, true);
    SetActive(roundedRect, true);
    showingSettingsMenu = false;
    race.waterPosDistance = 0.1f;

    ShowTrackProgress();

    if (playerPosition) {
        playerPosition->SetText("1");
        playerPosition->SetEnabled(false);
    }
    if (winText) {
        platform::Tween::Kill(winText->transform());
        winText->SetEnabled(false);
    }
    if (loseText) loseText->SetEnabled(false);
    if (loseTextAlone) loseTextAlone->SetEnabled(false);
    SwitchConfetti(false);

    track::Track* track = CurrentTrack();
    // The spawned track is kept when its trackID matches. A track's trackID therefore has to equal
    // its place in Tracks counted from 1: level 2 is Tracks[1] with trackID 2. With any other
    // number the track would be rebuilt on each reset.
    if (!track || race.trackLevelActual != track->trackID) {
        if (trackSpawn) scene().Destroy(trackSpawn.get());
        loadingScreen->SetWaiting(true);
        co_await Wait(1.0f);
        loadingScreen->SetWaiting(false);
        SpawnTrack();
        ApplyTrackToPlayerAndMaterials();
        for (GameObject* runner : Runners) {
            co_await NextFrame();
            // The runners hold a plain pointer to the old track's path, so each must be given the
            // new one after the swap.
            if (auto* ai = runner ? runner->GetComponent<runners::ComputerScript>() : nullptr) ai->pathway = race.pathway.get();
        }
        SetRoadTextureScale(7.0f);
        // The earlier pointer belongs to the destroyed track, and the code below reads start
        // positions and crowds through it.
        track = CurrentTrack();
    }

    NewLevelSeed();
    runners::PlayerScript* player = GetPlayerScript();
    if (track && player && !track->startPositions.empty() && track->startPositions[0]) {
        Player->transform().SetPosition(track->startPositions[0]->transform().Position());
        player->Setup();
        if (runners::CameraOrbit* orbit = OrbitOf(Player.get())) {
            orbit->ResetCamera2(0.0f);
            orbit->rotateCamera = true;
            orbit->speedMod = 2.0f;
        }
    }

    int textureIndex = 0;
    {
        // The braces close the scope before the loop's first wait. A scope kept open across a wait
        // would let unrelated draws in that frame use up numbers from levelRandom, and the same
        // seed would no longer give the same level.
        platform::Random::StreamScope fromLevelSeed(levelRandom);
        textureIndex = platform::Random::Range(0, 6);
    }
    for (GameObject* runner : Runners) {
        co_await NextFrame();
        auto* ai = runner ? runner->GetComponent<runners::ComputerScript>() : nullptr;
        if (!ai || !track) continue;
        // Opened after the wait and closed at the end of the pass. The stream carries on from
        // runner to runner, so the list order decides which numbers each one gets.
        platform::Random::StreamScope fromLevelSeed(levelRandom);
        ai->pathway = race.pathway.get();
        size_t index = static_cast<size_t>(ai->startPosition);
        // If the new track has fewer start positions, the runner stays where it is but is still
        // set up. A negative startPosition becomes a huge index through the cast and fails the
        // same test.
        if (index < track->startPositions.size() && track->startPositions[index]) {
            platform::Vector3 start = track->startPositions[index]->transform().Position();
            runner->transform().SetPosition({start.x, 0.0f, start.z});
        }
        ai->Setup(textureIndex);
        textureIndex = NextTextureIndex(textureIndex, *ai);
    }

    createLevelRoutine = StartRoutine("CreateLevel", CreateLevel());
    if (track) {
        // Either crowd may be unset. The loop goes over the addresses of the two members, hence
        // the double dereference.
        for (const auto* crowd : {&track->crowd1, &track->crowd2}) {
            if (!*crowd) continue;
            for (props::PersonCrowd* person : (*crowd)->GetComponentsInChildren<props::PersonCrowd>(true)) person->StopAnimations();
        }
    }
    resetting = false;
}

void GameManager::NewLevelSeed() {
    // A challenge brings its own seed, so the level's draws can be repeated. Without one, each
    // call picks a new seed.
    levelSeed = challenge ? challenge->levelSeed : static_cast<uint32_t>(platform::Random::Range(0, 0x7fffffff));
    levelRandom.Seed(levelSeed);
}

void GameManager::PlayButtonSound() {
    if (!race.soundOff && audioSource) audioSource->PlayOneShot(button);
}

std::string GameManager::GetRandomName() {
    // Without a generator the name is empty, so callers must cope with that.
    return namegen ? namegen->Next() : std::string();
}

void GameManager::LoadFlags() {
    // Loads once and keeps the result. If nothing was found the list stays empty and the next call
    // tries again.
    if (flags.empty()) flags = platform::Resources::LoadSprites("Textures/flags");
}

// Falls back step by step: the asked flag, the default, the last in the list, then null for an
// empty list. With 10 flags, index 12 gives the default flag if its number is below 10, otherwise
// flag 9.
platform::SpritePtr GameManager::FlagSprite(int index) const {
    if (index >= 0 && index < static_cast<int>(flags.size())) return flags[static_cast<size_t>(index)];
    if (defaultFlag < static_cast<int>(flags.size())) return flags[defaultFlag];
    return flags.empty() ? nullptr : flags.back();
}

// Shows the player's track level, not trackLevelActual, so the numbers keep rising even when an
// earlier track is used again.
void GameManager::ShowTrackProgress() {
    if (progressBarTrackFill) progressBarTrackFill->SetFillAmount(TrackProgressFill(raceLevel));
    if (currentTrackText) currentTrackText->SetText(std::to_string(race.trackLevel));
    if (nextTrackText) nextTrackText->SetText(std::to_string(race.trackLevel + 1));
}

void GameManager::SpawnTrack() {
    // trackLevelActual counts from 1. A value of 0 becomes -1 and then a huge size_t, so the one
    // comparison below rejects values that are too low as well as too high.
    size_t index = static_cast<size_t>(race.trackLevelActual - 1);
    if (index >= Tracks.size()) return;
    trackSpawn = scene().Instantiate(Tracks[index]);
    if (!trackSpawn) return;
    if (auto* road = trackSpawn->GetComponentInChildren<track::RoadMeshCreator>(true)) road->CreateTrack();
}

// Passes the path to the shared race state and to the player. The AI runners are not covered, so
// whoever spawns or resets them sets their pathway. With no track, everything keeps its former
// value.
void GameManager::ApplyTrackToPlayerAndMaterials() {
    track::Track* track = CurrentTrack();
    if (!track) return;
    if (balloonMainMaterial) balloonMainMaterial->mainTexture = track->balloonTexture;
    if (balloonTipMaterial) balloonTipMaterial->mainTexture = track->balloonTexture;
    race.pathway = track->trackPathway.get();
    if (runners::PlayerScript* player = GetPlayerScript()) player->pathway = race.pathway.get();
}

// The road texture repeats along the track: one tile per `divisor` metres of path.
void GameManager::SetRoadTextureScale(float divisor) {
    if (!trackSpawn || !race.pathway) return;
    auto* road = trackSpawn->GetComponentInChildren<track::RoadMeshCreator>(true);
    // A path of 700 with divisor 7 gives 100 repeats, and with divisor 10 gives 70.
    if (road && road->roadMaterial) road->roadMaterial->mainTextureScale = {1.0f, race.pathway->length() / divisor};
}

std::string GameManager::Localized(const std::string& key) const {
    return platform::Localization::Get(key);
}

}  // namespace game
