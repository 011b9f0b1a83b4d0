#pragma once
// The one controller of the running game. It lives on a scene object of the game scene; the
// first one created becomes `instance` (for the game flow and the menu). It owns the race the
// runners and props run in (`race`, handed to them by the scene builder) and answers the calls
// they make into the game (track::RaceCalls). Split by concern over GameManager*.cpp (start-up, level, race start,
// standings, end screen, menu); the scene builder (scene/GameScene.cpp) sets every editor
// field below before the first frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ChallengeCode.h"
#include "game/LevelLayout.h"
#include "track/RaceCalls.h"
#include "track/RaceState.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineComponent.h"
#include "platform/visual/Material.h"
#include "platform/visual/Sprite.h"
#include "platform/visual/Texture.h"

namespace platform {
class AudioClip;
class AudioSource;
class Button;
class GameObject;
class Image;
class InputField;
class Label;
class NameGenerator;
class SaveStore;
}  // namespace platform

namespace track {
class Track;
class TrackPath;
}  // namespace track

namespace runners {
class ComputerScript;
class PlayerScript;
}  // namespace runners

namespace game {

class EndScreenResults;
class GameReport;
class LoadingScreen;

class GameManager : public platform::RoutineComponent, public track::RaceCalls {
public:
    using camView = track::RaceState::camView;

    // Every runner's scene object (the player's included), as the standings pass hands it to
    // the runners' GetRunnerPosition. Runners live as long as the scene.
    using RunnerList = std::vector<platform::GameObject*>;

    // ---- Shared instance ----
    static GameManager* instance;

    // ---- The race its runners and props run in ----
    track::RaceState race;

    // ---- Progress and settings (persisted; the track levels and switches are in the race) ----
    int totalPlays = 0;
    int setFlag = 20;

    // ---- Editor overrides (never saved) ----
    bool overrideTrack = false;
    int overrideTrackNumber = 1;
    bool overrideRace = false;
    int overrideRaceNumber = 1;

    // ---- Track and runners ----
    std::vector<platform::Template> Tracks;  // template i serves trackLevelActual i + 1
    platform::Ref<platform::GameObject> trackSpawn;
    platform::Ref<platform::GameObject> Player;
    platform::Template RunnerPrefab;

    // ---- Level building (CreateLevel, GameManagerLevel.cpp) ----
    platform::Template obstaclePrefab;
    platform::Template obstacleMovingPrefab;
    platform::Template wallPrefab;
    platform::Template wallMovingPrefab;
    platform::Template powerupPrefab;
    platform::Template trampolinePrefab;
    platform::Template trackMarkersPrefab;
    float obstacleSpacingMin = 55.0f;
    float obstacleSpacingMax = 85.0f;
    float startDistance = 110.0f;

    // ---- Effects used by the runners and props ----
    platform::MaterialPtr balloonMainMaterial;
    platform::MaterialPtr balloonTipMaterial;

    // ---- User interface ----
    platform::Ref<platform::GameObject> theCanvas;
    platform::Ref<platform::GameObject> theLoadingScreen;
    platform::Ref<LoadingScreen> loadingScreen;
    // Menu
    platform::Ref<platform::GameObject> startButton;
    platform::Ref<platform::GameObject> continueButton;
    platform::Ref<platform::GameObject> restartButton;
    platform::Ref<platform::GameObject> titleText;
    platform::Ref<platform::InputField> inputField;
    platform::Ref<platform::GameObject> settingsButton;
    platform::Ref<platform::GameObject> roundedRect;  // the sliding settings panel (a UI rect)
    platform::Ref<platform::GameObject> vibrateOnButton;
    platform::Ref<platform::GameObject> vibrateOffButton;
    platform::Ref<platform::GameObject> soundOnButton;
    platform::Ref<platform::GameObject> soundOffButton;
    platform::Ref<platform::Button> flagButton;  // its Image shows the chosen flag
    platform::Ref<platform::GameObject> flagMenu;
    platform::Ref<platform::GameObject> pauseScreen;
    platform::Ref<platform::GameObject> pauseButton;  // shown only while a race runs
    // Track progress on the menu
    platform::Ref<platform::GameObject> progressBarTrack;
    platform::Ref<platform::Image> progressBarTrackFill;
    platform::Ref<platform::Label> currentTrackText;
    platform::Ref<platform::Label> nextTrackText;
    // Race display
    platform::Ref<platform::Label> startCountdown;
    platform::Ref<platform::Label> levelNumberText;
    platform::Ref<platform::Label> playerPosition;
    platform::Ref<platform::GameObject> progressBar;
    platform::Ref<platform::Image> progressBarFill;
    platform::Ref<platform::GameObject> playerProgress;
    platform::Ref<platform::GameObject> firstPlaceProgress;
    platform::Ref<platform::GameObject> secondPlaceProgress;
    platform::Ref<platform::GameObject> thirdPlaceProgress;
    platform::Ref<platform::GameObject> slideToStart;
    platform::Ref<platform::GameObject> slideFinger;  // a UI rect moved by its anchored position
    // End screen
    platform::Ref<platform::Label> winText;
    platform::Ref<platform::Label> loseText;
    // The loss text across the whole title row, shown instead of loseText when there is no
    // place to show beside it (after a fall out of the race the results name the elimination).
    platform::Ref<platform::Label> loseTextAlone;
    std::vector<std::string> winWords;  // localization keys
    platform::Ref<platform::GameObject> goldMedal;
    platform::Ref<platform::GameObject> silverMedal;
    platform::Ref<platform::GameObject> bronzeMedal;
    platform::Ref<EndScreenResults> endScreenResults;  // the player's place and the top three
    platform::Ref<platform::GameObject> shareButton;      // sends the race just run to a friend
    platform::Ref<platform::Label> challengeText;         // the menu's challenge, or why a code was refused
    platform::Ref<platform::Label> challengeResult;       // the end screen's two results side by side

    // ---- Audio ----
    platform::Ref<platform::AudioSource> audioSource;         // one-shots (taken at start)
    platform::Ref<platform::AudioSource> audioSourceLooping;  // menu music and crowd loops
    platform::Ref<platform::AudioSource> audioSourceMusic;    // the race's music
    std::shared_ptr<platform::AudioClip> raceCountdown;
    std::shared_ptr<platform::AudioClip> raceStart;
    std::shared_ptr<platform::AudioClip> crowdStart;
    std::shared_ptr<platform::AudioClip> crowdEnd;
    std::shared_ptr<platform::AudioClip> menuMusic;
    std::shared_ptr<platform::AudioClip> raceMusic;
    std::shared_ptr<platform::AudioClip> button;

    // ---- Services handed over by the scene builder ----
    std::shared_ptr<platform::SaveStore> saveStore;
    GameReport* report = nullptr;  // set by the app with --report; nullptr: silent

    // The level's own seed, drawn from the game's random as each level is built: the level's
    // items and its AI field (names, flags, bodies, skills, start speeds) come from it alone, so
    // a challenge code that carries it builds the same race elsewhere.
    uint32_t levelSeed = 0;

    // What CreateLevel placed in the current level, and who hears when it is built (--dump-level).
    LevelLayout levelLayout;
    std::function<void(const LevelLayout&)> onLevelBuilt;

    GameManager();
    ~GameManager() override;

    // Engine hooks
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    // The app going to the background (true) or coming back (false).
    void OnApplicationPause(bool paused);

    // Start-up and level reset (GameManagerStartup.cpp)
    platform::Routine InitRoutine();
    void ResetLevel();
    platform::Routine ResetLevelRoutine();
    void PlayButtonSound();
    std::string GetRandomName();

    // Level construction (GameManagerLevel.cpp)
    platform::Routine CreateLevel();

    // Race start (GameManagerRace.cpp)
    void StartRace();
    platform::Routine StartRaceSequence();
    platform::Routine ShowNamesSequence();

    // Standings and pacing (GameManagerStandings.cpp); scheduled by name during a race.
    void GetRunnerPositions();
    void AdjustRacerSpeeds();

    // End of race (GameManagerEnd.cpp)
    void EndScreen(bool didWin) override;
    void SwitchConfetti(bool state) override;
    void PlayEndCheers() override;
    void ShowPlayerPlace(const std::string& text) override;

    // A race from a friend (GameManagerChallenge.cpp). PlayChallenge takes a challenge code:
    // the next level is built from its track, track level and seed and played from the menu,
    // leaving the player's own progress alone (only the play count grows). A refused code shows
    // its message on the menu and the game goes on as it was. Before start-up or on the menu.
    bool PlayChallenge(const std::string& code);
    // The end screen of a challenge: "my race" leaves it for the player's own next race (the
    // restart control plays the same challenge again).
    void LeaveChallenge();
    // The end screen's share control: the race just run goes to the device's share.
    void ShareRace();
    const std::optional<game::Challenge>& CurrentChallenge() const { return challenge; }
    // The code of the race the player last ran (empty before the first end screen).
    const std::string& LastRaceCode() const { return lastRaceCode; }
    // The link a friend opens for a code: the web release's address (SPLASHDASH_SHARE_ADDRESS,
    // set when the game is built) carrying it as its query.
    static std::string ChallengeLink(const std::string& code);

    // Menu operations called by the UI controls (GameManagerMenu.cpp)
    void UpdatePlayerName(const std::string& name);
    void SwitchPauseState();
    void OpenFlagMenu();
    void CloseFlagMenu();
    void SetFlag(int number);
    void SwitchVibrate();
    void SwitchSound();
    void ShowSettingsMenu();
    void SwitchCameraMode(int selection);
    void VibrateMainfest();
    // The device's back key: closes the innermost thing open (the name entry, the pause screen,
    // the settings panel, the flag grid), leaves the end screen, pauses a race, and quits only
    // from the bare menu.
    void BackKey();

    // Read-only views for the app, reports and tests.
    int RaceLevel() const { return raceLevel; }
    const std::string& PlayerName() const { return playerName; }
    const RunnerList& AllRunners() const { return Runners; }
    runners::PlayerScript* GetPlayerScript() const;
    track::Track* CurrentTrack() const override;  // the Track of trackSpawn, or nullptr
    bool IsMenuOpen() const;             // start control shown, no race
    bool IsEndScreenShown() const;       // continue or restart shown
    bool IsLoading() const;              // a start-up or reset is building the level
    bool IsCountingDown() const { return countingDown; }  // START was pressed, GO not yet come
    bool IsSettingsMenuShown() const { return showingSettingsMenu; }
    double RaceStartTime() const { return raceStartTime; }

    // Track wrap rule: the template number (1..templateCount) used for a track level.
    static int TrackLevelActualFor(int trackLevel, int templateCount);
    // Track progress fill of the menu bar for a race level (0 outside 1..5).
    static float TrackProgressFill(int raceLevel);
    // Progress-bar marker position (local X) for a fraction of the track.
    static float ProgressBarX(float fraction);
    static void SetMarkerX(const platform::Ref<platform::GameObject>& marker, float x);
    // A typed name as it is shown and saved: trimmed, at most 16 characters.
    static std::string CleanPlayerName(const std::string& name);
    // The name is still the one every player starts with: a tap on the field selects it whole.
    bool IsDefaultPlayerName() const;
    static constexpr size_t maxPlayerNameLength = 16;
    static constexpr int defaultFlag = 20;
    // The race's music sits under the effects and the crowd.
    static constexpr float raceMusicVolume = 0.7f;
    static constexpr const char* cameraViewKey = "CameraView";

private:
    // ---- Level building cursor (GameManagerLevel.cpp) ----
    float currentDistance = 0.0f;
    float endDistance = 0.0f;
    int previousSpawnType = 0;  // 0 none yet, 1 obstacle kind, 2 trampoline kind, 3 powerup
    platform::Ref<platform::GameObject> obstaclesHolder;
    // Helpers the level builder may define in GameManagerLevel.cpp.
    platform::GameObject* PlaceObject(const platform::Template& item, float distance, float height, float offset);
    void SpawnStep();
    void PlaceMarker(float distance);
    void PlaceDecorations();

    // ---- Private state ----
    bool showingSettingsMenu = false;
    int raceLevel = 1;
    std::string playerName;
    platform::Ref<runners::PlayerScript> playerScript;
    RunnerList Runners;
    platform::Ref<platform::NameGenerator> namegen;

    // Helpers shared by the GameManager*.cpp files.
    void Retire();                    // no longer the game's controller or race
    void LoadFlags();                 // the flag list, loaded once
    platform::SpritePtr FlagSprite(int index) const;  // default flag for an index outside the list
    void ShowTrackProgress();         // the menu's track progress bar and numbers
    void SlideSettingsPanel(bool shown);
    void SpawnTrack();                // copy the template for trackLevelActual, build its road
    void ApplyTrackToPlayerAndMaterials();
    void SetRoadTextureScale(float divisor);
    void ShowCountdownStep(int step);
    void ReportMenu();
    void ReportRaceStart();
    std::string Localized(const std::string& key) const;

    // Draws the next level's seed (or takes the challenge's) and seeds the level's stream.
    void NewLevelSeed();
    platform::RandomStream levelRandom;

    // ---- A challenge race (GameManagerChallenge.cpp) ----
    void ApplyPendingChallenge();     // at start-up and each reset: a code handed in takes effect
    void ShowChallengeOnMenu();
    void ShowChallengeResult();       // the end screen's "you … — sender …" row
    void LayOutEndControls();         // side by side in a challenge, one control otherwise
    void NoteFinishTime();            // the player's race time, caught as the finish is crossed
    std::optional<game::Challenge> pendingChallenge;  // read and checked by PlayChallenge
    std::optional<game::Challenge> challenge;
    std::string challengeMessage;     // why the last code was refused, shown on the menu
    int ownTrackLevel = 1;            // the player's own progress, kept through a challenge
    int ownRaceLevel = 1;
    std::string lastRaceCode;
    float playerFinishSeconds = -1.0f;  // -1 until the player crosses the finish line

    std::vector<platform::SpritePtr> flags;
    double raceStartTime = 0.0;
    bool menuReported = false;
    bool resetting = false;
    bool countingDown = false;
    platform::RoutineHandle startRaceSequenceRoutine;
    platform::RoutineHandle showNamesRoutine;
    platform::RoutineHandle createLevelRoutine;
};

}  // namespace game
