#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxTriangleCollision.h"
#include "platform/physics/PhysicsInternal.h"

namespace platform {

using detail::BodyState;
using detail::ColliderState;
using detail::FromBt;
using detail::ObjectTag;
using detail::ToBt;

namespace {

constexpr int allFilter = btBroadphaseProxy::AllFilter;

struct Side {
    BodyState* body;
    bool trigger;
    bool dynamic;
    bool hollow;  // a body with no solid collider: nothing to touch
    uint32_t layers;
};

Side SideOf(const ObjectTag& t) {
    if (t.triggerGroup) return {t.body, true, false, false, t.body->triggerLayerBits};
    if (t.body) return {t.body, false, !t.body->kinematic(), t.body->solids.empty(), t.body->layerBits};
    const ColliderState& c = *t.collider;
    return {c.body, c.isTrigger(), c.dynamic(), false, c.layerBits};
}

// Which pairs Bullet keeps track of: something with a body on at least one side, for two solid
// sides a dynamic body on one of them, and layers that meet. A layer change or a change of the
// collision matrix takes the objects out and puts them back, so their pairs are found again.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* t0 = static_cast<ObjectTag*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* t1 = static_cast<ObjectTag*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!t0 || !t1) return false;
        Side a = SideOf(*t0), b = SideOf(*t1);
        if (a.hollow || b.hollow) return false;
        if (!a.body && !b.body) return false;
        if (a.body && a.body == b.body) return false;
        if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
        return t0->world->LayersMeet(a.layers, b.layers);
    }
};

void ReleaseAlgorithm(btBroadphasePair& pair, btCollisionDispatcher& dispatcher) {
    if (!pair.m_algorithm) return;
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
}

bool IsTrigger(const ObjectTag& t) { return t.triggerGroup || (t.collider && t.collider->isTrigger()); }

// Pairs whose layers do not meet get no contacts; dropping the algorithm drops its old contacts too.
// Trigger pairs are tested for touching only (PhysicsTriggers.cpp) and keep no manifold; they are
// tested even while both sides sleep, since code may move a static trigger onto a sleeping body.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    auto* t0 = static_cast<ObjectTag*>(o0->getUserPointer());
    auto* t1 = static_cast<ObjectTag*>(o1->getUserPointer());
    if (t0 && t1 && !t0->world->LayersMeet(SideOf(*t0).layers, SideOf(*t1).layers)) {
        ReleaseAlgorithm(pair, dispatcher);
        return;
    }
    if (t0 && t1 && (IsTrigger(*t0) || IsTrigger(*t1))) {
        ReleaseAlgorithm(pair, dispatcher);
        t0->world->TestTrigger(o0, o1);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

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

bool SameScale(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f;
}

}  // namespace

namespace detail {

namespace {

// A contact on a triangle's front that already has the triangle's normal needs no correction
// (most contacts of something lying on the road): Bullet's correction would work it out at length.
bool HasFaceNormal(const btManifoldPoint& cp, const btCollisionObjectWrapper* triangleSide, btScalar sign) {
    const auto* t = static_cast<const btTriangleShape*>(triangleSide->getCollisionShape());
    btVector3 n = (t->m_vertices1[1] - t->m_vertices1[0]).cross(t->m_vertices1[2] - t->m_vertices1[0]);
    const btScalar length2 = n.length2();
    if (length2 < btScalar(1e-12)) return false;
    n = triangleSide->getWorldTransform().getBasis() * n;
    return sign * n.dot(cp.m_normalWorldOnB) > btScalar(0.99999) * btSqrt(length2);
}

}  // namespace

bool AdjustMeshContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                       const btCollisionObjectWrapper* w1, int partId1, int index1) {
    // The normal points from the second object toward the first.
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        if (!HasFaceNormal(cp, w1, 1)) btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
    } else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        if (!HasFaceNormal(cp, w0, -1)) btAdjustInternalEdgeContacts(cp, w0, w1, partId0, index0);
    }
    return true;
}

btTransform BodyPose(const Transform& t) { return btTransform(ToBt(t.Rotation()), ToBt(t.Position())); }

btTransform ColliderPose(const ColliderState& c) {
    const Transform& t = c.owner.transform();
    Quaternion r = t.Rotation();
    Vector3 p = t.Position() + r * Vector3::Scale(c.LocalCenter(), t.LossyScale());
    return btTransform(ToBt(r), ToBt(p));
}

ColliderState* ColliderAt(const btCollisionObject* object, int childIndex) {
    auto* tag = static_cast<ObjectTag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (!tag->body) return nullptr;
    const auto& parts = PartsOf(*tag);
    if (parts.size() == 1) return parts[0];
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < parts.size()) return parts[static_cast<size_t>(childIndex)];
    return nullptr;
}

BodyState::BodyState(Rigidbody& r) : owner(r) {
    tag.body = this;
    triggerTag.body = this;
    triggerTag.triggerGroup = true;
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &empty, btVector3(0.1f, 0.1f, 0.1f));
    body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&tag);
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

BodyState::~BodyState() = default;

}  // namespace detail

// ---- the world ----

PhysicsWorld::Impl::Impl(Scene& s)
    : scene(s),
      dispatcher(&configuration),
      world(&dispatcher, &broadphase, &solver, &configuration),
      pairFilter(std::make_unique<PairFilter>()) {
    std::fill(std::begin(meets), std::end(meets), ~0u);
    world.setGravity(gravity);
    world.setForceUpdateAllAabbs(false);
    // A body at rest for 0.4 s falls asleep (Bullet's default waits 2 s): wall debris lying on
    // the road stops costing contacts soon after it lands.
    gDeactivationTime = 0.4f;
    // Objects moved by code between steps update their boxes many times a frame; new pairs are
    // looked for once, at the step, instead of at every update.
    broadphase.m_deferedcollide = true;
    world.getPairCache()->setOverlapFilterCallback(pairFilter.get());
    dispatcher.setNearCallback(NearCallback);
    detail::RegisterBoxTriangleCollision(dispatcher);
}

PhysicsWorld::Impl::~Impl() {
    // The scene removes every component before the world goes; this only guards against leaks.
    while (!colliders.empty()) RemoveCollider(*colliders.back());
    while (!bodies.empty()) RemoveBody(*bodies.back());
}

bool PhysicsWorld::Impl::LayersMeet(uint32_t a, uint32_t b) const {
    for (uint32_t bits = a; bits; bits &= bits - 1) {
        int layer = __builtin_ctz(bits);
        if (meets[layer] & b) return true;
    }
    return false;
}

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
    structureDirty = true;
    ResolveBody(c);
}

void PhysicsWorld::Impl::RemoveCollider(ColliderState& c) {
    if (c.world != this) return;
    ForgetPairs(c);
    Detach(c);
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
    if (c.body && (c.inBody || c.inGroup)) BodyChanged(*c.body);
    c.needsBuild = true;
    structureDirty = true;
}

void PhysicsWorld::Impl::LayerChanged(ColliderState& c) {
    uint32_t bits = detail::LayerBit(*c.owner.gameObject());
    if (bits == c.layerBits) return;
    std::erase(byLayer[__builtin_ctz(c.layerBits)], &c);
    byLayer[__builtin_ctz(bits)].push_back(&c);
    c.layerBits = bits;
    ColliderChanged(c, false);
}

void PhysicsWorld::Impl::RefileAll() {
    for (ColliderState* c : colliders) ColliderChanged(*c, false);
    for (BodyState* b : bodies) BodyChanged(*b);
}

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

void PhysicsWorld::Impl::Unwatch(Transform& t) {
    auto* w = static_cast<detail::Watched*>(t.watch());
    if (!w || !w->colliders.empty() || w->body) return;
    if (w->filed) {
        std::erase(moved, w);
        movedScanned = 0;
        movedLayers = 0;
    }
    w->filed = false;
    t.SetWatch(nullptr);
    freeWatches.push_back(w);
}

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
    c.resolvedParent = c.owner.transform().Parent();
    BodyState* next = FindBody(c);
    if (next == c.body) return;
    Detach(c);
    c.body = next;
    if (next) next->attached.push_back(&c);
    if (next && !c.isTrigger()) BodyChanged(*next);
    RemoveObject(c);
    c.needsBuild = true;
    structureDirty = true;
}

void PhysicsWorld::Impl::Detach(ColliderState& c) {
    if (!c.body) return;
    BodyState& b = *c.body;
    std::erase(b.attached, &c);
    if (c.inBody || c.inGroup) BodyChanged(b);
    c.inBody = false;
    c.inGroup = false;
    RemoveObject(c);
    c.body = nullptr;
    c.needsBuild = true;
    structureDirty = true;
}

void PhysicsWorld::Impl::AddBody(BodyState& b) {
    if (b.world) return;
    b.world = this;
    b.tag.world = this;
    b.triggerTag.world = this;
    b.transform = &b.owner.transform();
    bodies.push_back(&b);
    Watch(*b.transform).body = &b;
    BodyChanged(b);
    // Colliders below that now move with this body.
    GameObject* o = b.owner.gameObject();
    for (Collider* c : o->GetComponentsInChildren<Collider>(true))
        if (c->state_->world == this) ResolveBody(*c->state_);
}

void PhysicsWorld::Impl::RemoveBody(BodyState& b) {
    if (b.world != this) return;
    TakeBodyOut(b);
    ReleaseShape(b);
    ReleaseTriggerGroup(b);
    std::vector<ColliderState*> riders;
    riders.swap(b.attached);
    for (ColliderState* c : riders) {
        RemoveObject(*c);
        c->inGroup = false;
        c->body = nullptr;
        c->needsBuild = true;
    }
    std::erase(bodies, &b);
    if (TransformWatch* w = b.transform->watch()) static_cast<detail::Watched*>(w)->body = nullptr;
    Unwatch(*b.transform);
    b.world = nullptr;
    b.hasMoveTarget = false;
    structureDirty = true;
    // They move with an outer body now, or stand still.
    for (ColliderState* c : riders) ResolveBody(*c);
}

void PhysicsWorld::Impl::TakeBodyOut(BodyState& b) {
    if (!b.inBulletWorld) return;
    world.removeRigidBody(b.body.get());
    b.inBulletWorld = false;
}

void PhysicsWorld::Impl::BodyChanged(BodyState& b) {
    TakeBodyOut(b);
    ReleaseShape(b);
    ReleaseTriggerGroup(b);
    b.needsRebuild = true;
    structureDirty = true;
}

// Until it is rebuilt, the body holds no collider's shape: a collider may go away meanwhile.
void PhysicsWorld::Impl::ReleaseShape(BodyState& b) {
    for (ColliderState* c : b.solids) c->inBody = false;
    b.solids.clear();
    b.body->setCollisionShape(&b.empty);
    b.compound.reset();
    b.shift = btTransform::getIdentity();
}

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

void PhysicsWorld::Impl::PlaceTriggerGroup(BodyState& b, bool boundsNow) {
    btCollisionObject& o = *b.triggerObject;
    const btTransform pose = detail::BodyPose(*b.transform);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    for (ColliderState* c : b.triggers) c->placedAtStep = steps;
    if (boundsNow) world.updateSingleAabb(&o);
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
        structureDirty = true;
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
        for (BodyState* b : bodies) {
            if (!b->hasMoveTarget || !b->inBulletWorld || !b->kinematic()) continue;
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
    for (BodyState* b : bodies) {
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
}

void PhysicsWorld::Impl::Step() {
    Sync(true);
    for (BodyState* b : bodies)
        if (b->inBulletWorld) b->velocityBeforeStep = b->body->getLinearVelocity();
    triggerTouches.clear();
    world.stepSimulation(Time::fixedDeltaTime, 0, Time::fixedDeltaTime);
    ++steps;
    WriteBack();
    CollectPairs();
    Dispatch();
}

// ---- the public face ----

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Simulate(float scaledDeltaTime) {
    if (!(scaledDeltaTime > 0.0f)) return;
    Impl& w = *impl_;
    constexpr double step = Time::fixedDeltaTime;
    w.accumulator += scaledDeltaTime;
    int taken = 0;
    // The tolerance keeps frames of exactly one fixed step from drifting into skipped steps.
    while (w.accumulator + 1e-6 >= step) {
        if (taken == maxStepsPerFrame) {
            w.accumulator = 0.0;
            break;
        }
        w.accumulator = std::max(0.0, w.accumulator - step);
        w.Step();
        ++taken;
    }
}

int64_t PhysicsWorld::stepCount() const { return impl_->steps; }

Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->gravity); }

void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->gravity = ToBt(g);
    impl_->world.setGravity(impl_->gravity);
    for (BodyState* b : impl_->bodies) {
        impl_->ApplyBodySettings(*b);
        b->body->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= layerCount || b < 0 || b >= layerCount) return;
    uint32_t* m = impl_->meets;
    const bool ignored = (m[a] & (1u << b)) == 0;
    if (ignore == ignored) return;
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    impl_->matrixChanged = true;
    impl_->structureDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= layerCount || b < 0 || b >= layerCount) return false;
    return (impl_->meets[a] & (1u << b)) == 0;
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(false); }

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Impl& w = *impl_;
    Stats s;
    s.colliders = static_cast<int>(w.colliders.size());
    for (const BodyState* b : w.bodies) {
        if (!b->inBulletWorld) continue;
        ++s.bodies;
        if (b->body->isActive()) ++s.awakeBodies;
    }
    s.pairs = w.world.getPairCache()->getNumOverlappingPairs();
    s.manifolds = w.dispatcher.getNumManifolds();
    return s;
}

}  // namespace platform
