#pragma once
// What a component's OnCollisionEnter receives: the other side of a contact that has just begun.
// The handles test empty if a handler destroys what they point to.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

struct ContactPoint {
    Vector3 point;     // world position
    Vector3 normal;    // points from the other collider toward this side
    float separation;  // negative while penetrating
};

struct Collision {
    // The other side's body object if it has a body, else the other collider's object.
    Ref<GameObject> gameObject;
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // the other collider's body, empty for a static collider
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;  // the other side's velocity minus this side's, just before the contact
    Vector3 impulse;           // total impulse the contact applied to this side

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
    Transform* transform() const { return gameObject ? &gameObject->transform() : nullptr; }
};

}  // namespace platform
