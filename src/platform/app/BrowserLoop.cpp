// The browser's edge: the page owns the loop and calls a frame per animation frame (as fast as
// it can for screenshots and benches); a hidden tab is in the background; the frame's time is the
// page's, from one frame to the next; vibration, the phone's keyboard and lasting saves go
// through the page (BrowserPage). The frame and what it refers to live as long as the page.
#include <emscripten.h>

#include <functional>
#include <memory>
#include <utility>

#include <SDL.h>

#include "platform/app/App.h"
#include "platform/app/AppFrame.h"
#include "platform/app/BrowserPage.h"
#include "platform/core/Time.h"
#include "platform/services/Localization.h"

namespace platform {
namespace {

struct BrowserLoop {
    std::unique_ptr<AppFrame> frame;
    std::function<bool()> raceRunning;
    bool running = false;
};

std::function<void()>& StateReporter() {
    static std::function<void()> report;
    return report;
}

BrowserLoop& Loop() {
    static BrowserLoop loop;
    return loop;
}

void Tick() {
    BrowserLoop& loop = Loop();
    Application::leaveRequested = false;  // a tab has no app to leave: the page stays, the game with it
    if (!loop.running) return;
    const bool more = loop.frame->Step();
    browser_page::FollowRace(loop.raceRunning && loop.raceRunning());  // the screen stays awake in a race
    if (more) return;
    loop.running = false;
    emscripten_cancel_main_loop();
    loop.frame->Close();
}

}  // namespace

void PrepareDevice() { Localization::SetLanguageFrom(PreferredLanguages()); }

int RunApp(Scene& scene, const AppOptions& options, const AppHooks& hooks) {
    AppEdge edge;
    edge.hiddenIsBackground = true;
    edge.quitEventsEndFrames = false;
    edge.timeBetweenFrames = true;
    edge.finishByReadback = true;
    edge.haptics = std::make_unique<BrowserHaptics>();
    edge.followTextInput = browser_page::FollowTextInput;
    edge.eventsHandled = browser_page::KeepSafeArea;  // a resize among the events reset it
    BrowserLoop& loop = Loop();
    loop.frame = std::make_unique<AppFrame>(scene, options, hooks);
    if (!loop.frame->Open(std::move(edge))) return 1;
    loop.raceRunning = hooks.raceRunning;
    if (hooks.onCovered) browser_page::OnTurnedSideways(hooks.onCovered);
    loop.running = true;
    emscripten_set_main_loop(Tick, 0, 0);
    if (loop.frame->fixedStep()) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    // Unwinds the caller without running its destructors: the game's scene and hooks stay for
    // the loop, which lives on in the page.
    emscripten_exit_with_live_runtime();
    return 0;
}

void SaveWritten() { browser_page::SaveWritten(); }

void SetStateReporter(std::function<void()> report) { StateReporter() = std::move(report); }

}  // namespace platform

// The page calls this on visibilitychange (hidden) and pagehide, while it may still save.
extern "C" EMSCRIPTEN_KEEPALIVE void SplashdashPageHidden() {
    platform::BrowserLoop& loop = platform::Loop();
    if (!loop.running) return;
    SDL_Event hidden{};
    hidden.type = SDL_WINDOWEVENT;
    hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
    loop.frame->HandleEvent(hidden);
}

// The browser test asks for the game's state line through the console (SetStateReporter).
extern "C" EMSCRIPTEN_KEEPALIVE void SplashdashReportState() {
    if (const auto& report = platform::StateReporter()) report();
}
