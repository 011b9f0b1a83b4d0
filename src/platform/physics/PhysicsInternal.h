#pragma once
// Bullet's side of the physics components. Only the sources of this folder include this file;
// no Bullet type reaches any other header.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshGrid.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline uint32_t LayerBit(const GameObject& o) { return 1u << (static_cast<uint32_t>(o.layer) & 31u); }
inline bool SameScale(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f;
}

// One collider's Bullet shape and the triangle data a mesh shape points into. Members are
// destroyed bottom-up, so the shape goes before the data it reads.
struct Shape {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    // Edges between neighbouring triangles of a mesh, so that a body sliding or landing on
    // the mesh is not kicked sideways by the edge of the triangle next to it.
    std::unique_ptr<btTriangleInfoMap> edges;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<MeshGrid> grid;  // a mesh's triangles by cell, for casts straight down
};

// Bullet's contact-added hook for meshes with edge information; it only corrects contact normals.
bool AdjustMeshContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                       const btCollisionObjectWrapper* w1, int partId1, int index1);

// What a Bullet collision object stands for; its user pointer points here.
struct ObjectTag {
    PhysicsWorld::Impl* world = nullptr;
    BodyState* body = nullptr;          // a body's own object (the compound of its solid colliders)
    ColliderState* collider = nullptr;  // a collider's own object (static, or a trigger riding a body)
    bool triggerGroup = false;          // with `body`: the object of a hollow body's triggers
};

struct ColliderState {
    explicit ColliderState(Collider& c) : owner(c) { tag.collider = this; }

    Collider& owner;
    PhysicsWorld::Impl* world = nullptr;  // set while the collider is in a world
    Transform* transform = nullptr;       // its object's, kept for the per-step loops
    BodyState* body = nullptr;            // the body it moves with; null when static
    const Transform* resolvedParent = nullptr;
    std::unique_ptr<Shape> shape;
    Vector3 shapeScale;
    uint32_t scaleVersion = 0;  // of its transform, when shapeScale was last checked
    bool shapeDirty = true;
    bool needsBuild = true;
    bool inBody = false;  // part of its body's Bullet shape
    bool inGroup = false;  // a trigger of a hollow body: part of the body's trigger object
    // Static colliders and triggers riding a body have their own collision object.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    btTransform localInBody = btTransform::getIdentity();
    // Its transform's version less its body's when localInBody was worked out: the changes
    // between the two, which only a move of the collider within the body alters.
    uint32_t offsetVersion = 0;
    uint32_t syncedVersion = 0;
    uint32_t layerBits = 1;  // its object's layer as a bit, kept current by LayerChanged
    int64_t placedAtStep = -1;  // the step before which its own object was last built or moved
    ObjectTag tag;

    bool isTrigger() const { return owner.isTrigger(); }
    bool dynamic() const;
    std::unique_ptr<Shape> CreateShape(Vector3 lossyScale) const { return owner.CreateShape(lossyScale); }
    Vector3 LocalCenter() const { return owner.LocalCenter(); }
    bool CanAttachToBody() const { return owner.CanAttachToBody(); }
};

struct BodyState {
    explicit BodyState(Rigidbody& r);
    ~BodyState();

    Rigidbody& owner;
    PhysicsWorld::Impl* world = nullptr;  // set while the body is in a world
    Transform* transform = nullptr;
    uint64_t order = 0;  // when it joined the world: its place among the world's bodies
    btEmptyShape empty;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> attached;  // every collider moving with this body
    std::vector<ColliderState*> solids;    // the colliders of its shape (compound children by index)
    // Where the Bullet body sits in the object's frame. A body with one solid collider takes
    // that collider's pose and shape as they are (so its centre of mass is the collider's
    // centre, and continuous detection, which Bullet runs only for convex shapes, works);
    // with several it is the object's own frame and a compound shape.
    btTransform shift = btTransform::getIdentity();
    bool inBulletWorld = false;
    bool needsRebuild = true;
    uint32_t syncedVersion = 0;
    bool hasMoveTarget = false;
    btTransform moveTarget = btTransform::getIdentity();
    btVector3 velocityBeforeStep{0, 0, 0};
    uint32_t layerBits = 0;  // of its solids, set when the body is built
    float sweptRadius = 0.0f;
    ObjectTag tag;
    // A body with nothing solid (a holder of look-ahead triggers) puts its triggers in one Bullet
    // object, the compound of their shapes: one box in the broadphase instead of one per trigger,
    // and no pairs among them.
    std::unique_ptr<btCollisionObject> triggerObject;
    std::unique_ptr<btCompoundShape> triggerCompound;
    std::vector<ColliderState*> triggers;  // the compound's children by index
    bool triggersInWorld = false;
    uint32_t triggerLayerBits = 0;
    uint32_t triggersSyncedVersion = 0;  // of the body's transform, when the object was placed
    ObjectTag triggerTag;

    bool kinematic() const { return owner.isKinematic(); }
    // Nothing solid moves with it: its triggers ride in its trigger object.
    bool onlyTriggers() const;
    btTransform ObjectPose() const { return body->getWorldTransform() * shift.inverse(); }
};

inline bool ColliderState::dynamic() const { return body && !body->kinematic(); }
inline bool EarlierBody(const BodyState* a, const BodyState* b) { return a->order < b->order; }

// The colliders of a body's Bullet object (its solids, or its triggers for the trigger object)
// and the compound they are the children of, by index; no compound for a lone solid.
inline const std::vector<ColliderState*>& PartsOf(const ObjectTag& t) {
    return t.triggerGroup ? t.body->triggers : t.body->solids;
}
inline const btCompoundShape* CompoundOf(const ObjectTag& t) {
    return t.triggerGroup ? t.body->triggerCompound.get() : t.body->compound.get();
}

// The Bullet object a collider is part of while it is in the world: its own, its body's, or its
// body's trigger object.
inline const btCollisionObject* ObjectInWorld(const ColliderState& c) {
    if (c.objectInWorld) return c.object.get();
    if (c.inBody && c.body->inBulletWorld) return c.body->body.get();
    if (c.inGroup && c.body->triggersInWorld) return c.body->triggerObject.get();
    return nullptr;
}

// What the world keeps on one transform: the colliders and the body on its object. The
// transform files it when it moves, so a sync visits what moved and nothing else.
struct Watched : TransformWatch {
    std::vector<ColliderState*> colliders;
    BodyState* body = nullptr;
};

}  // namespace detail

struct PhysicsWorld::Impl {
    explicit Impl(Scene& s);
    ~Impl();

    // Membership, called by the components as they are enabled, disabled or changed.
    void AddCollider(detail::ColliderState& c);
    void RemoveCollider(detail::ColliderState& c);
    // Rebuilds the collider at the next sync; `forgetContacts` lets its current overlaps enter again.
    void ColliderChanged(detail::ColliderState& c, bool forgetContacts);
    void AddBody(detail::BodyState& b);
    void RemoveBody(detail::BodyState& b);
    void BodyChanged(detail::BodyState& b);
    // The body has a move target from now on (Rigidbody::MovePosition, MoveRotation).
    void MoveTargetSet(detail::BodyState& b);
    void ApplyBodySettings(detail::BodyState& b);
    // The collider's object changed layer: its pairs are found again under the new one.
    void LayerChanged(detail::ColliderState& c);
    // Takes every collider and body out, to be built again with the pairs the matrix allows.
    void RefileAll();
    // Brings one body up to its transform (before a force that depends on its pose).
    void SyncBody(detail::BodyState& b);

    // Writes code-made changes into Bullet; `forStep` also applies pending kinematic moves. A
    // query passes its layer mask: what moved on other layers waits for a later sync.
    void Sync(bool forStep, uint32_t layerMask = ~0u);
    // Something must be built again before the next step or query. Until then no watch counts
    // as riding, since what carries what may be changing.
    void MarkStructureDirty();
    void Step();

    bool LayersMeet(uint32_t layersA, uint32_t layersB) const;
    // Called by the near callback for a pair with a trigger on either side, instead of Bullet's
    // contact generation: notes each collider pair of the two objects that touches.
    void TestTrigger(const btCollisionObject* o0, const btCollisionObject* o1);

    struct Pair {
        uint64_t keyA, keyB;  // creation indices, keyA < keyB
        detail::ColliderState* a;
        detail::ColliderState* b;
        bool trigger;
        bool operator<(const Pair& o) const { return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB; }
        bool operator==(const Pair& o) const { return keyA == o.keyA && keyB == o.keyB; }
    };
    struct Contact {
        uint64_t keyA, keyB;
        uint32_t order;
        Vector3 point;
        Vector3 normal;  // toward a
        float separation;
        float impulse;
    };
    struct Event {
        Ref<Collider> a, b;
        bool trigger;
        uint32_t firstContact, contactCount;
        Vector3 velocityA, velocityB;
    };
    bool WasTouching(const Pair& p) const;  // among the previous step's touching pairs
    // Whether `c` touched a solid collider on `layerMask`'s layers at the last step.
    bool Touching(const detail::ColliderState& c, uint32_t layerMask) const;

    Scene& scene;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;

    btVector3 gravity{0.0f, -9.81f, 0.0f};
    uint32_t meets[layerCount];
    int64_t steps = 0;
    bool structureDirty = false;
    bool matrixChanged = false;  // the collision matrix changed: every pair is found again at the next build
    // Records of watched transforms; a record let go is kept for the next one, so switching a
    // collider off and on again allocates nothing.
    std::vector<std::unique_ptr<detail::Watched>> watchPool;
    std::vector<detail::Watched*> freeWatches;
    std::vector<TransformWatch*> moved;  // filed by the transforms since the last sync
    // How far queries have looked through `moved`, and the layers of what they saw there: a
    // query on other layers returns without looking again.
    size_t movedScanned = 0;
    uint32_t movedLayers = 0;
    std::vector<TransformWatch*> syncing;  // taken from `moved` by the sync under way

    std::vector<detail::ColliderState*> colliders;
    std::vector<detail::BodyState*> bodies;
    // The step's loops visit only these, not every body: those in Bullet's world, and those with
    // a move target; both in the order of `bodies` (by `order`).
    std::vector<detail::BodyState*> bulletBodies;
    std::vector<detail::BodyState*> movers;
    std::vector<detail::BodyState*> writingBack;  // the step's write-back, the two merged
    uint64_t nextBodyOrder = 0;
    std::vector<detail::ColliderState*> meshes;  // static triangle meshes in the world, for sphere casts
    std::vector<detail::ColliderState*> byLayer[layerCount];  // every collider in the world, by its layer

    std::vector<Pair> previous, current;
    std::vector<Pair> triggerTouches;  // found during the step, read by CollectPairs
    std::vector<Contact> contacts;
    std::vector<Event> events;
    Collision collision;

    btSphereShape querySphere{1.0f};
    btCollisionObject queryObject;
    std::vector<detail::ColliderState*> found;

private:
    void Build();
    void BuildCollider(detail::ColliderState& c);
    void RebuildBody(detail::BodyState& b);
    void ResolveBody(detail::ColliderState& c);
    void Detach(detail::ColliderState& c);
    void RemoveObject(detail::ColliderState& c);
    void TakeBodyOut(detail::BodyState& b);
    void ReleaseShape(detail::BodyState& b);
    void ReleaseTriggerGroup(detail::BodyState& b);
    void BuildTriggerGroup(detail::BodyState& b);
    void PlaceTriggerGroup(detail::BodyState& b, bool boundsNow);
    void ForgetPairs(const detail::ColliderState& c);
    detail::Watched& Watch(Transform& t);
    void Unwatch(Transform& t);  // once nothing of the world is left on it
    // Puts the body where its transform is; its bounds follow now or, for the step, in Bullet's
    // own pass over the awake objects.
    void Teleport(detail::BodyState& b, bool boundsNow = true);
    // The layers of a watched transform's colliders and body.
    static uint32_t LayersOf(const detail::Watched& w);
    // After a build: which watches follow only colliders riding a body in Bullet (TransformWatch::riding).
    void RefreshRiding();
    void WriteBack();
    void CollectPairs();
    void Dispatch();
    detail::BodyState* FindBody(const detail::ColliderState& c) const;
};

namespace detail {
// The collider of a Bullet object hit at a compound child index (ignored for single colliders).
ColliderState* ColliderAt(const btCollisionObject* object, int childIndex);
btTransform BodyPose(const Transform& t);
btTransform ColliderPose(const ColliderState& c);
}  // namespace detail

}  // namespace platform
