// Membership: colliders and bodies joining and leaving the world, the colliders a body takes
// over and lets go of, and the watches on their transforms. Changes here are only marked;
// Bullet's objects are made at the next build.
#include <algorithm>

#include "platform/physics/PhysicsInternal.h"

namespace platform {

using detail::BodyState;
using detail::ColliderState;

// Walks from the collider's own transform up through its parents and returns the first body that
// is active and already joined to this world, so the nearest one wins. A disabled or not yet added
// body is passed over and the search goes on above it. Null means the collider moves with no body.
BodyState* PhysicsWorld::Impl::FindBody(const ColliderState& c) const {
    if (!c.CanAttachToBody()) return nullptr;
    for (const Transform* t = &c.owner.transform(); t; t = t->Parent()) {
        for (auto& comp : t->gameObject()->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->isActiveAndEnabled() && rb->state_->world == this) return rb->state_.get();
        }
    }
    return nullptr;
}

// The world pointer, transform and layer bit are set before anything files the collider.
// `layerBits` must have a bit set, as its lowest one picks the list: bit value 32 goes to
// `byLayer[5]`.
void PhysicsWorld::Impl::AddCollider(ColliderState& c) {
    if (c.world) return;
    c.world = this;
    c.tag.world = this;
    c.transform = &c.owner.transform();
    c.layerBits = detail::LayerBit(*c.owner.gameObject());
    c.needsBuild = true;
    c.syncedVersion = 0;
    colliders.push_back(&c);
    byLayer[__builtin_ctz(c.layerBits)].push_back(&c);
    Watch(*c.transform).colliders.push_back(&c);
    MarkStructureDirty();
    ResolveBody(c);
}

void PhysicsWorld::Impl::RemoveCollider(ColliderState& c) {
    if (c.world != this) return;
    ForgetPairs(c);
    Detach(c);
    // Detach returns early for a collider without a body, so its own object is taken out here.
    RemoveObject(c);
    std::erase(colliders, &c);
    std::erase(byLayer[__builtin_ctz(c.layerBits)], &c);
    if (TransformWatch* w = c.transform->watch()) std::erase(static_cast<detail::Watched*>(w)->colliders, &c);
    Unwatch(*c.transform);
    c.world = nullptr;
    c.needsBuild = true;
}

void PhysicsWorld::Impl::ColliderChanged(ColliderState& c, bool forgetContacts) {
    if (c.world != this) return;
    if (forgetContacts) ForgetPairs(c);
    RemoveObject(c);
    // The body's shape or trigger group still points at this collider's shape, so it is torn down
    // now and not at the next build.
    if (c.body && (c.inBody || c.inGroup)) BodyChanged(*c.body);
    c.needsBuild = true;
    MarkStructureDirty();
}

void PhysicsWorld::Impl::LayerChanged(ColliderState& c) {
    uint32_t bits = detail::LayerBit(*c.owner.gameObject());
    if (bits == c.layerBits) return;
    // The old `layerBits` finds the list to leave, so it is overwritten only after the erase.
    // Going from layer 3 to 5, the bits change from 8 to 32.
    std::erase(byLayer[__builtin_ctz(c.layerBits)], &c);
    byLayer[__builtin_ctz(bits)].push_back(&c);
    c.layerBits = bits;
    ColliderChanged(c, false);
}

void PhysicsWorld::Impl::RefileAll() {
    for (ColliderState* c : colliders) ColliderChanged(*c, false);
    for (BodyState* b : bodies) BodyChanged(*b);
}

// One watch serves a transform's body and all its colliders. `watchPool` owns the watches and
// `freeWatches` lends them out, so their addresses stay valid as the pool grows.
detail::Watched& PhysicsWorld::Impl::Watch(Transform& t) {
    if (TransformWatch* w = t.watch()) return *static_cast<detail::Watched*>(w);
    if (freeWatches.empty()) {
        watchPool.push_back(std::make_unique<detail::Watched>());
        freeWatches.push_back(watchPool.back().get());
    }
    detail::Watched& w = *freeWatches.back();
    freeWatches.pop_back();
    w.moved = &moved;
    t.SetWatch(&w);
    // Filed at once: whatever was set on it before it was watched is read at the next sync.
    w.filed = true;
    moved.push_back(&w);
    return w;
}

// Does nothing while a collider or body still uses the watch, so callers clear their own entry
// first.
void PhysicsWorld::Impl::Unwatch(Transform& t) {
    auto* w = static_cast<detail::Watched*>(t.watch());
    if (!w || !w->colliders.empty() || w->body) return;
    if (w->filed) {
        // Left in `moved`, the watch would be listed twice once Watch hands it out again and files
        // it anew.
        std::erase(moved, w);
        movedScanned = 0;
        movedLayers = 0;
    }
    w->filed = false;
    // Watch does not reset these two flags, so they must be cleared before the watch goes back to
    // the pool.
    w->carriesBelow = false;
    w->riding = false;
    t.SetWatch(nullptr);
    freeWatches.push_back(w);
}

// `previous` holds plain pointers, so a collider leaving the world must be dropped from it.
void PhysicsWorld::Impl::ForgetPairs(const ColliderState& c) {
    std::erase_if(previous, [&](const Pair& p) { return p.a == &c || p.b == &c; });
}

void PhysicsWorld::Impl::RemoveObject(ColliderState& c) {
    if (!c.objectInWorld) return;
    world.removeCollisionObject(c.object.get());
    c.objectInWorld = false;
    std::erase(meshes, &c);
}

void PhysicsWorld::Impl::ResolveBody(ColliderState& c) {
    // Recorded even when the body turns out to be the same, so it always tells the parent of the
    // last lookup.
    c.resolvedParent = c.owner.transform().Parent();
    BodyState* next = FindBody(c);
    if (next == c.body) return;
    Detach(c);
    c.body = next;
    if (next) next->attached.push_back(&c);
    // A trigger does not disturb the body here; BuildCollider decides whether it joins the body's
    // trigger group.
    if (next && !c.isTrigger()) BodyChanged(*next);
    RemoveObject(c);
    c.needsBuild = true;
    MarkStructureDirty();
}

void PhysicsWorld::Impl::Detach(ColliderState& c) {
    if (!c.body) return;
    BodyState& b = *c.body;
    std::erase(b.attached, &c);
    // Tested before the flags are cleared. BodyChanged resets `inBody` through ReleaseShape, but
    // nothing there resets `inGroup`, so that is done below.
    if (c.inBody || c.inGroup) BodyChanged(b);
    c.inBody = false;
    c.inGroup = false;
    RemoveObject(c);
    c.body = nullptr;
    c.needsBuild = true;
    MarkStructureDirty();
}

void PhysicsWorld::Impl::AddBody(BodyState& b) {
    if (b.world) return;
    b.world = this;
    b.tag.world = this;
    b.triggerTag.world = this;
    b.transform = &b.owner.transform();
    b.order = nextBodyOrder++;
    bodies.push_back(&b);
    detail::Watched& watch = Watch(*b.transform);
    watch.body = &b;
    watch.carriesBelow = true;
    BodyChanged(b);
    // Colliders below that now move with this body.
    GameObject* o = b.owner.gameObject();
    // FindBody now sees this body, since its world is set. Colliders under a nearer inner body
    // resolve to that one again and are left alone.
    for (Collider* c : o->GetComponentsInChildren<Collider>(true))
        if (c->state_->world == this) ResolveBody(*c->state_);
}

void PhysicsWorld::Impl::RemoveBody(BodyState& b) {
    if (b.world != this) return;
    TakeBodyOut(b);
    ReleaseShape(b);
    ReleaseTriggerGroup(b);
    std::vector<ColliderState*> riders;
    // The list is emptied first, and the riders look for a new body only after `b.world` is null;
    // otherwise FindBody could return this same body.
    riders.swap(b.attached);
    for (ColliderState* c : riders) {
        RemoveObject(*c);
        c->inGroup = false;
        c->body = nullptr;
        c->needsBuild = true;
    }
    std::erase(bodies, &b);
    if (TransformWatch* w = b.transform->watch()) {
        // Colliders on the same transform may still need the watch, so only the body's part is
        // cleared and Unwatch decides the rest.
        static_cast<detail::Watched*>(w)->body = nullptr;
        w->carriesBelow = false;
    }
    Unwatch(*b.transform);
    b.world = nullptr;
    b.hasMoveTarget = false;
    std::erase(movers, &b);
    MarkStructureDirty();
    // They move with an outer body now, or stand still.
    for (ColliderState* c : riders) ResolveBody(*c);
}

void PhysicsWorld::Impl::TakeBodyOut(BodyState& b) {
    if (!b.inBulletWorld) return;
    world.removeRigidBody(b.body.get());
    b.inBulletWorld = false;
    std::erase(bulletBodies, &b);
}

void PhysicsWorld::Impl::MarkStructureDirty() {
    // Only the first mark clears the flags; further marks before the next build skip the loop.
    // RefreshRiding works them out again.
    if (!structureDirty)
        for (const auto& w : watchPool) w->riding = false;
    structureDirty = true;
}

void PhysicsWorld::Impl::RefreshRiding() {
    // A collider rides when its Bullet part moves with a body of another transform: a move of
    // that body's transform (or above) moves it, and leaves its offset in the body as it was.
    auto rides = [](const ColliderState& c) {
        if (c.needsBuild || !c.body || c.body->transform == c.transform) return false;
        return (c.inBody && c.body->inBulletWorld) || (c.inGroup && c.body->triggersInWorld);
    };
    // Two passes, because colliders can share a transform: all start true, then each can only turn
    // the flag off. With one riding and one not, the result is false.
    for (ColliderState* c : colliders)
        if (TransformWatch* w = c->transform ? c->transform->watch() : nullptr) w->riding = true;
    for (ColliderState* c : colliders) {
        auto* w = c->transform ? static_cast<detail::Watched*>(c->transform->watch()) : nullptr;
        if (w) w->riding = w->riding && !w->body && rides(*c);
    }
}

void PhysicsWorld::Impl::MoveTargetSet(BodyState& b) {
    if (b.hasMoveTarget) return;
    b.hasMoveTarget = true;
    // Keeps `movers` sorted by EarlierBody, and the check above keeps a body from being entered
    // twice.
    movers.insert(std::upper_bound(movers.begin(), movers.end(), &b, detail::EarlierBody), &b);
}

// Tears the body down at once but rebuilds it later, so several collider changes between builds
// cost one rebuild.
void PhysicsWorld::Impl::BodyChanged(BodyState& b) {
    TakeBodyOut(b);
    ReleaseShape(b);
    ReleaseTriggerGroup(b);
    b.needsRebuild = true;
    MarkStructureDirty();
}

// Until it is rebuilt, the body holds no collider's shape: a collider may go away meanwhile.
void PhysicsWorld::Impl::ReleaseShape(BodyState& b) {
    for (ColliderState* c : b.solids) c->inBody = false;
    b.solids.clear();
    // The body may point at the compound, so it gets the empty shape before the compound is
    // destroyed.
    b.body->setCollisionShape(&b.empty);
    b.compound.reset();
    // RebuildBody sets the shift only for a single solid; an old one would misplace a compound.
    b.shift = btTransform::getIdentity();
}

}  // namespace platform
