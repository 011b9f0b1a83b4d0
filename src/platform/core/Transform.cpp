/*
 * Setters store local values, bump a change counter and walk down the tree marking cached world
 * values dirty. Readers of a parented transform rebuild those caches on demand, parent first, so a
 * clean transform has clean ancestors and the downward walk may stop early. World setters convert
 * through the parent's world pose before storing. Systems that follow a transform hang a watch on
 * it, and the same walk files that watch on their list.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"

namespace platform {

void Transform::MarkDirty(bool poseOnly) {
    ++changes_;
    Invalidate(poseOnly, false);
}

// A dirty transform's descendants are dirty already (a clean one has clean ancestors), so below a
// child that is dirty only the watches may still need filing.
void Transform::Invalidate(bool poseOnly, bool carried) {
    dirty_ = true;
    // With a carrying watch on a body and a riding one on its child, moving the body files only
    // the body's watch, while moving the child itself files the child's.
    if (watch_ && !watch_->filed && !(carried && watch_->riding)) {
        watch_->filed = true;
        watch_->moved->push_back(watch_);
    }
    // A scale or parent change makes this false all the way down, so riding watches are filed too.
    const bool carriedBelow = poseOnly && (carried || (watch_ && watch_->carriesBelow));
    for (Transform* c : children_)
        if (!c->dirty_ || c->watchedBelow_ > 0) c->Invalidate(poseOnly, carriedBelow);
}

void Transform::SetWatch(TransformWatch* watch) {
    // Replacing one watch with another gives 0 and leaves the counts alone; only adding or
    // removing one changes them.
    CountWatches((watch ? 1 : 0) - (watch_ ? 1 : 0));
    watch_ = watch;
}

void Transform::CountWatches(int delta) {
    if (delta == 0) return;
    // Ancestors count it too, because a move above decides from this number whether to enter a
    // child that is already dirty.
    for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += delta;
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    // translate · rotate · scale, written out: the same numbers as the three products, without
    // multiplying by the zeros and ones of the translation and scale matrices.
    glm::quat lq(localRotation_.w, localRotation_.x, localRotation_.y, localRotation_.z);
    glm::mat3 r = glm::mat3_cast(lq);
    glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                    glm::vec4(r[2] * localScale_.z, 0.0f),
                    glm::vec4(localPosition_.x, localPosition_.y, localPosition_.z, 1.0f));
    if (parent_) {
        // The parent must be current before its matrix is read, and this keeps clean transforms
        // under clean ancestors.
        parent_->UpdateWorld();
        // Both are affine: the parent's bottom row is (0, 0, 0, 1) and so is the local one's.
        const glm::mat4& p = parent_->localToWorld_;
        for (int c = 0; c < 3; ++c) localToWorld_[c] = p[0] * local[c][0] + p[1] * local[c][1] + p[2] * local[c][2];
        // The position column has w = 1, so it takes in the parent's translation p[3]; the three
        // axis columns have w = 0 and leave it out.
        localToWorld_[3] = p[0] * local[3][0] + p[1] * local[3][1] + p[2] * local[3][2] + p[3];
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        worldPosition_ = Vector3{localToWorld_[3][0], localToWorld_[3][1], localToWorld_[3][2]};
        // A product per axis, exact only while the axes line up. A child turned 45 degrees under a
        // parent scaled (2, 1, 1) is sheared in the matrix, which this vector cannot show.
        lossyScale_ = Vector3::Scale(parent_->lossyScale_, localScale_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
        lossyScale_ = localScale_;
    }
    inverseStale_ = true;
    dirty_ = false;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    ++scaleChanges_;
    MarkDirty(false);
}

// A root's world pose is its local one: asking for it builds no matrix (the matrix waits for
// whoever needs it, such as a child or TransformPoint).
Vector3 Transform::Position() const {
    if (!parent_) return localPosition_;
    UpdateWorld();
    return worldPosition_;
}
Quaternion Transform::Rotation() const {
    if (!parent_) return localRotation_;
    UpdateWorld();
    return worldRotation_;
}
Vector3 Transform::LossyScale() const {
    if (!parent_) return localScale_;
    UpdateWorld();
    return lossyScale_;
}
const glm::mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

void Transform::SetPosition(Vector3 p) {
    // Under an unrotated parent at (10, 0, 0) with scale 2, a world target of (14, 0, 0) is stored
    // as (2, 0, 0).
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q).normalized();
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // The parent's pose is the same for both: one change, one walk of what hangs below.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q).normalized();
    MarkDirty();
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 d = worldTarget - Position();
    // A target closer than about 1e-6 gives no usable direction; the rotation stays as it was.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    Vector3 p = Position();
    SetPosition(point + q * (p - point));
    // SetPosition leaves the rotation alone, so Rotation() still returns the one from before the
    // orbit.
    SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // TransformDirection applies rotation but no scale, so a Self step of 1 covers 1 world unit
    // even on an object scaled by 2.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    const glm::mat4& m = LocalToWorldMatrix();
    glm::vec4 r = m * glm::vec4(p.x, p.y, p.z, 1.0f);
    return {r.x, r.y, r.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Must precede the stale check, since a rebuild is what marks the inverse stale.
    UpdateWorld();
    // Kept until the pose changes: still props and parents are asked many times a frame.
    if (inverseStale_) {
        worldToLocal_ = glm::inverse(localToWorld_);
        inverseStale_ = false;
    }
    glm::vec4 r = worldToLocal_ * glm::vec4(p.x, p.y, p.z, 1.0f);
    return {r.x, r.y, r.z};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // The new parent must not hang below this transform, because walks up the chain end only at a
    // null parent.
    if (parent == parent_ || parent == this) return;
    Vector3 wp;
    Quaternion wr;
    Vector3 ws;
    // Read through the old parent, before the links change. Without worldPositionStays the local
    // values are kept and the object may jump in the world.
    if (worldPositionStays) {
        wp = Position();
        wr = Rotation();
        ws = LossyScale();
    }
    // The chain's sum changes; taking in the old parent's part keeps it rising.
    const int watches = watchedBelow_;
    if (parent_) {
        // With 3 changes here and 5 above, version() is 8. Moving under a parent whose sum is 2
        // gives 3 + 5 + 1 + 2 = 11; without the 5 it would fall to 6.
        changes_ += parent_->version();
        scaleChanges_ += parent_->scaleVersion();
        parent_->CountWatches(-watches);
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    ++scaleChanges_;
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->CountWatches(watches);
    }
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = (parent_ ? Quaternion::Inverse(parent_->Rotation()) * wr : wr).normalized();
        if (parent_) {
            Vector3 ps = parent_->LossyScale();
            // World scale 6 under a parent scale of 2 becomes 3. A parent scale of 0 keeps the
            // world value instead of dividing by zero.
            auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
            localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        } else {
            localScale_ = ws;
        }
    }
    MarkDirty(false);
    // Comes last, when links, local values and dirty marks are already in place.
    gameObject_->OnParentChanged();
}

// An empty path returns this transform. The first child with a matching name is taken without
// backtracking: if only the second of two "arm" children has a "hand", "arm/hand" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// A linear search among the siblings; a root reports 0.
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

}  // namespace platform
