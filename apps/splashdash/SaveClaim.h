#pragma once
// One game at a time on a save folder. This copy either owns the folder (and the store on it)
// or stops before it starts, with the reason in the player's language:
// - headless, a second copy refuses to start (exit code 3), or with --take-over asks the owner
//   to hand the save over and waits for it;
// - in a window the player is asked whether to take the game over;
// - on the web the page's lock between tabs decides, and the other tab is offered to take over.
// The owner looks for such a request once a frame (FrameDone) and, asked, writes its last
// progress, lets go and stops.
#include <memory>
#include <string>

namespace platform {
class SaveStore;
}

struct SaveClaim {
    static constexpr int inUseExitCode = 3;

    std::shared_ptr<platform::SaveStore> store;  // null when this copy does not own the save
    int exitCode = 0;                            // the exit code when it does not
};

SaveClaim ClaimSave(const std::string& saveDir, bool headless, bool takeOver);

// True when another copy has taken the save over: this copy then ends (said on stderr).
bool SaveHandedOver(platform::SaveStore& store);
