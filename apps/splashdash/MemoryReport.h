#pragma once
// Measures the game's memory for --report at one fixed point, 30 s into the first race that
// runs that long (the race under way, every sound, model and texture of it made):
// {"event":"memory","raceSeconds","residentMb","driverMb","heapMb","frame"}, where driverMb is
// the part resident in the GL driver's own mappings (platform::ProcessMemory); in a browser
// "heapSizeMb" comes before "frame": the page's memory block, of which heapMb is in use. Nothing
// is written where the system gives no account of memory.
#include <iosfwd>

namespace game {
class GameManager;
}  // namespace game

class MemoryReport {
public:
    static constexpr double kRaceSeconds = 30.0;

    // After each frame; reads the account once, the first time the point is reached.
    void FrameDone(const game::GameManager& gm, long frame, std::ostream* out);

private:
    bool written_ = false;
};
