#pragma once
// A box of `size` around `center`, both in the object's local axes and scaled by its world scale.
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vector3 size = {1, 1, 1}, Vector3 center = {}) : size_(size), center_(center) {}

    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);

private:
    std::unique_ptr<detail::Shape> CreateShape(Vector3 lossyScale) const override;
    Vector3 LocalCenter() const override { return center_; }

    Vector3 size_;
    Vector3 center_;
};

}  // namespace platform
