#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace platform {

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

std::unique_ptr<detail::Shape> BoxCollider::CreateShape(Vector3 s) const {
    btVector3 half(std::fabs(size_.x * s.x), std::fabs(size_.y * s.y), std::fabs(size_.z * s.z));
    half *= 0.5f;
    half.setMax(btVector3(1e-4f, 1e-4f, 1e-4f));
    auto shape = std::make_unique<detail::Shape>();
    // Bullet keeps the box's outer size exact and thins its rounding margin for thin boxes.
    shape->shape = std::make_unique<btBoxShape>(half);
    return shape;
}

}  // namespace platform
