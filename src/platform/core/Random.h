#pragma once
// The one engine-wide random source. Seeded, a run is reproducible bit for bit on one build.
// Draws come from the game's stream unless a StreamScope hands them to another for a while:
// the level builder draws a level from its own seed that way, whatever else drew before.
#include <cstdint>
#include <random>

#include "platform/core/Vector3.h"

namespace platform {

// A sequence of draws of its own, seeded apart from the game's.
class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 0x5eed5eedULL) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

private:
    friend class Random;
    std::mt19937_64 engine_;
};

class Random {
public:
    static void InitState(uint64_t seed);  // reseeds the game's stream
    // Inclusive of both ends.
    static float Range(float a, float b);
    // From a to b, both included.
    static int Range(int a, int b);
    static float value();  // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();

    // While it lives, every draw comes from `stream`; scopes nest.
    class StreamScope {
    public:
        explicit StreamScope(RandomStream& stream);
        ~StreamScope();
        StreamScope(const StreamScope&) = delete;
        StreamScope& operator=(const StreamScope&) = delete;

    private:
        RandomStream* previous_;
    };

private:
    static std::mt19937_64& Engine();  // the stream draws come from now
    static float Unit();
    static RandomStream* current_;
};

}  // namespace platform
