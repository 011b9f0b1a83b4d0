#pragma once
// A sphere around `center`; the radius scales with the largest axis of the world scale.
#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, Vector3 center = {}) : radius_(radius), center_(center) {}

    float radius() const { return radius_; }
    void SetRadius(float radius);
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);

private:
    std::unique_ptr<detail::Shape> CreateShape(Vector3 lossyScale) const override;
    Vector3 LocalCenter() const override { return center_; }

    float radius_;
    Vector3 center_;
};

}  // namespace platform
