#pragma once
// What the level builder placed in the current level, in placing order: designers review a
// layout through it (--dump-level) and tests check the spawn rule against it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"

namespace game {

struct PlacedItem {
    std::string templateName;  // the template's name, e.g. "wallPrefab"
    float distance = 0.0f;     // D of this placement along the path
    float offset = 0.0f;
    float height = 0.0f;
    platform::Vector3 position;
    platform::Vector3 euler;
};

struct PlacedMarker {
    float distance = 0.0f;
    std::string label;
    int pointIndex = 0;
};

struct LevelLayout {
    float totalDistance = 0.0f;
    uint32_t levelSeed = 0;  // the seed the items were drawn from
    std::vector<PlacedItem> items;
    std::vector<PlacedMarker> markers;

    void Clear() {
        totalDistance = 0.0f;
        levelSeed = 0;
        items.clear();
        markers.clear();
    }
    // One JSON line: {"event":"level","totalDistance":...,"levelSeed":...,"items":[...],"markers":[...]}.
    std::string ToJsonLine() const;
};

}  // namespace game
