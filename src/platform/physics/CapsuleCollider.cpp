/*
 * Turns a capsule's radius, height, axis and centre into a Bullet capsule at the object's world
 * scale, while each setter stores its value and calls ShapeChanged so that the old shape is marked
 * dirty.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace platform {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

std::unique_ptr<detail::Shape> CapsuleCollider::CreateShape(Vector3 s) const {
    // SetDirection stores any number, so the axis is limited here before it indexes the scale: 5
    // builds a Z capsule.
    int axis = std::clamp(direction_, 0, 2);
    float along = std::fabs(s[axis]);
    float across = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
    // On Y with radius 0.5, height 2 and scale (2, 3, 1), r is 1 and straight is 6 - 2 = 4.
    float r = std::max(std::fabs(radius_) * across, 1e-4f);
    // Bullet's height is the straight part between the two caps.
    float straight = std::max(0.0f, std::fabs(height_) * along - 2.0f * r);
    auto shape = std::make_unique<detail::Shape>();
    if (axis == 0)
        shape->shape = std::make_unique<btCapsuleShapeX>(r, straight);
    else if (axis == 1)
        shape->shape = std::make_unique<btCapsuleShape>(r, straight);
    else
        shape->shape = std::make_unique<btCapsuleShapeZ>(r, straight);
    return shape;
}

}  // namespace platform
