#include "track/RaceState.h"

namespace track {

RaceState* RaceState::current = nullptr;

}  // namespace track
