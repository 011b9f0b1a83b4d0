#pragma once
// A marker on the track (every 100 m, and under the finish line) carrying the index of the
// path vertex at its place. Runners find markers on layer 15 and use their indices to bound
// the closest-point search when they land or steer back to the road.
#include "platform/core/Component.h"

namespace track {

class TrackMarker : public platform::Component {
public:
    int myPointIndex = 0;
};

}  // namespace track
