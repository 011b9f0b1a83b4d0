/*
 * Passes a collider's changes on to the physics world and answers questions from the state shared
 * with it. That state's world pointer is set only while the collider is in a world, so a trigger
 * or shape change made outside one is just remembered.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"

namespace platform {

namespace {
// Creation order across the process; only the relative order matters.
uint64_t nextCreationIndex = 1;
}  // namespace

Collider::Collider() : state_(std::make_unique<detail::ColliderState>(*this)), creationIndex_(nextCreationIndex++) {}

Collider::~Collider() {
    // The world holds plain pointers to this state, so it must let go before the state is freed.
    if (state_->world) state_->world->RemoveCollider(*state_);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // A pair that changes kind starts afresh: a collider that stops being a trigger while
    // overlapping reports the collision.
    if (state_->world) state_->world->ColliderChanged(*state_, true);
}

Rigidbody* Collider::attachedRigidbody() const { return state_->body ? &state_->body->owner : nullptr; }

bool Collider::IsTouchingLayers(int layerMask) const {
    return state_->world && state_->world->Touching(*state_, static_cast<uint32_t>(layerMask));
}

Bounds Collider::bounds() const {
    if (state_->world) state_->world->Sync(false);
    // With no shape built there is nothing to measure: a box of no size at the object's position.
    if (!state_->shape) return {transform().Position(), {}};
    btVector3 lo, hi;
    state_->shape->shape->getAabb(detail::ColliderPose(*state_), lo, hi);
    return {detail::FromBt((lo + hi) * 0.5f), detail::FromBt((hi - lo) * 0.5f)};
}

void Collider::OnEnable() { PhysicsWorld::Of(scene()).impl_->AddCollider(*state_); }

void Collider::OnDisable() {
    if (state_->world) state_->world->RemoveCollider(*state_);
}

void Collider::OnLayerChanged() {
    if (state_->world) state_->world->LayerChanged(*state_);
}

void Collider::ShapeChanged() {
    state_->shapeDirty = true;
    // False keeps the current touches, so a resized collider does not enter them again.
    if (state_->world) state_->world->ColliderChanged(*state_, false);
}

}  // namespace platform
