#pragma once
// Base of the collision shapes. A collider belongs to the nearest enabled Rigidbody on its
// object or an ancestor and moves with it; without one it is static, and it still follows its
// transform when code moves it. Its layer is its object's layer. A trigger reports overlaps
// (OnTriggerEnter) and pushes nothing.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Bounds.h"

namespace platform {

namespace detail {
struct ColliderState;
struct Shape;
}  // namespace detail
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as it stands now.
    Bounds bounds() const;
    // Whether this collider touched a solid collider on one of the mask's layers at the last
    // physics step (the touch a collision-enter reports, for as long as it lasts).
    bool IsTouchingLayers(int layerMask) const;
    // Order of creation; contact events are dispatched in this order.
    uint64_t creationIndex() const { return creationIndex_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;

protected:
    // Subclasses call this when a size, centre or mesh changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct detail::ColliderState;

    // The shape at the object's world scale (lossy scale), in the collider's own frame
    // (centre offset excluded); null when there is nothing to collide with.
    virtual std::unique_ptr<detail::Shape> CreateShape(Vector3 lossyScale) const = 0;
    // Offset of the shape from the object's origin in local axes, before scaling.
    virtual Vector3 LocalCenter() const { return {}; }
    // Mesh colliders never move with a body.
    virtual bool CanAttachToBody() const { return true; }

    std::unique_ptr<detail::ColliderState> state_;
    uint64_t creationIndex_;
    bool isTrigger_ = false;
};

}  // namespace platform
