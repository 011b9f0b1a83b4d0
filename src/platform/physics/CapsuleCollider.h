#pragma once
// A capsule along a local axis (`direction` 0 = X, 1 = Y, 2 = Z). `height` is the whole length,
// caps included; a height below twice the radius gives a sphere. The height scales with the
// world scale along the axis, the radius with the larger of the other two.
#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1, Vector3 center = {})
        : radius_(radius), height_(height), direction_(direction), center_(center) {}

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);

private:
    std::unique_ptr<detail::Shape> CreateShape(Vector3 lossyScale) const override;
    Vector3 LocalCenter() const override { return center_; }

    float radius_;
    float height_;
    int direction_;
    Vector3 center_;
};

}  // namespace platform
