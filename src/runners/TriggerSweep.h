#pragma once
// Thin triggers crossed within one frame. Physics sees only where a runner is after each
// frame, so a long frame can carry it clean through a trigger a metre deep (the finish line)
// without it ever touching it. A frame's path from `from` to `to` crossed a box when the
// segment runs through the box grown by the runner's half extents while neither end lies
// inside it: an end inside is a touch physics reports itself.
#include "platform/core/Vector3.h"

namespace platform {
class BoxCollider;
}  // namespace platform

namespace runners {

// `halfExtents`: the runner's half size (its capsule's radius across, half its height up).
bool SweptThrough(const platform::BoxCollider& box, platform::Vector3 from, platform::Vector3 to,
                  platform::Vector3 halfExtents);

}  // namespace runners
