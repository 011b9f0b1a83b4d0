#pragma once
// The end camera's framing: where a camera looking one way stands so that a set of points (the
// podium board's corners, the player's runner) lies whole within a band of the screen, for the
// screen's shape and the camera's field of view. The end screen's title row covers the top of
// the screen and its results the bottom; the band between them is what the camera frames into.
#include <span>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace runners {

struct FramingView {
    float fieldOfView = 60.0f;     // vertical, degrees
    float aspect = 9.0f / 16.0f;   // width / height
    // The band framed into, in shares of the screen's height from its bottom, and the share of
    // the width kept clear at each side.
    float bandBottom = 0.33f, bandTop = 0.76f;
    float sideMargin = 0.04f;
    float nearest = 4.0f;  // metres: no point nearer the camera than this along its view
};

// The camera position, for a camera turned by `rotation`: as close as the points allow, with
// them centred in the band and across the width.
platform::Vector3 FramingPosition(std::span<const platform::Vector3> points, platform::Quaternion rotation,
                                  const FramingView& view);
// Where a point lands on the screen of that camera: x and y in shares from the bottom left, z
// its distance along the view (negative behind the camera).
platform::Vector3 ScreenPoint(platform::Vector3 point, platform::Vector3 camera, platform::Quaternion rotation,
                              const FramingView& view);

}  // namespace runners
