#pragma once
// The game as main plays it: the scene built from the options, and what watches its frames
// (the --report lines, the race count). Headless and windowed play both step it.
#include <chrono>
#include <iosfwd>
#include <memory>
#include <string>

#include "MemoryReport.h"
#include "Options.h"
#include "RaceCounter.h"
#include "StartupReport.h"
#include "game/GameReport.h"
#include "platform/core/Scene.h"
#include "scene/GameScene.h"

namespace game {
class GameManager;
}  // namespace game

class GameSession {
public:
    GameSession(const Options& options, StartupReport& startup);

    // Claims the save folder and builds the scene. 0, else the exit code, with `error` set
    // unless the reason was said already (another copy holds the save).
    int Build(std::string& error);
    // After each frame played headless: the report lines. True once the game should stop
    // (--races done, the save taken over by another copy).
    bool FrameDone(long frame);
    // The same after each frame drawn in a window, which is also timed for the frames line.
    bool FrameDrawn();
    void Save();

    const Options& options;
    platform::Scene scene;
    scene::GameScene game;
    game::GameManager* gm = nullptr;

private:
    StartupReport& startup_;
    game::GameReport report_;
    MemoryReport memory_;
    std::unique_ptr<RaceCounter> races_;
    std::ostream* reportOut_ = nullptr;
    long framesDrawn_ = 0;
    std::chrono::steady_clock::time_point lastDrawn_{};  // what the player sees: drawn to drawn
};

// Where the save file goes without --save-dir: the device's per-user folder ("." headless).
std::string DefaultSaveDir();
