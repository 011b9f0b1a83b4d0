/*
 * Describes the particle effects as rows of one static table and passes them to the renderer in a
 * single call. The rows differ in their colouring: most take the particle system's colour, splash
 * shades between two colours of its own, confetti draws on a palette, and ripples sets none of
 * these. Effects that go off at once have a `burst` above zero, while pickupGlow has a `burst` of
 * 0 and is the one row to set `rateScale`.
 */
#include "content/GameEffects.h"

#include "platform/core/Color.h"
#include "platform/render/EffectStyle.h"

namespace content {

using platform::Color;
using platform::render::EffectStyle;
using platform::render::ParticleLook;

// Each row names its fields in the order EffectStyle declares them, as C++ requires of designated
// initialisers, so a field added to a row must go in its declared place. Fields left out keep the
// struct's defaults. In every row the minimum of a speed, size or life range is no greater than
// its maximum; ripples uses 0 for both speeds, so its ring spreads by `growth` alone.
void RegisterEffectStyles() {
    // Static, and declared before the table whose confetti row is set from it, so the colours
    // outlive this call even if the row only refers to them.
    static const Color kConfettiColors[] = {Color::Hex(0xff4d6d), Color::Hex(0xffd23f), Color::Hex(0x3ddc84),
                                            Color::Hex(0x2a9df4), Color::Hex(0xb15cff), Color::Hex(0xff8c42)};
    // Built on the first call and kept for the rest of the program, so names and rows stay valid
    // after this function returns. Later calls pass the same rows again.
    static const EffectStyle table[] = {
        // water thrown up: white to pale blue drops
        {.name = "splash", .look = ParticleLook::Dot, .burst = 45, .speedMin = 5.0f, .speedMax = 11.0f, .spreadDegrees = 28.0f, .gravityScale = 1.0f, .dragPerSecond = 0.4f, .sizeMin = 0.25f, .sizeMax = 0.6f, .lifeMin = 0.6f, .lifeMax = 1.2f, .growth = 0.5f, .shaded = true, .shadeFrom = Color::Hex(0xffffff), .shadeTo = Color::Hex(0xbfe9ff)},
        // a bounce: drops in the system's colour
        {.name = "trampolineSplash", .look = ParticleLook::Dot, .burst = 60, .speedMin = 6.0f, .speedMax = 14.0f, .spreadDegrees = 40.0f, .gravityScale = 1.0f, .dragPerSecond = 0.3f, .sizeMin = 0.3f, .sizeMax = 0.7f, .lifeMin = 0.7f, .lifeMax = 1.3f, .growth = 0.5f, .useSystemColor = true},
        // rings spreading on the water
        {.name = "ripples", .look = ParticleLook::Ring, .burst = 1, .speedMin = 0.0f, .speedMax = 0.0f, .spreadDegrees = 0.0f, .gravityScale = 0.0f, .dragPerSecond = 0.0f, .sizeMin = 1.2f, .sizeMax = 1.6f, .lifeMin = 1.6f, .lifeMax = 2.2f, .growth = 4.0f, .flatOnWater = true},
        // paper squares in party colours, drifting down
        {.name = "confetti", .look = ParticleLook::Square, .burst = 140, .speedMin = 8.0f, .speedMax = 20.0f, .spreadDegrees = 35.0f, .gravityScale = 0.25f, .dragPerSecond = 1.4f, .sizeMin = 0.18f, .sizeMax = 0.3f, .lifeMin = 3.0f, .lifeMax = 4.5f, .growth = 1.0f, .palette = kConfettiColors},
        // a burst of stars (a balloon, a runner's poof)
        {.name = "pickupBurst", .look = ParticleLook::Star, .additive = true, .burst = 28, .speedMin = 4.0f, .speedMax = 9.0f, .spreadDegrees = 180.0f, .gravityScale = 0.0f, .dragPerSecond = 2.5f, .sizeMin = 0.35f, .sizeMax = 0.7f, .lifeMin = 0.4f, .lifeMax = 0.7f, .growth = 0.2f, .useSystemColor = true},
        // a glow rising about a pickup
        {.name = "pickupGlow", .look = ParticleLook::Dot, .additive = true, .burst = 0, .speedMin = 0.4f, .speedMax = 1.2f, .spreadDegrees = 60.0f, .gravityScale = -0.05f, .dragPerSecond = 0.5f, .sizeMin = 0.3f, .sizeMax = 0.6f, .lifeMin = 0.8f, .lifeMax = 1.4f, .growth = 0.3f, .useSystemColor = true, .rateScale = 0.6f},
        // streaks flying every way (a runner sped up)
        {.name = "sparks", .look = ParticleLook::Spark, .additive = true, .burst = 20, .speedMin = 6.0f, .speedMax = 14.0f, .spreadDegrees = 180.0f, .gravityScale = 0.3f, .dragPerSecond = 3.0f, .sizeMin = 0.12f, .sizeMax = 0.2f, .lifeMin = 0.15f, .lifeMax = 0.35f, .growth = 0.3f, .useSystemColor = true},
        // shorter, quicker streaks
        {.name = "electricParticles", .look = ParticleLook::Spark, .additive = true, .burst = 10, .speedMin = 4.0f, .speedMax = 9.0f, .spreadDegrees = 180.0f, .gravityScale = 0.0f, .dragPerSecond = 4.0f, .sizeMin = 0.1f, .sizeMax = 0.18f, .lifeMin = 0.12f, .lifeMax = 0.25f, .growth = 0.5f, .useSystemColor = true},
        // the stars of a bump
        {.name = "hit", .look = ParticleLook::Star, .burst = 14, .speedMin = 4.0f, .speedMax = 8.0f, .spreadDegrees = 180.0f, .gravityScale = 0.2f, .dragPerSecond = 2.0f, .sizeMin = 0.35f, .sizeMax = 0.6f, .lifeMin = 0.35f, .lifeMax = 0.6f, .growth = 0.3f, .useSystemColor = true},
        // a puff that swells as it fades
        {.name = "poof", .look = ParticleLook::Dot, .burst = 24, .speedMin = 2.0f, .speedMax = 5.0f, .spreadDegrees = 180.0f, .gravityScale = -0.05f, .dragPerSecond = 2.5f, .sizeMin = 0.7f, .sizeMax = 1.3f, .lifeMin = 0.5f, .lifeMax = 0.9f, .growth = 2.2f, .useSystemColor = true},
        // the same puff
        {.name = "magicPoof", .look = ParticleLook::Dot, .burst = 24, .speedMin = 2.0f, .speedMax = 5.0f, .spreadDegrees = 180.0f, .gravityScale = -0.05f, .dragPerSecond = 2.5f, .sizeMin = 0.7f, .sizeMax = 1.3f, .lifeMin = 0.5f, .lifeMax = 0.9f, .growth = 2.2f, .useSystemColor = true},
    };
    // Passes the array itself, so a new row needs no count changed here.
    platform::render::RegisterEffectStyles(table);
}

}  // namespace content
