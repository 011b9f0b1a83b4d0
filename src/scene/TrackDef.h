#pragma once
// What a track file (data/tracks/*.json) describes, checked: every number is finite and within
// the limits below, so a built track is always one the game and Bullet can carry. The defaults
// are a file's missing fields.
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/path/EndOfPathMode.h"
#include "platform/path/VertexPath.h"
#include "track/Track.h"

namespace scene {

// Far beyond any real track (they span about 2 km and run 1.8-2.2 km), near enough that a
// mistyped number is caught before it costs memory or breaks the physics.
namespace TrackLimits {
inline constexpr double worldExtent = 10000.0;   // m: |x| and |z| of any point, |d|, |e|, |o|
inline constexpr double heightExtent = 1000.0;   // m: |y| and |h|
inline constexpr double maxPathLength = 20000.0; // m: the road and every scenery path
inline constexpr size_t maxAnchors = 1000;
inline constexpr size_t maxStartPositions = 64;
inline constexpr size_t maxPlacements = 1000;     // each list of scenery, rocks, trampolines
inline constexpr size_t maxDesignerItems = 5000;
inline constexpr size_t maxFollowerGroups = 16;
inline constexpr int maxSpectatorsPerCrowd = 400;
}  // namespace TrackLimits

// Where a thing stands: along the path ("d" from its start, "e" from its end, extended straight
// beyond either end), "o" across it (positive to the right) at height "h"; or a world "pos".
struct SpotDef {
    bool world = false;
    bool fromEnd = false;
    float along = 0.0f;   // m
    float offset = 0.0f;  // m
    float height = 0.0f;  // m
    platform::Vector3 position;
    float yaw = 0.0f;  // degrees, added to the path's heading, or a world yaw with "pos"
    platform::Vector3 scale{1, 1, 1};
    platform::Vector3 size{1, 1, 1};  // m
    std::string model;
    platform::Color tint = platform::Color::white();
    int variant = 0;
};

// Spectators in rows along the last stretch, facing the road.
struct CrowdDef {
    float from = -70.0f;  // m from the path's end (negative: before it)
    float to = -12.0f;    // m
    float offset = 9.0f;  // m: the first row across the road; the sign picks the side
    int rows = 2;
    float rowGap = 1.8f;   // m
    float spacing = 2.2f;  // m between spectators in a row

    // Spectators in one row (the last one stands at or before `to`).
    int PerRow() const;
};

// A flock of gulls or a pod of dolphins on its own path.
struct FollowerDef {
    platform::VertexPath path;
    int count = 1;
    float speed = 8.0f;  // m/s
    platform::EndOfPathMode end = platform::EndOfPathMode::Loop;
};

struct TrackDef {
    std::string file;
    track::TrackTheme theme;
    std::vector<platform::Color> balloonColors;
    platform::VertexPath path;
    float halfWidth = 4.8f;      // m
    float thickness = 1.0f;      // m
    float textureTiling = 1.0f;  // texture repeats per 10 m
    int ignoreLastPoints = 0;
    float waterMargin = 250.0f;  // m beyond the path's bounds
    float waterDepth = 30.0f;    // m
    std::vector<SpotDef> starts, finishes, balloons, confetti, bigTrampolines, outObstacles, scenery;
    SpotDef podium;
    std::vector<CrowdDef> crowds;
    std::vector<FollowerDef> dolphins, gulls;
    std::vector<track::DesignerItem> designerItems;
};

}  // namespace scene
