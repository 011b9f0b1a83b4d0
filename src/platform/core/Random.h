#pragma once
// The one engine-wide random source. Seeded, a run is reproducible bit for bit on one build.
#include <cstdint>

#include "platform/core/Vector3.h"

namespace platform {

class Random {
public:
    static void InitState(uint64_t seed);
    // Inclusive of both ends.
    static float Range(float a, float b);
    // From a to b, both included.
    static int Range(int a, int b);
    static float value();  // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
};

}  // namespace platform
