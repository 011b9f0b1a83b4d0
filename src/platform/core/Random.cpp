/*
 * Draws every random value from one shared 64-bit Mersenne Twister. Each draw advances it, so an
 * added or reordered call changes the results that follow.
 */
#include "platform/core/Random.h"

#include <cmath>
#include <random>

namespace platform {
namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(0x5eed5eedULL);
    return engine;
}
// Uniform in [0, 1] with both ends reachable: 2^24 + 1 equally likely steps.
float Unit() {
    // A float holds integers up to 2^24 exactly, so no step is lost in the conversion.
    constexpr uint64_t steps = (1ULL << 24);
    uint64_t r = Engine()() % (steps + 1);
    return static_cast<float>(static_cast<double>(r) / static_cast<double>(steps));
}
}  // namespace

void Random::InitState(uint64_t seed) { Engine().seed(seed); }

float Random::value() { return Unit(); }

float Random::Range(float a, float b) { return a + (b - a) * Unit(); }

int Random::Range(int a, int b) {
    if (b < a) std::swap(a, b);
    // Widened to 64 bits so that the full int range cannot overflow. Range(1, 6) has span 6:
    // remainders 0 to 5, plus 1.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    return static_cast<int>(a + static_cast<int64_t>(Engine()() % span));
}

Vector3 Random::insideUnitSphere() {
    // Rejection sampling keeps the distribution uniform in the ball.
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        float m = v.magnitude();
        // Points too near the centre are redrawn, as dividing by a tiny length is imprecise.
        if (m > 1e-3f) return v / m;
    }
}

}  // namespace platform
