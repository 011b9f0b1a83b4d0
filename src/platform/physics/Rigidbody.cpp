/*
 * Turns calls on the scene component into work on the Bullet body held by `state_`. Settings are
 * kept in fields here and pushed to the physics world while the body belongs to one, whereas
 * velocities and forces go straight to Bullet. Pose reads first bring Bullet up to date with a
 * transform that code has moved. Kinematic moves are only recorded as a target, which the next
 * step takes up and WriteBack clears; other moves write the transform.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"

namespace platform {

using detail::FromBt;
using detail::ToBt;

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>(*this)) {}

// The world's lists hold plain pointers to this state, so it must let go before `state_` is freed.
Rigidbody::~Rigidbody() {
    if (state_->world) state_->world->RemoveBody(*state_);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(scene()).impl_->AddBody(*state_); }

void Rigidbody::OnDisable() {
    if (state_->world) state_->world->RemoveBody(*state_);
}

void Rigidbody::ApplySettings() {
    if (state_->world) {
        state_->world->ApplyBodySettings(*state_);
        // A sleeping dynamic body would not show new gravity or damping until something else woke
        // it.
        if (!isKinematic_) state_->body->activate(true);
    }
}

void Rigidbody::SetMass(float mass) {
    // Bullet takes zero mass to mean a static body, so zero or a negative mass becomes a tiny
    // positive one.
    mass_ = std::max(mass, 1e-6f);
    ApplySettings();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    ApplySettings();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    ApplySettings();
}

void Rigidbody::SetUseGravity(bool use) {
    // Setting the same value again must not wake a sleeping body, as ApplySettings would.
    if (use == useGravity_) return;
    useGravity_ = use;
    ApplySettings();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // Bullet takes a body's kind only as it enters the world.
    if (state_->world) state_->world->BodyChanged(*state_);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detectionMode_ = mode;
    ApplySettings();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    ApplySettings();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // All three rotation bits go first, so unfreezing also drops a single frozen axis while
    // position flags stay. From Y position and X rotation (4 | 16 = 20), freezing gives 4 | 112 =
    // 116 and unfreezing gives 4.
    uint32_t bits = static_cast<uint32_t>(constraints_) & ~static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
    if (freeze) bits |= static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
    SetConstraints(static_cast<RigidbodyConstraints>(bits));
}

Vector3 Rigidbody::velocity() const { return FromBt(state_->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vector3 v) {
    state_->body->setLinearVelocity(ToBt(v));
    // A sleeping body is not integrated, so a real velocity must wake it; zero leaves it asleep.
    if (v.sqrMagnitude() > 0.0f) state_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(state_->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vector3 w) {
    state_->body->setAngularVelocity(ToBt(w));
    if (w.sqrMagnitude() > 0.0f) state_->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Bullet wants the offset from the centre of mass in world axes and adds the spin's share:
    // turning at (0, 2, 0), a point at offset (1, 0, 0) gains (0, 0, -2).
    return FromBt(state_->body->getVelocityInLocalPoint(ToBt(worldPoint - worldCenterOfMass())));
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (state_->world) state_->world->SyncBody(*state_);
    if (!state_->inBulletWorld) return transform().Position();
    // `shift` leads from the object's pose to the Bullet body's. With an unrotated target at (10,
    // 0, 0) and a shift of (0, 1, 0) this gives (10, 1, 0), while position() gives (10, 0, 0).
    if (state_->hasMoveTarget) return FromBt((state_->moveTarget * state_->shift).getOrigin());
    return FromBt(state_->body->getCenterOfMassPosition());
}

Vector3 Rigidbody::position() const {
    if (state_->world) state_->world->SyncBody(*state_);
    // A pending target wins, so code reads back the place it just asked for before the step gets
    // there.
    if (state_->hasMoveTarget) return FromBt(state_->moveTarget.getOrigin());
    return state_->inBulletWorld ? FromBt(state_->ObjectPose().getOrigin()) : transform().Position();
}

Quaternion Rigidbody::rotation() const {
    if (state_->world) state_->world->SyncBody(*state_);
    if (state_->hasMoveTarget) return FromBt(state_->moveTarget.getRotation());
    return state_->inBulletWorld ? FromBt(state_->ObjectPose().getRotation()) : transform().Rotation();
}

void Rigidbody::MovePosition(Vector3 p) {
    if (!isKinematic_ || !state_->world) {
        transform().SetPosition(p);
        return;
    }
    // Starting from the current pose keeps the rotation when only the position is set. A target
    // already pending is kept, so MovePosition and MoveRotation before the same step combine.
    if (!state_->hasMoveTarget) state_->moveTarget = detail::BodyPose(transform());
    state_->moveTarget.setOrigin(ToBt(p));
    state_->world->MoveTargetSet(*state_);
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!isKinematic_ || !state_->world) {
        transform().SetRotation(q);
        return;
    }
    if (!state_->hasMoveTarget) state_->moveTarget = detail::BodyPose(transform());
    state_->moveTarget.setRotation(ToBt(q.normalized()));
    state_->world->MoveTargetSet(*state_);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody& rb = *state_->body;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(f); break;
        // Bullet divides by mass, so multiplying first cancels it: 3 m/s² on a mass of 4 is
        // applied as 12 N.
        case ForceMode::Acceleration: rb.applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
        // Setting the velocity directly bypasses the linear factor that Bullet applies to forces
        // and impulses, so it is applied here to keep frozen axes still.
        case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor()); break;
    }
    rb.activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    // The transform is the truth between steps, so its axes are the body's axes.
    AddForce(transform().Rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (isKinematic_) return;
    if (state_->world) state_->world->SyncBody(*state_);
    btRigidBody& rb = *state_->body;
    btVector3 f = ToBt(force);
    // The arm runs from the centre of mass in world axes; a force of (0, 0, 6) at arm (1, 0, 0)
    // also gives a torque of (0, -6, 0).
    btVector3 arm = ToBt(worldPoint - worldCenterOfMass());
    switch (mode) {
        case ForceMode::Force: rb.applyForce(f, arm); break;
        case ForceMode::Acceleration: rb.applyForce(f * mass_, arm); break;
        case ForceMode::Impulse: rb.applyImpulse(f, arm); break;
        case ForceMode::VelocityChange: rb.applyImpulse(f * mass_, arm); break;
    }
    rb.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_) return;
    // The world inertia tensor depends on the body's rotation, so a transform turned by code must
    // reach Bullet first.
    if (state_->world) state_->world->SyncBody(*state_);
    btRigidBody& rb = *state_->body;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: rb.applyTorque(t); break;
        // Inverting the inverse gives the inertia itself, which Bullet's own multiplication then
        // cancels: with an inverse of 0.5 about an axis, 3 rad/s² becomes a torque of 6.
        case ForceMode::Acceleration: rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor()); break;
    }
    rb.activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { AddTorque(transform().Rotation() * torque, mode); }

void Rigidbody::Sleep() {
    if (!isKinematic_) {
        // Velocities are cleared first, or the old motion would resume on waking.
        state_->body->setLinearVelocity(btVector3(0, 0, 0));
        state_->body->setAngularVelocity(btVector3(0, 0, 0));
        state_->body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (!isKinematic_) state_->body->activate(true);
}

// A body Bullet merely considers ready for sleep still counts as awake.
bool Rigidbody::IsSleeping() const { return state_->body->getActivationState() == ISLAND_SLEEPING; }

}  // namespace platform
