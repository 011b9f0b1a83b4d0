#pragma once
// How one kind of particle effect looks and moves, chosen by a ParticleSystem's effect name. A
// game registers its styles before the renderer starts; a name without a style uses the
// system's own numbers (speed, size, lifetime, spread, colour) with soft dots.
#include <span>
#include <string_view>

#include "platform/core/Color.h"

namespace platform::render {

enum class ParticleLook {
    Dot,     // a soft round dot
    Square,  // a flat square that flutters as it tumbles (confetti)
    Spark,   // a streak stretched along its velocity
    Ring,    // a ring lying on the water (needs flatOnWater)
    Star,    // a four-pointed star
};

struct EffectStyle {
    std::string_view name{};  // a literal: the table lives as long as the program
    ParticleLook look = ParticleLook::Dot;
    bool additive = false;  // glows: added onto what lies behind instead of blended over it
    int burst = 0;          // particles at Play when the system's own burst is 0
    float speedMin = 0.0f, speedMax = 0.0f;  // m/s at launch
    float spreadDegrees = 0.0f;  // half-angle of the launch cone about the system's up; 180 is every way
    float gravityScale = 0.0f;   // times world gravity (negative: rises)
    float dragPerSecond = 0.0f;  // fraction of the velocity lost per second
    float sizeMin = 0.0f, sizeMax = 0.0f;  // metres across at birth
    float lifeMin = 0.0f, lifeMax = 0.0f;  // seconds
    float growth = 1.0f;         // size at the end of life, times the size at birth
    bool useSystemColor = false; // the system's start colour instead of white
    std::span<const Color> palette{};  // when given, each particle takes one of these at random
    bool shaded = false;         // each particle takes a colour between shadeFrom and shadeTo at random
    Color shadeFrom{}, shadeTo{};
    bool flatOnWater = false;    // lies on the surface where it was born (ripples)
    float rateScale = 1.0f;      // times the system's own rate while it emits
};

// Styles for every renderer made afterwards; a later style of the same name replaces one before.
void RegisterEffectStyles(std::span<const EffectStyle> styles);

}  // namespace platform::render
