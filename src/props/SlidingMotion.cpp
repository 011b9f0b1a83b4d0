/*
 * Puts a transform at a random side, keeping its y and z, and starts an endless tween across.
 */
#include "props/SlidingMotion.h"

#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace props {

void StartSlidingMotion(platform::Transform& moved) {
    using namespace platform;
    float side = Random::Range(0, 1) == 0 ? kSlideSide : -kSlideSide;
    Vector3 p = moved.LocalPosition();
    // Placed at the edge before the tween starts, so a leg spans 7.2 units, at 4.8 to 8 units per
    // second.
    moved.SetLocalPosition({side, p.y, p.z});
    float legTime = Random::Range(0.9f, 1.5f);
    Tween::LocalMoveX(moved, -side, legTime).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace props
