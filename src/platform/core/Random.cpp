/*
 * Turns 64-bit engine draws into floats, ints and points. Each draw goes through Engine(), which
 * takes the stream of the latest scope or, with none, the game's, so the same seed and call order
 * repeat the results. Scopes must end in reverse order, as each puts back the pointer it found.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace platform {
namespace {
RandomStream& GameStream() {
    static RandomStream game;
    return game;
}
}  // namespace

RandomStream* Random::current_ = nullptr;

Random::StreamScope::StreamScope(RandomStream& stream) : previous_(current_) { current_ = &stream; }

Random::StreamScope::~StreamScope() { current_ = previous_; }

std::mt19937_64& Random::Engine() { return (current_ ? current_ : &GameStream())->engine_; }

// Uniform in [0, 1] with both ends reachable: 2^24 + 1 equally likely steps.
float Random::Unit() {
    constexpr uint64_t steps = (1ULL << 24);
    uint64_t r = Engine()() % (steps + 1);
    return static_cast<float>(static_cast<double>(r) / static_cast<double>(steps));
}

// Reseeds the game's stream even while a scope diverts the draws.
void Random::InitState(uint64_t seed) { GameStream().Seed(seed); }

float Random::value() { return Unit(); }

float Random::Range(float a, float b) { return a + (b - a) * Unit(); }

int Random::Range(int a, int b) {
    if (b < a) std::swap(a, b);
    // Widened to 64 bits so distant ends cannot overflow; -2 to 3 gives span 6.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    return static_cast<int>(a + static_cast<int64_t>(Engine()() % span));
}

Vector3 Random::insideUnitSphere() {
    // Rejection sampling keeps the distribution uniform in the ball.
    for (;;) {
        // Braces evaluate left to right, fixing which draw becomes x, y and z.
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        float m = v.magnitude();
        if (m > 1e-3f) return v / m;
    }
}

}  // namespace platform
