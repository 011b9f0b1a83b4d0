#pragma once
// Thin triggers crossed within one frame. Physics sees only where a runner is after each
// frame, so a long frame can carry it clean through a trigger a metre deep (the finish line, a
// trampoline, a powerup, a wall) without it ever touching it. A frame's motion from `from` to
// `to` crossed a trigger when the runner's capsule, swept along it, meets the trigger while
// neither end's pose does: a pose inside is a touch physics reports itself.
#include <optional>

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace platform {
class Collider;
}  // namespace platform

namespace runners {

// The runner's capsule: upright, `radius` across and `halfHeight` from its centre to a tip.
struct SweptBody {
    float radius;
    float halfHeight;
};

// Where along the motion (0 at `from`, 1 at `to`) the capsule, centred on the motion, first
// meets the box or sphere trigger; none when it passes it by or either end touches it.
// Other shapes are left to physics.
std::optional<float> SweptEntry(const platform::Collider& trigger, platform::Vector3 from, platform::Vector3 to,
                                SweptBody body);

// The triggers on the mask's layers one frame's motion crossed, in the order the motion met
// them. Holds its own fixed storage, so a frame's sweep allocates nothing.
class TriggerSweep {
public:
    static constexpr int maxCrossings = 16;

    // Finds the crossings; their count. A motion shorter than the capsule is wide cannot pass
    // through anything unseen, and costs no query.
    int Find(platform::Vector3 from, platform::Vector3 to, SweptBody body, int layerMask);
    // The i-th crossing, empty if its trigger went away since Find.
    platform::Collider* Crossed(int i) const;

private:
    struct Crossing {
        float at;
        platform::Ref<platform::Collider> trigger;
    };
    platform::Collider* candidates_[maxCrossings * 2] = {};
    Crossing crossings_[maxCrossings];
    int count_ = 0;
};

}  // namespace runners
