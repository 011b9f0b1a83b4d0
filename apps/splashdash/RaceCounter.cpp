/*
 * Counts each change from hidden to shown, so a screen that stays up counts once.
 */
#include "RaceCounter.h"

#include "game/GameManager.h"

bool RaceCounter::Step(int target) {
    bool shown = gm_.IsEndScreenShown();
    if (shown && !wasShown_) ++count_;
    wasShown_ = shown;
    // The linger counter moves only once the target is met: 30 calls return false, the next true.
    return target > 0 && count_ >= target && lingerFrames_++ >= kLinger;
}
