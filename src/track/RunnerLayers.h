#pragma once
// The physics layers the runners dispatch on (the layer of the other collider's object).
#include <cstdint>

namespace track {

constexpr int LayerWater = 4;
constexpr int LayerSmallTrampoline = 8;
constexpr int LayerRoad = 9;
constexpr int LayerBigTrampoline = 10;
constexpr int LayerObstacle = 11;
constexpr int LayerPowerup = 12;
constexpr int LayerRunner = 13;
constexpr int LayerFinishLine = 14;
constexpr int LayerTrackMarker = 15;
constexpr int LayerBalloon = 17;
constexpr int LayerWall = 18;
constexpr int LayerOut = 20;
constexpr int LayerFinishSensor = 22;

// A query mask of the given layers (layer 15 alone is 32768).
template <class... Layers>
constexpr int MaskOf(Layers... layers) {
    return static_cast<int>(((uint32_t{1} << layers) | ...));
}

}  // namespace track
