#include "track/Track.h"

#include "props/Balloon.h"

namespace track {

platform::GameObject* Track::FinishSpot(int place) const {
    if (place < 1 || static_cast<size_t>(place) > finishPositions.size()) return nullptr;
    return finishPositions[static_cast<size_t>(place - 1)].get();
}

void Track::ResetBalloons() {
    for (auto* slot : {&balloon1, &balloon2, &balloon3, &balloon4, &balloon5, &balloon6, &balloon7, &balloon8}) {
        if (!*slot) continue;
        if (auto* balloon = (*slot)->GetComponent<Balloon>()) balloon->ResetBalloon();
    }
}

}  // namespace track
