// Building Bullet's side of what membership marked: collider shapes and objects, bodies with
// their single shape or compound, the shared object of a hollow body's triggers, and a body's
// mass, damping, constraints and continuous detection.
#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/physics/PhysicsInternal.h"

namespace platform {

using detail::BodyState;
using detail::ColliderState;
using detail::SameScale;

namespace {

constexpr int allFilter = btBroadphaseProxy::AllFilter;

}  // namespace

void PhysicsWorld::Impl::Build() {
    // However many cells of the matrix changed since, the world is re-filed once.
    if (matrixChanged) {
        matrixChanged = false;
        RefileAll();
    }
    // A body that turned hollow or solid hands its triggers over (between their own objects and
    // its trigger object), which builds them once more.
    for (int pass = 0; pass < 3; ++pass) {
        for (ColliderState* c : colliders)
            if (c->needsBuild) BuildCollider(*c);
        for (BodyState* b : bodies)
            if (b->needsRebuild) RebuildBody(*b);
        if (std::none_of(colliders.begin(), colliders.end(), [](const ColliderState* c) { return c->needsBuild; })) break;
    }
    structureDirty = false;
    RefreshRiding();
}

void PhysicsWorld::Impl::BuildCollider(ColliderState& c) {
    c.needsBuild = false;
    RemoveObject(c);
    Vector3 scale = c.owner.transform().LossyScale();
    c.scaleVersion = c.owner.transform().scaleVersion();
    if (c.shapeDirty || !c.shape || !SameScale(scale, c.shapeScale)) {
        // A body holding the old shape lets go of it first.
        if (c.body && c.inBody) BodyChanged(*c.body);
        c.shape = c.CreateShape(scale);
        c.shapeScale = scale;
        c.shapeDirty = false;
    }
    c.syncedVersion = c.owner.transform().version();
    // The body's compound gains, keeps or loses this collider.
    if (c.body && (c.inBody || !c.isTrigger())) BodyChanged(*c.body);
    if (!c.shape || (c.body && !c.isTrigger())) return;
    // A hollow body's triggers ride in its trigger object.
    c.inGroup = c.body && c.body->onlyTriggers();
    if (c.inGroup) {
        BodyChanged(*c.body);
        return;
    }

    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape->shape.get());
    o.setUserPointer(&c.tag);
    int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c.shape->edges) {
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        gContactAddedCallback = detail::AdjustMeshContact;
    }
    o.setCollisionFlags(flags);
    btTransform pose = detail::ColliderPose(c);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    c.placedAtStep = steps;
    // Static objects sleep (only code moves them, and it updates their bounds); a trigger
    // riding a body stays awake so that it meets sleeping things too.
    o.forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world.addCollisionObject(&o, allFilter, allFilter);
    c.objectInWorld = true;
    if (c.shape->shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) meshes.push_back(&c);
}

bool BodyState::onlyTriggers() const {
    return std::all_of(attached.begin(), attached.end(), [](const ColliderState* c) { return c->isTrigger(); });
}

void PhysicsWorld::Impl::ReleaseTriggerGroup(BodyState& b) {
    if (b.triggersInWorld) world.removeCollisionObject(b.triggerObject.get());
    b.triggersInWorld = false;
    b.triggers.clear();
    if (b.triggerObject) b.triggerObject->setCollisionShape(&b.empty);
    b.triggerCompound.reset();
    b.triggerLayerBits = 0;
}

void PhysicsWorld::Impl::BuildTriggerGroup(BodyState& b) {
    ReleaseTriggerGroup(b);
    for (ColliderState* c : b.attached)
        if (c->inGroup && c->shape && !c->needsBuild) b.triggers.push_back(c);
    if (b.triggers.empty()) return;
    std::sort(b.triggers.begin(), b.triggers.end(),
              [](const ColliderState* x, const ColliderState* y) { return x->owner.creationIndex() < y->owner.creationIndex(); });
    const btTransform pose = detail::BodyPose(*b.transform);
    const btTransform inverse = pose.inverse();
    b.triggerCompound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.triggers.size()));
    for (ColliderState* c : b.triggers) {
        c->localInBody = inverse * detail::ColliderPose(*c);
        c->syncedVersion = c->transform->version();
        c->offsetVersion = c->syncedVersion - b.transform->version();
        c->placedAtStep = steps;
        b.triggerCompound->addChildShape(c->localInBody, c->shape->shape.get());
        b.triggerLayerBits |= c->layerBits;
    }
    if (!b.triggerObject) b.triggerObject = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *b.triggerObject;
    o.setCollisionShape(b.triggerCompound.get());
    o.setUserPointer(&b.triggerTag);
    o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    o.forceActivationState(DISABLE_DEACTIVATION);  // it meets sleeping things too
    world.addCollisionObject(&o, allFilter, allFilter);
    b.triggersInWorld = true;
    b.triggersSyncedVersion = b.transform->version();
}

void PhysicsWorld::Impl::RebuildBody(BodyState& b) {
    b.needsRebuild = false;
    TakeBodyOut(b);
    ReleaseShape(b);
    const bool hollow = b.onlyTriggers();
    for (ColliderState* c : b.attached) {
        if (!c->isTrigger() || !c->shape || c->inGroup == hollow || c->needsBuild) continue;
        RemoveObject(*c);
        c->inGroup = false;
        c->needsBuild = true;
        MarkStructureDirty();
    }
    if (hollow) BuildTriggerGroup(b);
    for (ColliderState* c : b.attached)
        if (!c->isTrigger() && c->shape && !c->needsBuild) b.solids.push_back(c);
    b.layerBits = 0;
    for (const ColliderState* c : b.solids) b.layerBits |= c->layerBits;
    std::sort(b.solids.begin(), b.solids.end(),
              [](const ColliderState* x, const ColliderState* y) { return x->owner.creationIndex() < y->owner.creationIndex(); });

    const Transform& t = b.owner.transform();
    btTransform objectPose = detail::BodyPose(t);
    btTransform inverse = objectPose.inverse();
    btRigidBody& rb = *b.body;
    for (ColliderState* c : b.solids) {
        c->localInBody = inverse * detail::ColliderPose(*c);
        c->syncedVersion = c->owner.transform().version();
        c->offsetVersion = c->syncedVersion - t.version();
        c->inBody = true;
    }
    if (b.solids.empty()) {
        rb.setCollisionShape(&b.empty);
    } else if (b.solids.size() == 1) {
        b.shift = b.solids[0]->localInBody;
        rb.setCollisionShape(b.solids[0]->shape->shape.get());
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        for (ColliderState* c : b.solids) b.compound->addChildShape(c->localInBody, c->shape->shape.get());
        rb.setCollisionShape(b.compound.get());
    }
    btTransform pose = objectPose * b.shift;
    ApplyBodySettings(b);
    rb.setCenterOfMassTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    b.syncedVersion = t.version();
    // A kinematic body with nothing solid (triggers riding it have objects of their own) gives
    // Bullet nothing to move or test: it stays out and costs the broadphase nothing.
    if (b.solids.empty() && b.kinematic()) return;
    world.addRigidBody(&rb, allFilter, allFilter);
    b.inBulletWorld = true;
    bulletBodies.insert(std::upper_bound(bulletBodies.begin(), bulletBodies.end(), &b, detail::EarlierBody), &b);
    // A body whose shape or layers changed looks at what it touches again, even one at rest.
    rb.activate(true);
}

void PhysicsWorld::Impl::ApplyBodySettings(BodyState& b) {
    btRigidBody& rb = *b.body;
    const Rigidbody& r = b.owner;
    float mass = std::max(r.mass(), 1e-6f);
    if (r.isKinematic()) {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        int flags = (rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        // A kinematic body left where it is falls asleep like any other and costs the step
        // nothing; code that moves it wakes it (Teleport, move targets).
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0.0f);
    } else {
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
        if (!b.solids.empty()) rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
        rb.setMassProps(mass, inertia);
        rb.setCollisionFlags(rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    }
    rb.updateInertiaTensor();

    // A drag of d slows a body by the factor 1 / (1 + d dt) each step; Bullet damps by (1 - c)^dt.
    auto damping = [](float drag) {
        if (drag <= 0.0f) return 0.0f;
        float dt = Time::fixedDeltaTime;
        float perStep = 1.0f / (1.0f + dt * drag);
        return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
    };
    rb.setDamping(damping(r.drag()), damping(r.angularDrag()));

    RigidbodyConstraints k = r.constraints();
    auto free = [&](RigidbodyConstraints f) { return HasFlag(k, f) ? 0.0f : 1.0f; };
    rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
    rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));

    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(r.useGravity() && !r.isKinematic() ? gravity : btVector3(0, 0, 0));

    // Continuous modes sweep the sphere inside the body's shape whenever the body moves more
    // than a tenth of its radius in a step; a sweep stops it where that sphere first touches,
    // so a landing never sinks in deep enough to be thrown sideways by mesh edges.
    float radius = 0.0f;
    if (!b.solids.empty()) {
        btVector3 lo, hi;
        rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        radius = std::max(0.0f, std::min(half.x(), std::min(half.y(), half.z())));
    }
    bool continuous = r.collisionDetectionMode() != CollisionDetectionMode::Discrete && radius > 0.0f;
    rb.setCcdMotionThreshold(continuous ? radius * 0.1f : 0.0f);
    rb.setCcdSweptSphereRadius(continuous ? radius * 0.95f : 0.0f);
}

}  // namespace platform
