/*
 * Creates the controller inactive, fills its fields step by step from the tuning file, the sound
 * clips and the templates, and activates it last. The address of its `race` state is handed to the
 * prop templates and track hooks, and the runner builders receive that state too, so the component
 * must exist before any of them run. One `Tuning` object passes through all the settings readers,
 * which lets unread keys be reported once the last reader is done. Missing save folder, tracks or
 * runner parts end the build early with an error in the result.
 */
#include "scene/GameScene.h"

#include <filesystem>
#include <system_error>

#include "content/ProceduralArt.h"
#include "game/GameManager.h"
#include "game/LoadingScreen.h"
#include "game/SaveKeys.h"
#include "platform/audio/AudioSource.h"
#include "content/GameClips.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Scene.h"
#include "platform/services/Localization.h"
#include "platform/services/NameGenerator.h"
#include "platform/services/Resources.h"
#include "platform/services/SaveStore.h"
#include "platform/visual/Environment.h"
#include "platform/visual/Light.h"
#include "platform/visual/ParticleSystem.h"
#include "platform/visual/Material.h"
#include "scene/CanvasBuilder.h"
#include "scene/CollisionLayers.h"
#include "scene/PlayerRig.h"
#include "scene/PropTemplates.h"
#include "scene/RunnerTemplate.h"
#include "scene/TrackTemplates.h"
#include "scene/Tuning.h"

namespace scene {
namespace {

using platform::GameObject;

void BuildWorld(platform::Scene& scene) {
    // The scene keeps both objects; no pointer is returned, so later steps cannot adjust them.
    GameObject* sun = scene.CreateGameObject("Directional Light");
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<platform::Light>();
    scene.CreateGameObject("Environment")->AddComponent<platform::Environment>();
}

// The splash a runner makes falling into the water (moved there and replayed by the runner).
GameObject* BuildWaterSplash(platform::Scene& scene) {
    GameObject* splash = scene.CreateGameObject("WaterSplash");
    auto* particles = splash->AddComponent<platform::ParticleSystem>();
    particles->effect = "splash";
    particles->playOnAwake = true;
    particles->burst = 40;
    // With no continuous rate, the splash consists of the burst of 40 alone. Its particles live
    // 1.2 s, well past the 0.3 s duration.
    particles->rate = 0.0f;
    particles->duration = 0.3f;
    particles->startLifetime = 1.2f;
    particles->startSpeed = 9.0f;
    particles->startSize = 0.45f;
    particles->spread = 25.0f;
    particles->startColor = platform::Color(0.85f, 0.95f, 1.0f, 0.9f);
    splash->SetActive(false);
    return splash;
}

}  // namespace

// Callers must test `ok` before using the result. On the early returns `gameManager`, `canvas` and
// `player` are still null, while `saveStore` may already be set.
GameScene BuildGameScene(platform::Scene& scene, const GameSceneOptions& options) {
    GameScene out;
    namespace fs = std::filesystem;
    const fs::path data(options.dataDir);

    // Checked before anything is created, so this failure leaves the scene untouched.
    if (options.saveDir.empty()) {
        out.error = "no save folder given";
        platform::Log::Error("Game scene: " + out.error);
        return out;
    }
    std::error_code ec;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is not an error.
    fs::create_directories(options.saveDir, ec);

    content::RegisterArt();
    Tuning tuning = Tuning::Load(data / "tuning.json");
    platform::Localization::SetDirectory(data / "strings");
    const content::GameClips& clips = content::GameClips::Shared();

    // The controller's object exists first but wakes last, once everything it refers to is there.
    GameObject* gmObject = scene.CreateGameObject("GameManager");
    // Must come before AddComponent, so that the component is not woken while its fields are still
    // empty.
    gmObject->SetActive(false);
    auto* gm = gmObject->AddComponent<game::GameManager>();
    gmObject->AddComponent<platform::AudioSource>();  // one-shots, taken by the start hook
    GameObject* music = scene.CreateGameObject("MusicSource", gmObject);
    auto* looping = music->AddComponent<platform::AudioSource>();
    // Looping is set per source, so menu and race music each get their own, apart from the
    // one-shot source above.
    looping->loop = true;
    gm->audioSourceLooping = looping;
    GameObject* raceMusic = scene.CreateGameObject("RaceMusicSource", gmObject);
    auto* raceMusicSource = raceMusic->AddComponent<platform::AudioSource>();
    raceMusicSource->loop = true;
    gm->audioSourceMusic = raceMusicSource;

    gm->raceCountdown = clips.Get("raceCountdown");
    gm->raceStart = clips.Get("raceStart");
    gm->crowdStart = clips.Get("crowdStart");
    gm->crowdEnd = clips.Get("crowdEnd");
    gm->menuMusic = clips.Get("menuMusic");
    gm->raceMusic = clips.Get("raceMusic");
    gm->button = clips.Get("button");

    GameManagerSettings settings = ReadGameManagerSettings(tuning);
    gm->overrideTrack = settings.overrideTrack;
    gm->overrideTrackNumber = settings.overrideTrackNumber;
    gm->overrideRace = settings.overrideRace;
    gm->overrideRaceNumber = settings.overrideRaceNumber;
    // The cast checks nothing: the setting must already be a valid `camView` value here.
    gm->race.cameraView = static_cast<game::GameManager::camView>(settings.cameraView);
    gm->winWords = settings.winWords;
    gm->obstacleSpacingMin = settings.obstacleSpacingMin;
    gm->obstacleSpacingMax = settings.obstacleSpacingMax;
    gm->startDistance = settings.startDistance;

    out.saveStore = options.saveStore ? options.saveStore
                                      : std::make_shared<platform::SaveStore>(fs::path(options.saveDir), game::GameSaveSchema());
    // Result and controller get the same store, so both work on one set of saved values.
    gm->saveStore = out.saveStore;

    BuildWorld(scene);

    // Templates of the level and the effects runners use.
    PropTemplates props = MakePropTemplates(clips, &gm->race, ReadPropSettings(tuning));
    ConfigureCollisionLayers();
    gm->obstaclePrefab = props.obstacle;
    gm->obstacleMovingPrefab = props.obstacleMoving;
    gm->wallPrefab = props.wall;
    gm->wallMovingPrefab = props.wallMoving;
    gm->trampolinePrefab = props.trampoline;
    gm->powerupPrefab = props.powerup;
    gm->trackMarkersPrefab = props.trackMarker;
    gm->race.waterRipplesPrefab = props.waterRipples;
    // A single object in the scene, not a prefab: every runner that falls in uses this one.
    gm->race.waterSplash = BuildWaterSplash(scene);
    gm->race.emojisEvil = platform::Resources::LoadSprites("Textures/emojis/evil");
    gm->race.emojisTease = platform::Resources::LoadSprites("Textures/emojis/tease");
    gm->race.emojisHappy = platform::Resources::LoadSprites("Textures/emojis/happy");
    gm->race.emojisHit = platform::Resources::LoadSprites("Textures/emojis/hit");
    gm->race.emojisLaugh = platform::Resources::LoadSprites("Textures/emojis/laugh");

    // Made before the track options because the controller and the track templates must refer to
    // the same two materials.
    gm->balloonMainMaterial = platform::Material::Make("BalloonMain", platform::Color::white());
    gm->balloonTipMaterial = platform::Material::Make("BalloonTip", platform::Color::white());
    TrackTemplateOptions trackOptions;
    trackOptions.hooks = MakeTrackDecorHooks(clips, &gm->race);
    trackOptions.balloonMainMaterial = gm->balloonMainMaterial;
    trackOptions.balloonTipMaterial = gm->balloonTipMaterial;
    TrackLoadResult tracks = LoadTrackTemplates((data / "tracks").string(), trackOptions);
    // A bad track file alone does not stop the build; only having no usable track does. With
    // `dataDir` "data" and errors "a" and "b", the message is "no usable track in data/tracks; a;
    // b".
    if (tracks.templates.empty()) {
        out.error = "no usable track in " + (data / "tracks").string();
        for (const std::string& e : tracks.errors) out.error += "; " + e;
        platform::Log::Error("Game scene: " + out.error);
        scene.DestroyImmediate(gmObject);
        return out;
    }
    gm->Tracks = WithDesignerItems(tracks.templates, props);

    // The runners.
    auto rig = std::make_shared<PlayerRig>(
        BuildPlayerRig(scene, ReadPlayerRigSettings(tuning), clips, gm->race));
    gm->Player = rig->root;
    gm->RunnerPrefab = MakeRunnerPrefab(ReadRunnerPrefabSettings(tuning), clips, gm->race);
    // Has to follow the last settings reader, the runner prefab's above; any earlier and keys
    // still to be read would be reported as unused.
    for (const std::string& key : tuning.Unread())
        platform::Log::Warning("tuning.json: \"" + key + "\" is read by nothing (misspelt or no longer used)");
    // The runners trust their parts from here on: a part left unset stops the game here.
    if (const std::string missing = MissingRunnerPart(scene, *rig->player, gm->RunnerPrefab); !missing.empty()) {
        out.error = missing;
        platform::Log::Error("Game scene: " + out.error);
        // The rig is not part of the controller's object, so it is destroyed separately.
        // `out.player` is not set yet, so the caller never sees the destroyed rig.
        scene.DestroyImmediate(rig->root);
        scene.DestroyImmediate(gmObject);
        return out;
    }
    GameObject* names = scene.CreateGameObject("NameGenerator");
    names->AddComponent<platform::NameGenerator>();
    gm->race.nameGenObject = names;

    // Writes the controller's UI fields, so it must run before the activation below.
    out.canvas = std::make_shared<CanvasObjects>(BuildCanvas(scene, *gm));
    out.player = rig;

    gmObject->SetActive(true);
    out.gameManager = gm;
    // Valid only after the activation, when the controller has had its chance to take charge. If
    // another one holds `instance`, `ok` is false although the pointers in the result are set.
    out.ok = game::GameManager::instance == gm;
    if (!out.ok) out.error = "another GameManager is already in charge";
    return out;
}

}  // namespace scene
