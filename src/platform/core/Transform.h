#pragma once
// Position, rotation and scale of a scene object within its parent. World values are cached
// and recomputed lazily; setting a world value recomputes the local one through the parent.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace platform {

class GameObject;

enum class Space { World, Self };

// A system that mirrors poses (the physics world) keeps one of these for each transform it
// follows. A change of the transform or of an ancestor files it on the system's list, once
// until the system has read the list and cleared `filed`.
struct TransformWatch {
    std::vector<TransformWatch*>* moved = nullptr;
    bool filed = false;
    // Set by the watcher when it follows what rides on this transform through its move (a body
    // carries its colliders)...
    bool carriesBelow = false;
    // ...and when what it follows here changes only with a move within what carries it: a change
    // of pose coming down from a carrier above then leaves it unfiled. Scale and parent changes
    // file it all the same.
    bool riding = false;
};

// Aligned to a cache line, so that the fields the walks read (below) share one.
class alignas(64) Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }

    Vector3 LocalPosition() const { return localPosition_; }
    Quaternion LocalRotation() const { return localRotation_; }
    Vector3 LocalScale() const { return localScale_; }
    Vector3 LocalEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return Rotation().eulerAngles(); }
    Vector3 LossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 Forward() const { return Rotation() * Vector3::forward(); }
    Vector3 Up() const { return Rotation() * Vector3::up(); }
    Vector3 Right() const { return Rotation() * Vector3::right(); }

    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Translate(Vector3 delta, Space relativeTo = Space::Self);

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
    const glm::mat4& LocalToWorldMatrix() const;

    Transform* Parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& Children() const { return children_; }
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;

    // Rises whenever the world pose may have changed (this transform or an ancestor moved): the
    // sum of the changes along the chain of parents, so a move costs its descendants nothing.
    uint32_t version() const {
        uint32_t v = 0;
        for (const Transform* t = this; t; t = t->parent_) v += t->changes_;
        return v;
    }
    // Rises whenever the world scale may have changed: a scale set here or above, or a new parent.
    uint32_t scaleVersion() const {
        uint32_t v = 0;
        for (const Transform* t = this; t; t = t->parent_) v += t->scaleChanges_;
        return v;
    }
    // At most one watch; the watcher removes it before it goes.
    void SetWatch(TransformWatch* watch);
    TransformWatch* watch() const { return watch_; }

private:
    // A change of this transform's pose (`poseOnly`), or of its scale or parent.
    void MarkDirty(bool poseOnly = true);
    // `carried`: a pose change came down through a watch that carries what rides below it.
    void Invalidate(bool poseOnly, bool carried);
    void CountWatches(int delta);
    void UpdateWorld() const;

    // What a move's walk down the tree and a version's walk up it read, side by side at the
    // front: a walk touches one cache line of each transform it passes.
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    uint32_t changes_ = 1;  // this transform's own; see version()
    uint32_t scaleChanges_ = 1;  // likewise, of its scale
    mutable bool dirty_ = true;
    int watchedBelow_ = 0;  // watches on this transform and its descendants
    TransformWatch* watch_ = nullptr;
    std::vector<Transform*> children_;

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 lossyScale_{1, 1, 1};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable bool inverseStale_ = true;  // worldToLocal_ is not yet the inverse of localToWorld_
    mutable glm::mat4 worldToLocal_{1.0f};
};

}  // namespace platform
