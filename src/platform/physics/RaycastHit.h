#pragma once
// The nearest hit of a ray or sphere cast.
#include "platform/core/Vector3.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;         // world position of the contact on the surface
    Vector3 normal;        // surface normal at the contact
    float distance = 0.0f; // how far the ray or sphere travelled
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace platform
