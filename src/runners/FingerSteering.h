#pragma once
// How the player's runner takes a finger's drag across the screen: on the ground it moves
// across the road, in the air it turns. What it takes is capped per sixtieth of a second, so a
// longer frame takes as much as its sixtieths together. The autopilot drags by the same rule.

namespace runners {

struct FingerSteering {
    static constexpr float groundUnitsPerPixel = 0.018f;  // track units across the road
    static constexpr float maxGroundMove = 0.75f;         // track units a sixtieth of a second
    static constexpr float airDegreesPerPixel = 0.15f;    // degrees of heading
    static constexpr float maxAirTurn = 10.0f;            // degrees a sixtieth of a second
};

}  // namespace runners
