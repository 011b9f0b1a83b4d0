#pragma once
// A level designer's tool, never run by the game: "Create Obstacles" fills the track path in
// one go with obstacles, trampolines and pickups by the older, simpler spawn rule; "Clear
// Obstacles" removes them. The placed copies carry the tag "Obstacle".
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace track {

class TrackPath;

class ObstacleScript : public platform::Component {
public:
    platform::Template obstaclePrefab;
    platform::Template powerupPrefab;
    platform::Template trampolinePrefab;
    float obstacleSpacingMin = 60.0f;
    float obstacleSpacingMax = 90.0f;
    float startDistance = 120.0f;

    // "Create Obstacles"
    void CreateObstacles();
    // "Clear Obstacles"
    void ClearObstacles();

private:
    void PlaceItem(float distance);
    platform::GameObject* Place(const platform::Template& item, float distance, float height, float offset);

    platform::Ref<TrackPath> pathway;
    float endDistance = 0.0f;
    float currentDistance = 0.0f;
    int previousSpawnType = 0;  // 0 none yet, 1 obstacle, 2 trampoline, 3 powerup
};

}  // namespace track
