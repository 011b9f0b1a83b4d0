#include "platform/app/BrowserLoop.h"

#include <emscripten.h>

#include <utility>

namespace platform {
namespace {

struct BrowserLoop {
    std::function<bool()> frame;
    std::function<void()> finish;
    std::function<void()> pageHidden;
    bool running = false;
};

BrowserLoop& Loop() {
    static BrowserLoop loop;
    return loop;
}

void Tick() {
    BrowserLoop& loop = Loop();
    if (!loop.running || loop.frame()) return;
    loop.running = false;
    emscripten_cancel_main_loop();
    loop.finish();
}

}  // namespace

void RunBrowserLoop(std::function<bool()> frame, std::function<void()> finish, bool asFastAsPossible,
                    std::function<void()> pageHidden) {
    BrowserLoop& loop = Loop();
    loop.frame = std::move(frame);
    loop.finish = std::move(finish);
    loop.pageHidden = std::move(pageHidden);
    loop.running = true;
    emscripten_set_main_loop(Tick, 0, 0);
    if (asFastAsPossible) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    // Unwinds the caller without running its destructors: the loop lives on in the page.
    emscripten_exit_with_live_runtime();
}

}  // namespace platform

// The page calls this on visibilitychange (hidden) and pagehide.
extern "C" EMSCRIPTEN_KEEPALIVE void SplashdashPageHidden() {
    platform::BrowserLoop& loop = platform::Loop();
    if (loop.running && loop.pageHidden) loop.pageHidden();
}
