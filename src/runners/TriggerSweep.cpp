#include "runners/TriggerSweep.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

namespace runners {

bool SweptThrough(const platform::BoxCollider& box, platform::Vector3 from, platform::Vector3 to,
                  platform::Vector3 halfExtents) {
    const platform::Transform& frame = box.gameObject()->transform();
    const platform::Vector3 scale = frame.LossyScale();
    const platform::Vector3 a = frame.InverseTransformPoint(from) - box.center();
    const platform::Vector3 b = frame.InverseTransformPoint(to) - box.center();
    // The box grown by the runner, in the box's own (unscaled) units.
    const float half[3] = {box.size().x * 0.5f + halfExtents.x / std::fabs(scale.x),
                           box.size().y * 0.5f + halfExtents.y / std::fabs(scale.y),
                           box.size().z * 0.5f + halfExtents.z / std::fabs(scale.z)};
    const float pa[3] = {a.x, a.y, a.z};
    const float pb[3] = {b.x, b.y, b.z};
    auto inside = [&half](const float* p) {
        return std::fabs(p[0]) <= half[0] && std::fabs(p[1]) <= half[1] && std::fabs(p[2]) <= half[2];
    };
    if (inside(pa) || inside(pb)) return false;
    // Slabs: the part of the segment (0..1) within each pair of faces.
    float enter = 0.0f, leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = pb[i] - pa[i];
        if (std::fabs(d) < 1e-9f) {
            if (std::fabs(pa[i]) > half[i]) return false;
            continue;
        }
        float t0 = (-half[i] - pa[i]) / d;
        float t1 = (half[i] - pa[i]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace runners
