#include "runners/TriggerSweep.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using platform::Vector3;

namespace runners {

namespace {

// The box grown by the capsule's extents, met by the segment: the slab entry.
std::optional<float> BoxEntry(const platform::BoxCollider& box, Vector3 from, Vector3 to, SweptBody body) {
    const platform::Transform& frame = box.gameObject()->transform();
    const Vector3 scale = frame.LossyScale();
    const Vector3 a = frame.InverseTransformPoint(from) - box.center();
    const Vector3 b = frame.InverseTransformPoint(to) - box.center();
    // In the box's own (unscaled) units.
    const float half[3] = {box.size().x * 0.5f + body.radius / std::fabs(scale.x),
                           box.size().y * 0.5f + body.halfHeight / std::fabs(scale.y),
                           box.size().z * 0.5f + body.radius / std::fabs(scale.z)};
    const float pa[3] = {a.x, a.y, a.z};
    const float pb[3] = {b.x, b.y, b.z};
    auto inside = [&half](const float* p) {
        return std::fabs(p[0]) <= half[0] && std::fabs(p[1]) <= half[1] && std::fabs(p[2]) <= half[2];
    };
    if (inside(pa) || inside(pb)) return std::nullopt;
    // Slabs: the part of the segment (0..1) within each pair of faces.
    float enter = 0.0f, leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = pb[i] - pa[i];
        if (std::fabs(d) < 1e-9f) {
            if (std::fabs(pa[i]) > half[i]) return std::nullopt;
            continue;
        }
        float t0 = (-half[i] - pa[i]) / d;
        float t1 = (half[i] - pa[i]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    return enter;
}

// Squared distance from `c` to the capsule axis standing at `p` (half length `axis`).
float AxisDistanceSq(Vector3 c, Vector3 p, float axis) {
    const float dy = std::max(0.0f, std::fabs(c.y - p.y) - axis);
    const float dx = c.x - p.x, dz = c.z - p.z;
    return dx * dx + dy * dy + dz * dz;
}

// The sphere met by the capsule swept along the segment: the segment's nearest approach to the
// sphere's centre drawn out by the capsule's axis, within both radii.
std::optional<float> SphereEntry(const platform::SphereCollider& sphere, Vector3 from, Vector3 to, SweptBody body) {
    const platform::Transform& frame = sphere.gameObject()->transform();
    const Vector3 scale = frame.LossyScale();
    const float reach = sphere.radius() * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) +
                        body.radius;
    const float axis = std::max(0.0f, body.halfHeight - body.radius);
    const Vector3 c = frame.TransformPoint(sphere.center());
    if (AxisDistanceSq(c, from, axis) <= reach * reach || AxisDistanceSq(c, to, axis) <= reach * reach)
        return std::nullopt;
    // Closest points of the motion (from + s d) and the upright segment (c - axis up .. c + axis up).
    const Vector3 d = to - from;
    const float dd = Vector3::Dot(d, d);
    if (dd < 1e-12f) return std::nullopt;
    const Vector3 r = from - c;
    float s = 0.0f;
    if (axis <= 0.0f) {
        s = std::clamp(-Vector3::Dot(r, d) / dd, 0.0f, 1.0f);
    } else {
        // The upright segment's direction is up with length 2 axis: parameter u in -axis..axis.
        const float dUp = d.y, rUp = r.y;
        const float denom = dd - dUp * dUp;  // |d|^2 |up|^2 - (d.up)^2
        s = denom > 1e-12f ? std::clamp((dUp * rUp - Vector3::Dot(r, d)) / denom, 0.0f, 1.0f) : 0.0f;
        float u = std::clamp(rUp + s * dUp, -axis, axis);
        s = std::clamp((u * dUp - Vector3::Dot(r, d)) / dd, 0.0f, 1.0f);
    }
    if (AxisDistanceSq(c, from + d * s, axis) > reach * reach) return std::nullopt;
    return s;
}

}  // namespace

std::optional<float> SweptEntry(const platform::Collider& trigger, Vector3 from, Vector3 to, SweptBody body) {
    if (const auto* box = dynamic_cast<const platform::BoxCollider*>(&trigger)) return BoxEntry(*box, from, to, body);
    if (const auto* sphere = dynamic_cast<const platform::SphereCollider*>(&trigger))
        return SphereEntry(*sphere, from, to, body);
    return std::nullopt;
}

int TriggerSweep::Find(Vector3 from, Vector3 to, SweptBody body, int layerMask) {
    for (int i = 0; i < count_; ++i) crossings_[i].trigger = nullptr;
    count_ = 0;
    const float length = Vector3::Distance(from, to);
    if (!(length >= 2.0f * body.radius)) return 0;
    // Everything the swept capsule can reach lies within this sphere round the motion.
    const float reach = length * 0.5f + std::max(body.radius, body.halfHeight);
    const int n = platform::Physics::OverlapSphereNonAlloc((from + to) * 0.5f, reach, candidates_,
                                                           maxCrossings * 2, layerMask);
    for (int i = 0; i < n && count_ < maxCrossings; ++i) {
        platform::Collider* c = candidates_[i];
        if (!c->isTrigger() || !c->enabled()) continue;
        const std::optional<float> at = SweptEntry(*c, from, to, body);
        if (!at) continue;
        // Along the motion; level entries keep the query's (creation) order.
        int j = count_++;
        for (; j > 0 && crossings_[j - 1].at > *at; --j) crossings_[j] = crossings_[j - 1];
        crossings_[j] = {*at, c};
    }
    return count_;
}

platform::Collider* TriggerSweep::Crossed(int i) const {
    return i >= 0 && i < count_ ? crossings_[i].trigger.get() : nullptr;
}

}  // namespace runners
