#include "scene/CollisionLayers.h"

#include <initializer_list>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "track/RunnerLayers.h"
#include "scene/PropTemplates.h"

namespace scene {

using platform::Physics;

namespace {

constexpr int kLayers = platform::PhysicsWorld::layerCount;

// `layer` meets the listed layers and no other.
void MeetOnly(int layer, std::initializer_list<int> partners) {
    for (int other = 0; other < kLayers; ++other) {
        bool meets = false;
        for (int p : partners) meets = meets || p == other;
        Physics::IgnoreLayerCollision(layer, other, !meets);
    }
}

}  // namespace

void ConfigureCollisionLayers() {
    // Detectors report obstacles, walls, pickups and small trampolines ahead of their runner.
    MeetOnly(LayerDetector, {track::LayerObstacle, track::LayerWall, track::LayerPowerup, track::LayerSmallTrampoline});
    // Wall boxes fly apart, bounce off each other and land on the road; a runner passes through.
    MeetOnly(LayerWallBox, {track::LayerRoad, LayerWallBox});
    // Markers are only searched for.
    MeetOnly(track::LayerTrackMarker, {});
}

}  // namespace scene
