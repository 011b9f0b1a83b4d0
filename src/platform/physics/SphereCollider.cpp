/*
 * Builds Bullet's sphere for this collider from the radius and world scale; a change of radius or
 * centre is stored before ShapeChanged reports it.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace platform {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

std::unique_ptr<detail::Shape> SphereCollider::CreateShape(Vector3 s) const {
    // Bullet's sphere cannot stretch, so scale (-2, 1, 1) with radius 0.5 gives radius 1.
    float scale = std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
    auto shape = std::make_unique<detail::Shape>();
    shape->shape = std::make_unique<btSphereShape>(std::max(std::fabs(radius_) * scale, 1e-4f));
    return shape;
}

}  // namespace platform
