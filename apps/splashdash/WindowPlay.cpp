// The game in a window, through the engine's app: the desktop's, the phone's or the browser's,
// whichever the build is for.
#include <chrono>
#include <string>

#include "GameSession.h"
#include "Play.h"
#include "StateLine.h"
#include "content/GameClips.h"
#include "content/GameModels.h"
#include "game/GameManager.h"
#include "platform/app/App.h"
#include "platform/app/RenderScaleChooser.h"
#include "platform/core/Time.h"
#include "platform/services/SaveStore.h"

namespace {

// Measure race frames: with the bot the race is under way by then.
constexpr float kBenchSkipSeconds = 20.0f;
constexpr const char* kRenderScaleKey = "renderScale";

// The 3D scene's resolution: the flag's, else chosen from the frames and followed through the
// game, starting from the scale this device held last time (a hint: it is measured again on
// every start). Screenshots keep the scale they start at; the bench chooses afresh at each size.
void ChooseRenderScale(const Options& options, const platform::SaveStore* save, platform::AppOptions& app) {
    const bool bench = options.benchRenderFrames > 0;
    float saved = save && save->HasKey(kRenderScaleKey) ? save->GetFloat(kRenderScaleKey, 0.0f) : 0.0f;
    if (options.renderScale > 0.0f) {
        app.renderScale = options.renderScale;
        return;
    }
    if (!bench && saved >= platform::RenderScaleChooser::kMinScale && saved <= platform::RenderScaleChooser::kMaxScale)
        app.renderScale = saved;
    app.autoRenderScale = bench || options.screenshots.empty();
}

}  // namespace

bool HasWindow() { return true; }

void PrepareDevice() { platform::PrepareDevice(); }

void ConnectDevice(GameSession& session) {
    if (session.game.saveStore) session.game.saveStore->afterWrite = platform::SaveWritten;
    game::GameManager& gm = *session.gm;
    platform::SetStateReporter([&gm] { PrintStateLine(gm); });
}

std::string DefaultSaveDir() { return platform::PrefPath(); }

int PlayInWindow(GameSession& session) {
    const Options& options = session.options;
    game::GameManager& gm = *session.gm;
    platform::SaveStore* save = session.game.saveStore.get();
    // The window's game will play sound: make the clips while the first frames run.
    content::GameClips::Shared().MakeAhead();
    content::RegisterRenderContent();

    platform::AppOptions app;
    app.width = options.windowWidth;
    app.height = options.windowHeight;
    app.screenshots = options.screenshots;
    app.benchRenderFrames = options.benchRenderFrames;
    app.sceneSamples = options.sceneSamples;
    app.benchSkipSeconds = kBenchSkipSeconds;
    app.maxFrames = options.frames > 0 ? options.frames : 0;
    ChooseRenderScale(options, save, app);

    platform::AppHooks hooks;
    if (options.benchRenderFrames <= 0) {
        // Kept for the next save (START, a setting, the background, quitting) rather than
        // written now: the choice comes in the menu, where a file write and its syncs show as a
        // stall. Lost only if the game is killed before any save, and then chosen again.
        hooks.onRenderScaleChosen = [save](float scale) {
            if (save) save->SetFloat(kRenderScaleKey, scale);
        };
    }
    // The picture holds still through GO and the first second of the race.
    hooks.renderScaleMayChange = [&gm] { return !gm.race.raceStarted || platform::Time::timeAsDouble() - gm.RaceStartTime() >= 1.0; };
    hooks.raceComing = [&gm] { return gm.race.raceStarted || gm.IsCountingDown(); };
    hooks.raceRunning = [&gm] { return gm.race.raceStarted && !gm.race.isPaused && !gm.IsEndScreenShown(); };
    hooks.onCovered = [&gm] { gm.OnApplicationPause(true); };
    hooks.onEnterBackground = [&gm] { gm.OnApplicationPause(true); };
    hooks.onEnterForeground = [&gm] { gm.OnApplicationPause(false); };
    hooks.onQuit = [&session] { session.Save(); };
    // Without threads the sounds are made here, before the race that first plays them.
    hooks.whileWaiting = [](std::chrono::duration<double, std::milli> spare) { content::GameClips::Shared().MakeSome(spare); };
    hooks.onFrameRendered = [&session](platform::Scene&) {
        if (session.FrameDrawn()) platform::Application::Quit();
    };
    return platform::RunApp(session.scene, app, hooks);
}
