// Transforms and Bullet: what code moved goes into the world before a step or a query, and
// what the step moved comes back out.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/physics/PhysicsInternal.h"

namespace platform {

using detail::BodyState;
using detail::ColliderState;
using detail::FromBt;
using detail::SameScale;

namespace {

bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
    return std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// Within a millimetre and a thousandth of a degree: a trigger's offset in its body worked out
// again from world poses far from the origin differs by float noise every frame.
bool NearPose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-6f) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    if (qa.dot(qb) < 0) qb = -qb;
    return (qa - qb).length2() < 1e-10f;
}

}  // namespace

void PhysicsWorld::Impl::PlaceTriggerGroup(BodyState& b, bool boundsNow) {
    btCollisionObject& o = *b.triggerObject;
    const btTransform pose = detail::BodyPose(*b.transform);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    for (ColliderState* c : b.triggers) c->placedAtStep = steps;
    if (boundsNow) world.updateSingleAabb(&o);
    b.triggersSyncedVersion = b.transform->version();
}

void PhysicsWorld::Impl::Teleport(BodyState& b, bool boundsNow) {
    const Transform& t = b.owner.transform();
    btTransform pose = detail::BodyPose(t) * b.shift;
    btRigidBody& rb = *b.body;
    rb.setCenterOfMassTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.activate(true);
    if (boundsNow) world.updateSingleAabb(&rb);
    b.syncedVersion = t.version();
}

uint32_t PhysicsWorld::Impl::LayersOf(const detail::Watched& w) {
    uint32_t bits = w.body ? w.body->layerBits | w.body->triggerLayerBits : 0u;
    for (const ColliderState* c : w.colliders) bits |= c->layerBits;
    return bits;
}

void PhysicsWorld::Impl::SyncBody(BodyState& b) {
    if (structureDirty) Build();
    if (b.inBulletWorld && b.owner.transform().version() != b.syncedVersion) Teleport(b);
}

void PhysicsWorld::Impl::Sync(bool forStep, uint32_t layerMask) {
    // Queries come in runs (two casts side by side, a shadow and a marker search): when nothing
    // of the world moved and nothing was added or changed since the last sync, Bullet is current.
    if (!forStep && !structureDirty && moved.empty()) return;
    // A query needs current only what it can find: a cast at the road leaves the runners that
    // moved to the step, which syncs each of them once however many casts came between.
    syncing.clear();
    if (forStep || structureDirty || layerMask == ~0u) {
        syncing.swap(moved);
        movedScanned = 0;
        movedLayers = 0;
    } else {
        for (; movedScanned < moved.size(); ++movedScanned) movedLayers |= LayersOf(*static_cast<detail::Watched*>(moved[movedScanned]));
        if ((movedLayers & layerMask) == 0) return;
        size_t kept = 0;
        movedLayers = 0;
        for (TransformWatch* w : moved) {
            const uint32_t layers = LayersOf(*static_cast<detail::Watched*>(w));
            if (layers & layerMask) {
                syncing.push_back(w);
            } else {
                moved[kept++] = w;
                movedLayers |= layers;
            }
        }
        moved.resize(kept);
        movedScanned = kept;
    }
    // Awake objects get their bounds from Bullet at the start of the step; a query needs them now.
    auto boundsNow = [&](const btCollisionObject& o) { return !forStep || !o.isActive(); };

    // Hierarchy and scale changes become rebuilds.
    for (TransformWatch* w : syncing) {
        for (ColliderState* c : static_cast<detail::Watched*>(w)->colliders) {
            if (c->needsBuild) continue;
            const Transform& t = *c->transform;
            if (t.version() == c->syncedVersion) continue;
            if (t.Parent() != c->resolvedParent) ResolveBody(*c);
            if (c->needsBuild || t.scaleVersion() == c->scaleVersion) continue;
            c->scaleVersion = t.scaleVersion();
            if (!SameScale(t.LossyScale(), c->shapeScale)) {
                c->shapeDirty = true;
                ColliderChanged(*c, false);
            }
        }
    }
    if (structureDirty) Build();

    for (TransformWatch* w : syncing) {
        BodyState* b = static_cast<detail::Watched*>(w)->body;
        if (b && b->inBulletWorld && b->transform->version() != b->syncedVersion) Teleport(*b, !forStep);
        if (b && b->triggersInWorld && b->transform->version() != b->triggersSyncedVersion) PlaceTriggerGroup(*b, !forStep);
    }
    if (forStep) {
        for (BodyState* b : movers) {
            if (!b->inBulletWorld || !b->kinematic()) continue;
            // Only the world pose moves: Bullet takes the difference as the kinematic velocity.
            b->body->setWorldTransform(b->moveTarget * b->shift);
            b->body->activate(true);
        }
    }

    for (TransformWatch* w : syncing) {
        for (ColliderState* c : static_cast<detail::Watched*>(w)->colliders) {
            if (c->needsBuild || !c->shape) continue;
            uint32_t v = c->transform->version();
            if (v == c->syncedVersion) continue;
            c->syncedVersion = v;
            // Moved with its body only: its offset in the body stands.
            if ((c->inBody || c->inGroup) && v - c->body->transform->version() == c->offsetVersion) continue;
            if (c->inBody || c->inGroup) c->offsetVersion = v - c->body->transform->version();
            if (c->inBody) {
                BodyState& b = *c->body;
                btTransform local = detail::BodyPose(*b.transform).inverse() * detail::ColliderPose(*c);
                if (SamePose(local, c->localInBody)) continue;
                c->localInBody = local;
                if (b.compound) {
                    auto index = std::find(b.solids.begin(), b.solids.end(), c) - b.solids.begin();
                    b.compound->updateChildTransform(static_cast<int>(index), local, true);
                    if (b.inBulletWorld && boundsNow(*b.body)) world.updateSingleAabb(b.body.get());
                } else {
                    // The single collider moved within its body: the body moves with it.
                    b.shift = local;
                    if (b.inBulletWorld) Teleport(b, !forStep);
                }
            } else if (c->inGroup) {
                BodyState& b = *c->body;
                if (!b.triggersInWorld) continue;
                btTransform local = detail::BodyPose(*b.transform).inverse() * detail::ColliderPose(*c);
                if (NearPose(local, c->localInBody)) continue;
                c->localInBody = local;
                auto index = std::find(b.triggers.begin(), b.triggers.end(), c) - b.triggers.begin();
                if (static_cast<size_t>(index) == b.triggers.size()) continue;
                b.triggerCompound->updateChildTransform(static_cast<int>(index), local, true);
                c->placedAtStep = steps;
                if (boundsNow(*b.triggerObject)) world.updateSingleAabb(b.triggerObject.get());
            } else if (c->objectInWorld) {
                btTransform pose = detail::ColliderPose(*c);
                c->object->setWorldTransform(pose);
                c->object->setInterpolationWorldTransform(pose);
                c->placedAtStep = steps;
                if (boundsNow(*c->object)) world.updateSingleAabb(c->object.get());
            }
        }
    }
    for (TransformWatch* w : syncing) w->filed = false;
    syncing.clear();
}

void PhysicsWorld::Impl::WriteBack() {
    // Bodies outside Bullet's world matter only with a move target; in the order of `bodies`,
    // as the transforms they write are filed for the next sync in that order.
    writingBack.clear();
    std::merge(bulletBodies.begin(), bulletBodies.end(), movers.begin(), movers.end(), std::back_inserter(writingBack),
               detail::EarlierBody);
    writingBack.erase(std::unique(writingBack.begin(), writingBack.end()), writingBack.end());
    for (BodyState* b : writingBack) {
        if (!b->inBulletWorld) {
            // A kinematic body kept out of Bullet reaches its move target all the same.
            if (b->hasMoveTarget && b->kinematic() && !b->needsRebuild) {
                b->hasMoveTarget = false;
                b->transform->SetPositionAndRotation(FromBt(b->moveTarget.getOrigin()), FromBt(b->moveTarget.getRotation()));
                b->syncedVersion = b->transform->version();
            }
            continue;
        }
        btRigidBody& rb = *b->body;
        bool moved = false;
        if (b->kinematic()) {
            moved = b->hasMoveTarget;
            b->hasMoveTarget = false;
        } else {
            moved = rb.isActive();
        }
        if (!moved) continue;
        btTransform pose = b->ObjectPose();
        Transform& t = *b->transform;
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b->syncedVersion = t.version();
        // Colliders riding in the compound moved with it; their offsets stand.
        for (ColliderState* c : b->solids) c->syncedVersion = c->transform->version();
    }
    std::erase_if(movers, [](const BodyState* b) { return !b->hasMoveTarget; });
}

}  // namespace platform
