// Splashdash: the game. The same game runs headless (fixed 1/60 s frames unless --frame-dt
// asks for others, silent audio, no window) for tests, CI, benchmarks and designers' batch runs, or in a window on the desktop.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "MemoryReport.h"
#include "Options.h"
#include "SaveClaim.h"
#include "StartupReport.h"
#include "content/GameClips.h"
#include "game/GameManager.h"
#include "game/GameReport.h"
#include "game/LevelLayout.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioCapture.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/Localization.h"
#include "platform/services/SaveStore.h"
#include "game/AutoPilot.h"
#include "scene/GameScene.h"

#ifdef SPLASHDASH_HAS_APP
#include "content/GameModels.h"
#include "platform/app/App.h"
#include "platform/app/RenderScaleChooser.h"
#endif
#ifdef __ANDROID__
#include <SDL_main.h>  // the phone's Java side starts the game through SDL_main
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "platform/app/BrowserPage.h"
#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "runners/PlayerScript.h"
#endif

namespace {

constexpr long kDefaultHeadlessFrames = 600;
[[maybe_unused]] constexpr float kBenchSkipSeconds = 20.0f;

// Counts end screens as they appear, so --races can stop after the last one.
class RaceCounter {
public:
    explicit RaceCounter(const game::GameManager& gm) : gm_(gm) {}
    // True once `target` end screens have been shown (never for a target of 0).
    bool Step(int target) {
        bool shown = gm_.IsEndScreenShown();
        if (shown && !wasShown_) ++count_;
        wasShown_ = shown;
        return target > 0 && count_ >= target && lingerFrames_++ >= kLinger;
    }

private:
    // The last end screen stays up a moment, as the player would see it.
    static constexpr int kLinger = 30;
    const game::GameManager& gm_;
    int count_ = 0;
    int lingerFrames_ = 0;
    bool wasShown_ = false;
};

float MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string DefaultSaveDir() {
#ifdef SPLASHDASH_HAS_APP
    return platform::PrefPath();
#else
    return ".";
#endif
}

#ifdef __EMSCRIPTEN__
// The page's game, for the one question it may ask (see below).
game::GameManager* pageGame = nullptr;
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// The rectangle of a control in canvas pixels from the top left while it shows, else "null".
static std::string PageRect(const platform::GameObject* control) {
    const platform::RectTransform* rect = control && control->activeInHierarchy() ? control->GetComponent<platform::RectTransform>() : nullptr;
    if (!rect) return "null";
    platform::Rect r = rect->ScreenRect();
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "[%.1f,%.1f,%.1f,%.1f]", r.x, platform::Screen::height() - r.y - r.height, r.width, r.height);
    return buffer;
}

// Writes {"event":"state","startButton","settingsButton","vibrateButton","nameField" (each
// [x,y,w,h] or null),"paused","vibrateOff","name","offset","distance","frame"}: where the
// controls the browser test taps are, whether the race is paused, the switches and the name,
// and where the player's runner is across the road and along it. A running page can only be
// asked through its console.
extern "C" EMSCRIPTEN_KEEPALIVE void SplashdashReportState() {
    if (!pageGame) return;
    game::GameManager& gm = *pageGame;
    const platform::GameObject* vibrate = gm.race.vibrateOff ? gm.vibrateOffButton.get() : gm.vibrateOnButton.get();
    const platform::GameObject* name = gm.inputField ? gm.inputField->gameObject() : nullptr;
    const runners::PlayerScript* player = gm.GetPlayerScript();
    float offset = player && player->character ? player->character->transform().LocalPosition().y : 0.0f;
    std::printf("{\"event\":\"state\",\"startButton\":%s,\"settingsButton\":%s,\"vibrateButton\":%s,\"nameField\":%s,"
                "\"paused\":%s,\"vibrateOff\":%s,\"name\":%s,\"offset\":%.4f,\"distance\":%.3f,\"frame\":%lld}\n",
                PageRect(gm.startButton.get()).c_str(), PageRect(gm.settingsButton.get()).c_str(), PageRect(vibrate).c_str(),
                PageRect(name).c_str(), gm.race.isPaused ? "true" : "false", gm.race.vibrateOff ? "true" : "false",
                nlohmann::json(gm.PlayerName()).dump().c_str(), offset,
                player ? player->distanceTravelled : 0.0f, static_cast<long long>(platform::Time::frameCount()));
    std::fflush(stdout);
}
#endif

int main(int argc, char** argv) {
    StartupReport startup;
    std::string error;
    auto parsed = ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "splashdash: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    Options options = *parsed;
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
#ifndef SPLASHDASH_HAS_APP
    options.headless = true;
#endif
    uint64_t seed = options.seedGiven ? options.seed : std::random_device{}();
    platform::Random::InitState(seed);
    if (options.races > 0 && options.headless) platform::Log::SetQuiet(true);

#ifdef __ANDROID__
    platform::ReadDataThroughSdl();  // data/ is packed in the app's assets
#endif
#ifdef SPLASHDASH_HAS_APP
    platform::Localization::SetLanguageFrom(platform::PreferredLanguages());
#endif

    scene::GameSceneOptions sceneOptions;
    sceneOptions.dataDir = options.dataDir.empty() ? SPLASHDASH_DATA_DIR : options.dataDir;
    sceneOptions.saveDir = options.saveDir.empty() ? DefaultSaveDir() : options.saveDir;
    if (sceneOptions.saveDir.empty()) {
        std::fprintf(stderr, "splashdash: no folder for the save file; pass --save-dir DIR\n");
        return 1;
    }

    // One game at a time on a save folder: a second copy stops here with its reason.
    platform::Localization::SetDirectory(std::filesystem::path(sceneOptions.dataDir) / "strings");
    SaveClaim claim = ClaimSave(sceneOptions.saveDir, options.headless, options.takeOver);
    if (!claim.store) return claim.exitCode;
    sceneOptions.saveStore = claim.store;

    platform::Scene scene;
    scene::GameScene game = scene::BuildGameScene(scene, sceneOptions);
    if (!game.ok) {
        std::fprintf(stderr, "splashdash: %s\n", game.error.c_str());
        return 1;
    }
    game::GameManager& gm = *game.gameManager;
#ifdef __EMSCRIPTEN__
    pageGame = &gm;
    if (game.saveStore) game.saveStore->afterWrite = platform::browser_page::SaveWritten;
    platform::browser_page::OnTurnedSideways([&gm] { gm.OnApplicationPause(true); });
#endif

    game::GameReport report(std::cout);
    if (options.report) gm.report = &report;
    const bool dumpLevel = options.dumpLevel;
    gm.onLevelBuilt = [&startup, dumpLevel](const game::LevelLayout& layout) {
        startup.LevelBuilt();
        if (dumpLevel) std::cout << layout.ToJsonLine() << std::endl;
    };
    std::ostream* startupOut = options.report ? &std::cout : nullptr;
    MemoryReport memory;
    if (options.autoplay && gm.Player) gm.Player->AddComponent<game::AutoPilot>()->manager = &gm;
    if (options.challenge) gm.PlayChallenge(*options.challenge);

    RaceCounter races(gm);
    if (options.headless) {
        // With a capture the real mixer runs in step with the frames, into a file.
        platform::AudioCapture* capture = nullptr;
        if (!options.audioCapture.empty()) {
            auto opened = platform::AudioCapture::Open(options.audioCapture);
            if (!opened) return 1;
            capture = opened.get();
            platform::Audio::SetBackend(std::move(opened));
        }
        long frames = options.frames >= 0 ? options.frames : (options.races > 0 ? -1 : kDefaultHeadlessFrames);
        for (long f = 0; frames < 0 || f < frames; ++f) {
            float dt = options.frameDts.empty() ? platform::Time::fixedDeltaTime
                                                : options.frameDts[static_cast<size_t>(f) % options.frameDts.size()];
            scene.Frame(dt);
            if (capture) capture->Advance(dt);
            startup.FrameDone(gm, f + 1, startupOut);
            memory.FrameDone(gm, f + 1, startupOut);
            if (races.Step(options.races) || platform::Application::quitRequested || platform::Application::leaveRequested ||
                SaveHandedOver(*game.saveStore))
                break;
        }
        if (game.saveStore) game.saveStore->Save();
        platform::Audio::SetBackend(nullptr);  // closes the capture file
        return 0;
    }

#ifdef SPLASHDASH_HAS_APP
    // The window's game will play sound: make the clips while the first frames run.
    content::GameClips::Shared().MakeAhead();
    content::RegisterRenderContent();
    platform::AppOptions app;
    app.width = options.windowWidth;
    app.height = options.windowHeight;
    app.screenshots = options.screenshots;
    app.benchRenderFrames = options.benchRenderFrames;
    app.sceneSamples = options.sceneSamples;
    // Measure race frames: with the bot the race is under way by then.
    app.benchSkipSeconds = kBenchSkipSeconds;
    app.maxFrames = options.frames > 0 ? options.frames : 0;
    // The 3D scene's resolution: the flag's, else chosen from the frames and followed through
    // the game, starting from the scale this device held last time (a hint: it is measured again
    // on every start). Screenshots keep the scale they start at; the bench chooses afresh at each size.
    constexpr const char* kRenderScaleKey = "renderScale";
    const bool bench = options.benchRenderFrames > 0;
    float savedScale = game.saveStore && game.saveStore->HasKey(kRenderScaleKey) ? game.saveStore->GetFloat(kRenderScaleKey, 0.0f) : 0.0f;
    if (options.renderScale > 0.0f) {
        app.renderScale = options.renderScale;
    } else {
        if (!bench && savedScale >= platform::RenderScaleChooser::kMinScale && savedScale <= platform::RenderScaleChooser::kMaxScale)
            app.renderScale = savedScale;
        app.autoRenderScale = bench || options.screenshots.empty();
    }
    platform::AppHooks hooks;
    if (!bench) {
        // Kept for the next save (START, a setting, the background, quitting) rather than written
        // now: the choice comes in the menu, where a file write and its syncs show as a stall.
        // Lost only if the game is killed before any save, and then chosen again.
        hooks.onRenderScaleChosen = [&](float scale) {
            if (game.saveStore) game.saveStore->SetFloat(kRenderScaleKey, scale);
        };
    }
    // The picture holds still through GO and the first second of the race.
    hooks.renderScaleMayChange = [&] { return !gm.race.raceStarted || platform::Time::timeAsDouble() - gm.RaceStartTime() >= 1.0; };
    hooks.onEnterBackground = [&] { gm.OnApplicationPause(true); };
    hooks.onEnterForeground = [&] { gm.OnApplicationPause(false); };
    hooks.onQuit = [&] {
        if (game.saveStore) game.saveStore->Save();
    };
    long framesDrawn = 0;
    // What the player sees: the time from one drawn frame to the next.
    std::chrono::steady_clock::time_point lastDrawn{};
    hooks.onFrameRendered = [&](platform::Scene&) {
        if (options.report && framesDrawn > 0) report.FrameDone(MillisecondsSince(lastDrawn));
        lastDrawn = std::chrono::steady_clock::now();
        startup.FrameDone(gm, ++framesDrawn, startupOut);
        memory.FrameDone(gm, framesDrawn, startupOut);
#ifdef __EMSCRIPTEN__
        platform::browser_page::FollowRace(gm.race.raceStarted && !gm.race.isPaused && !gm.IsEndScreenShown());
#endif
        if (races.Step(options.races) || SaveHandedOver(*game.saveStore)) platform::Application::Quit();
    };
    return platform::RunApp(scene, app, hooks);
#else
    return 0;
#endif
}
