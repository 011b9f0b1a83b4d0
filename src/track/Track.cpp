/*
 * Maps a finishing place counted from 1 to its spot, with bounds checked.
 */
#include "track/Track.h"

namespace track {

platform::GameObject* Track::FinishSpot(int place) const {
    if (place < 1 || static_cast<size_t>(place) > finishPositions.size()) return nullptr;
    return finishPositions[static_cast<size_t>(place - 1)].get();
}

}  // namespace track
