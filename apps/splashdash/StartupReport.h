#pragma once
// Times the start of the game for --report: milliseconds from the start of main to the first
// frame drawn, to the level built and to the menu open, written once as
// {"event":"startup","firstFrameMs","levelBuiltMs","menuMs","menuFrame"} when the menu opens.
#include <chrono>
#include <iosfwd>

namespace game {
class GameManager;
}  // namespace game

class StartupReport {
public:
    StartupReport() : start_(Clock::now()) {}
    void LevelBuilt() {
        if (levelBuiltMs_ < 0) levelBuiltMs_ = Since();
    }
    // After each frame (drawn, in a window); writes the line the first time the menu is open.
    void FrameDone(const game::GameManager& gm, long frame, std::ostream* out);

private:
    using Clock = std::chrono::steady_clock;
    double Since() const { return std::chrono::duration<double, std::milli>(Clock::now() - start_).count(); }
    Clock::time_point start_;
    double firstFrameMs_ = -1, levelBuiltMs_ = -1;
    bool written_ = false;
};
