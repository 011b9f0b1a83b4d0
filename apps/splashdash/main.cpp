// Splashdash: the game. The same game runs headless for tests, CI, benchmarks and designers'
// batch runs, or in a window on the device (Play.h).
#include <cstdio>
#include <random>
#include <string>

#include "GameSession.h"
#include "Options.h"
#include "Play.h"
#include "StartupReport.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#ifdef __ANDROID__
#include <SDL_main.h>  // the phone's Java side starts the game through SDL_main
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
    if (!HasWindow()) options.headless = true;
    uint64_t seed = options.seedGiven ? options.seed : std::random_device{}();
    platform::Random::InitState(seed);
    if (options.races > 0 && options.headless) platform::Log::SetQuiet(true);
    PrepareDevice();

    GameSession session(options, startup);
    if (int exitCode = session.Build(error)) {
        if (!error.empty()) std::fprintf(stderr, "splashdash: %s\n", error.c_str());
        return exitCode;
    }
    ConnectDevice(session);
    return options.headless ? PlayHeadless(session) : PlayInWindow(session);
}
