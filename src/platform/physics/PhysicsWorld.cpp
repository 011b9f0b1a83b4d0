// The world itself: which pairs Bullet keeps and how it meets them, the fixed step, and the
// public face. Membership is in PhysicsWorldBodies.cpp, building Bullet's objects in
// PhysicsWorldBuild.cpp, and moving them with their transforms in PhysicsWorldSync.cpp.
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>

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

namespace {
// Bullet's default pools hold 4,096 contact manifolds and as many collision algorithms (4.4 MB,
// all touched as they are built); a race peaks near 70 of each. Past its pools Bullet takes
// from the heap, so a busier world still works.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}
}  // namespace

PhysicsWorld::Impl::Impl(Scene& s)
    : scene(s),
      configuration(PoolSizes()),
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

void PhysicsWorld::Impl::Step() {
    Sync(true);
    for (BodyState* b : bulletBodies) b->velocityBeforeStep = b->body->getLinearVelocity();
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

PhysicsWorld& PhysicsWorld::Of(Scene& scene) { return scene.System<PhysicsWorld>(); }

void PhysicsWorld::FixedStep() { impl_->Step(); }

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
    impl_->MarkStructureDirty();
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
