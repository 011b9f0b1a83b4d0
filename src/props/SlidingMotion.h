#pragma once
// The side-to-side slide shared by moving walls and moving obstacles: from a random side
// (+3.6 or -3.6) across to the other and back for ever, with a leg time drawn once.
namespace platform {
class Transform;
}

namespace props {

constexpr float kSlideSide = 3.6f;

void StartSlidingMotion(platform::Transform& moved);

}  // namespace props
