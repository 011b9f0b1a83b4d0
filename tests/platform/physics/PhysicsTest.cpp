#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

// Writes every event its object hears: "T <self> <other>" or "C <self> <other>".
struct Hits : Component {
    std::vector<std::string>* log;
    Collision last;
    explicit Hits(std::vector<std::string>* l) : log(l) {}
    void OnTriggerEnter(Collider& other) override {
        log->push_back("T " + gameObject()->name + " " + other.gameObject()->name);
    }
    void OnCollisionEnter(const Collision& c) override {
        log->push_back("C " + gameObject()->name + " " + c.collider->gameObject()->name);
        last = c;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // outlives the scene
    Scene scene;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60.0f);
    }
    GameObject* Object(const char* name, Vector3 position, int layer = 0, GameObject* parent = nullptr) {
        GameObject* o = scene.CreateGameObject(name, parent);
        o->transform().SetPosition(position);
        o->layer = layer;
        o->AddComponent<Hits>(&log);
        return o;
    }
    // A body moved only by code.
    Rigidbody* Kinematic(GameObject* o) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        return rb;
    }
    GameObject* StaticTrigger(const char* name, Vector3 position, Vector3 size, int layer = 0) {
        GameObject* o = Object(name, position, layer);
        o->AddComponent<BoxCollider>(size)->SetIsTrigger(true);
        return o;
    }
    long Count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
};

// A flat grid of triangles at height y, 2 m cells over [-half, half]².
void FlatGrid(MeshCollider& mesh, float half, float y) {
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    int cells = static_cast<int>(half);
    int row = cells + 1;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) v.push_back({-half + 2.0f * x, y, -half + 2.0f * z});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            uint32_t a = static_cast<uint32_t>(z * row + x), b = a + 1, c = a + static_cast<uint32_t>(row), d = c + 1;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    mesh.SetMesh(std::move(v), std::move(idx));
}

TEST_F(PhysicsTest, TriggerEntersOncePerEntryAgainAfterSeparationAndOnReenable) {
    GameObject* gate = StaticTrigger("gate", {0, 0, 0}, {2, 2, 2});
    GameObject* runner = Object("runner", {-5, 0, 0});
    Kinematic(runner);
    runner->AddComponent<SphereCollider>(0.5f);

    Frames(2);
    EXPECT_TRUE(log.empty());
    runner->transform().SetPosition({0, 0, 0});
    Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"T gate runner", "T runner gate"}));

    runner->transform().SetPosition({5, 0, 0});
    Frames(2);
    runner->transform().SetPosition({0.5f, 0, 0});
    Frames(3);
    EXPECT_EQ(Count("T gate runner"), 2);

    auto* box = gate->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(Count("T gate runner"), 2);
    box->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(Count("T gate runner"), 3);

    // Deactivating the runner's object takes its body and collider out; back in, it enters again.
    runner->SetActive(false);
    Frames(1);
    runner->SetActive(true);
    Frames(2);
    EXPECT_EQ(Count("T gate runner"), 4);
    EXPECT_EQ(Count("T runner gate"), 4);
}

TEST_F(PhysicsTest, PairsEnteringInOneStepGoOutInCreationOrder) {
    StaticTrigger("b", {0, 0, 0}, {1, 1, 1});
    StaticTrigger("a", {0, 0, 0}, {1, 1, 1});
    GameObject* runner = Object("runner", {10, 0, 0});
    Kinematic(runner);
    runner->AddComponent<SphereCollider>(0.5f);
    StaticTrigger("c", {0, 0, 0}, {1, 1, 1});
    Frames(1);
    runner->transform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"T b runner", "T runner b", "T a runner", "T runner a", "T runner c",
                                             "T c runner"}));
}

TEST_F(PhysicsTest, ChildColliderEventsReachTheBodyObjectOnce) {
    // A body with two solid child spheres far apart: the static trigger under the left one
    // must name the left child, and the body's object hears it too.
    GameObject* root = Object("root", {0, 5, 0});
    Kinematic(root);
    GameObject* left = Object("left", {-3, 5, 0}, 0, root);
    left->AddComponent<SphereCollider>(0.5f);
    GameObject* right = Object("right", {3, 5, 0}, 0, root);
    right->AddComponent<SphereCollider>(0.5f);
    StaticTrigger("padL", {-3, 0, 0}, {1, 1, 1});
    StaticTrigger("padR", {3, 2, 0}, {1, 1, 1});
    Frames(1);
    root->transform().SetPosition({0, 2, 0});  // right child reaches padR only
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"T right padR", "T root padR", "T padR right"}));
    log.clear();
    root->transform().SetPosition({0, 0, 0});  // now the left one is in padL, the right one has left padR
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"T left padL", "T root padL", "T padL left"}));

    // A collider on the body's own object hears each event once.
    log.clear();
    GameObject* solo = Object("solo", {20, 0, 0});
    Kinematic(solo);
    solo->AddComponent<BoxCollider>()->SetIsTrigger(true);
    StaticTrigger("post", {20, 0, 0}, {1, 1, 1})->GetComponent<BoxCollider>()->SetIsTrigger(false);
    Frames(1);
    EXPECT_EQ(Count("T solo post"), 1);
    EXPECT_EQ(Count("T post solo"), 1);
}

TEST_F(PhysicsTest, CollisionEnterCarriesTheOtherSideAndItsLayer) {
    GameObject* road = Object("road", {0, 0, 0}, 9);
    road->AddComponent<BoxCollider>(Vector3{20, 1, 20});
    GameObject* runner = Object("runner", {0, 3, 0}, 13);
    auto* rb = runner->AddComponent<Rigidbody>();
    GameObject* body = Object("body", {0, 3, 0}, 13, runner);
    body->AddComponent<SphereCollider>(0.5f);
    Frames(90);

    EXPECT_EQ(Count("C body road"), 1);
    EXPECT_EQ(Count("C runner road"), 1);
    EXPECT_EQ(Count("C road body"), 1);
    const Collision& seenByRunner = runner->GetComponent<Hits>()->last;
    EXPECT_EQ(seenByRunner.gameObject->layer, 9);
    EXPECT_FALSE(seenByRunner.rigidbody);
    ASSERT_GT(seenByRunner.contactCount(), 0);
    EXPECT_NEAR(seenByRunner.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(seenByRunner.GetContact(0).point.y, 0.5f, 0.05f);
    EXPECT_GT(seenByRunner.impulse.y, 0.0f);
    EXPECT_GT(seenByRunner.relativeVelocity.y, 3.0f);  // the road came up at the falling runner

    // The road sees the runner's body object and layer, not the child's name.
    const Collision& seenByRoad = road->GetComponent<Hits>()->last;
    EXPECT_EQ(seenByRoad.gameObject.get(), runner);
    EXPECT_EQ(seenByRoad.gameObject->layer, 13);
    EXPECT_EQ(seenByRoad.rigidbody.get(), rb);
    EXPECT_LT(seenByRoad.GetContact(0).normal.y, -0.99f);
    EXPECT_NEAR(runner->transform().Position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, CollisionMatrixSuppressesContactsAndTriggers) {
    struct Case {
        int ignoreA, ignoreB;
        bool meet;
    };
    for (Case c : {Case{-1, -1, true}, Case{13, 9, false}, Case{9, 13, false}, Case{13, 4, true}}) {
        log.clear();
        Scene s;
        std::vector<std::string>* l = &log;
        if (c.ignoreA >= 0) Physics::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(13, 9), !c.meet);
        GameObject* road = s.CreateGameObject("road");
        road->layer = 9;
        road->AddComponent<Hits>(l);
        road->AddComponent<BoxCollider>(Vector3{20, 1, 20});
        GameObject* gate = s.CreateGameObject("gate");
        gate->layer = 9;
        gate->transform().SetPosition({0, 2, 0});
        gate->AddComponent<Hits>(l);
        gate->AddComponent<BoxCollider>(Vector3{4, 0.5f, 4})->SetIsTrigger(true);
        GameObject* runner = s.CreateGameObject("runner");
        runner->layer = 13;
        runner->transform().SetPosition({0, 4, 0});
        runner->AddComponent<Hits>(l);
        runner->AddComponent<Rigidbody>();
        runner->AddComponent<SphereCollider>(0.5f);
        for (int i = 0; i < 90; ++i) s.Frame(1.0f / 60.0f);
        EXPECT_EQ(std::count(log.begin(), log.end(), "C runner road"), c.meet ? 1 : 0);
        EXPECT_EQ(std::count(log.begin(), log.end(), "T gate runner"), c.meet ? 1 : 0);
        EXPECT_EQ(runner->transform().Position().y > 0.5f, c.meet);  // fell through the road otherwise
    }
}

// Pairs are filed by layer when objects enter the world; a later change of an object's layer or
// of the matrix must still let the pair meet (or part) from the next step on.
TEST_F(PhysicsTest, LayerAndMatrixChangesTakeEffectOnExistingObjects) {
    enum class Change { RunnerLayer, Matrix };
    for (Change change : {Change::RunnerLayer, Change::Matrix}) {
        log.clear();
        Scene s;
        std::vector<std::string>* l = &log;
        Physics::IgnoreLayerCollision(3, 9);
        Physics::IgnoreLayerCollision(13, 9, change == Change::Matrix);
        GameObject* gate = s.CreateGameObject("gate");
        gate->layer = 9;
        gate->AddComponent<Hits>(l);
        gate->AddComponent<BoxCollider>(Vector3{4, 4, 4})->SetIsTrigger(true);
        GameObject* runner = s.CreateGameObject("runner");
        runner->layer = change == Change::RunnerLayer ? 3 : 13;
        runner->AddComponent<Hits>(l);
        runner->AddComponent<Rigidbody>()->SetUseGravity(false);
        runner->AddComponent<SphereCollider>(0.5f);
        // Long enough for the resting body to fall asleep: nothing moves to prompt a new pair.
        for (int i = 0; i < 180; ++i) s.Frame(1.0f / 60.0f);
        EXPECT_EQ(std::count(log.begin(), log.end(), "T gate runner"), 0);

        if (change == Change::RunnerLayer)
            runner->layer = 13;
        else
            Physics::IgnoreLayerCollision(13, 9, false);
        for (int i = 0; i < 10; ++i) s.Frame(1.0f / 60.0f);
        EXPECT_EQ(std::count(log.begin(), log.end(), "T gate runner"), 1);

        // Parted by the matrix, the pair enters again once it meets again.
        Physics::IgnoreLayerCollision(13, 9, true);
        for (int i = 0; i < 10; ++i) s.Frame(1.0f / 60.0f);
        Physics::IgnoreLayerCollision(13, 9, false);
        for (int i = 0; i < 10; ++i) s.Frame(1.0f / 60.0f);
        EXPECT_EQ(std::count(log.begin(), log.end(), "T gate runner"), 2);
    }
}

TEST_F(PhysicsTest, QueriesFilterByTheirOwnMaskOnly) {
    // Markers on layer 15, a wall on layer 18, a trigger on layer 4; every target's own layer
    // is one a query's mask never names for the others.
    Physics::IgnoreLayerCollision(15, 15);
    GameObject* m2 = Object("marker2", {3, 0, 0}, 15);
    m2->AddComponent<SphereCollider>(0.5f);
    GameObject* wall = Object("wall", {1, 0, 0}, 18);
    wall->AddComponent<BoxCollider>(Vector3{0.5f, 4, 4});
    GameObject* m1 = Object("marker1", {-3, 0, 0}, 15);
    m1->AddComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* water = Object("water", {0, -5, 0}, 4);
    water->AddComponent<BoxCollider>(Vector3{40, 2, 40})->SetIsTrigger(true);

    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name);
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 10, 1 << 15)), (std::vector<std::string>{"marker2", "marker1"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 10, Physics::AllLayers)),
              (std::vector<std::string>{"marker2", "wall", "marker1", "water"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 10, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"marker2", "wall"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 10, 1 << 9).empty());
    Collider* out[1];
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 10, out, 1, 32768), 1);
    EXPECT_EQ(out[0]->gameObject(), m2);

    // Moved by code this frame: the query sees the new place.
    m1->transform().SetPosition({-30, 0, 0});
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 10, 1 << 15)), (std::vector<std::string>{"marker2"}));

    // The cast passes the nearer wall when its layer is not asked for.
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({-10, 0, 0}, 0.25f, {1, 0, 0}, hit, 100, 1 << 15));
    EXPECT_EQ(hit.collider->gameObject(), m2);
    EXPECT_NEAR(hit.distance, 12.25f, 0.05f);
    EXPECT_NEAR(hit.point.x, 2.5f, 0.05f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    ASSERT_TRUE(Physics::SphereCast({-10, 0, 0}, 0.25f, {1, 0, 0}, hit, 100, (1 << 15) | (1 << 18)));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    EXPECT_FALSE(Physics::SphereCast({-10, 0, 0}, 0.25f, {1, 0, 0}, hit, 5, 1 << 15));
    auto down = Physics::SphereCast({0, 10, 0}, 0.5f, Vector3::down(), 100.0f, 1 << 4);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->collider->gameObject(), water);
    EXPECT_NEAR(down->point.y, -4.0f, 0.05f);
    // A cast that starts inside a collider passes it over, as a ray does.
    EXPECT_FALSE(Physics::SphereCast({0, -3.8f, 0}, 0.5f, Vector3::down(), 100.0f, 1 << 4));
    EXPECT_FALSE(Physics::Raycast({0, -4.5f, 0}, Vector3::down(), 100.0f, 1 << 4));

    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, hit, 100, 1 << 15));
    EXPECT_EQ(hit.collider->gameObject(), m2);
    EXPECT_NEAR(hit.distance, 12.5f, 0.05f);
    EXPECT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 100, 1 << 18));
    EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 100, 1 << 9));

    // A body's layer changed by code shows in the next query, with no step and nothing moved.
    GameObject* crate = Object("crate", {0, 20, 0}, 3);
    crate->AddComponent<Rigidbody>()->SetUseGravity(false);
    crate->AddComponent<BoxCollider>();
    EXPECT_TRUE(Physics::Raycast({0, 30, 0}, Vector3::down(), 100, 1 << 3));
    crate->layer = 5;
    EXPECT_FALSE(Physics::Raycast({0, 30, 0}, Vector3::down(), 100, 1 << 3));
    EXPECT_TRUE(Physics::Raycast({0, 30, 0}, Vector3::down(), 100, 1 << 5));
}

TEST_F(PhysicsTest, QueriesNameTheChildColliderOfABody) {
    GameObject* root = Object("root", {0, 0, 0}, 13);
    root->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* a = Object("a", {-2, 0, 0}, 13, root);
    a->AddComponent<SphereCollider>(0.5f);
    GameObject* b = Object("b", {2, 0, 0}, 15, root);
    b->AddComponent<SphereCollider>(0.5f);
    auto found = Physics::OverlapSphere({2, 0, 0}, 1, Physics::AllLayers);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject(), b);
    EXPECT_EQ(found[0]->attachedRigidbody(), root->GetComponent<Rigidbody>());
    EXPECT_TRUE(Physics::OverlapSphere({-2, 0, 0}, 1, 1 << 15).empty());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, hit, 100, 1 << 15));
    EXPECT_EQ(hit.collider->gameObject(), b);
    EXPECT_EQ(hit.transform(), &root->transform());
    ASSERT_TRUE(Physics::SphereCast({-10, 0, 0}, 0.1f, {1, 0, 0}, hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.collider->gameObject(), a);
}

TEST_F(PhysicsTest, RelativeImpulseUsesTheBodysLocalAxes) {
    struct Case {
        Vector3 euler, localImpulse, worldVelocity;
    };
    // Positive yaw turns forward to the right; a runner's frame (0, 0, -90) has its -X up.
    for (Case c : {Case{{0, 90, 0}, {0, 0, 2}, {2, 0, 0}}, Case{{0, 0, -90}, {-1, 0, 0}, {0, 1, 0}},
                   Case{{0, 30, -90}, {0, 0, 1}, {0.5f, 0, 0.8660254f}}}) {
        GameObject* o = Object("body", {0, 0, 0});
        o->transform().SetEulerAngles(c.euler);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetMass(2);
        o->AddComponent<SphereCollider>(0.5f);
        rb->AddRelativeForce(c.localImpulse * 2.0f, ForceMode::Impulse);
        Vector3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.worldVelocity.x, 1e-4f);
        EXPECT_NEAR(v.y, c.worldVelocity.y, 1e-4f);
        EXPECT_NEAR(v.z, c.worldVelocity.z, 1e-4f);
        Frames(30);
        Vector3 moved = o->transform().Position();
        EXPECT_NEAR(moved.x, c.worldVelocity.x * 0.5f, 1e-3f);
        EXPECT_NEAR(moved.y, c.worldVelocity.y * 0.5f, 1e-3f);
        EXPECT_NEAR(moved.z, c.worldVelocity.z * 0.5f, 1e-3f);
        scene.DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, ForceModesAndImpulseAtAPoint) {
    GameObject* o = Object("box", {0, 0, 0});
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(4);
    o->AddComponent<BoxCollider>();
    rb->AddForce({8, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
    rb->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().y, 3.0f, 1e-5f);
    rb->SetVelocity({});
    // A force acts over the next step only: 240 N on 4 kg for 1/60 s gives 1 m/s.
    rb->AddForce({0, 0, 240}, ForceMode::Force);
    Frames(1);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
    // Off centre, an impulse also spins the body.
    rb->SetVelocity({});
    rb->AddForceAtPosition({0, 4, 0}, o->transform().Position() + Vector3{1, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-5f);
    EXPECT_GT(rb->angularVelocity().z, 0.1f);
}

TEST_F(PhysicsTest, GravityOffHoldsStillAndOnFalls) {
    GameObject* held = Object("held", {0, 10, 0});
    auto* rb = held->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    held->AddComponent<CapsuleCollider>();
    GameObject* falling = Object("falling", {5, 10, 0});
    falling->AddComponent<Rigidbody>();
    falling->AddComponent<SphereCollider>();
    Frames(60);
    EXPECT_EQ(held->transform().Position(), (Vector3{0, 10, 0}));
    EXPECT_EQ(rb->velocity(), Vector3{});
    EXPECT_NEAR(falling->transform().Position().y, 10.0f - 0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(Physics::gravity().y, -9.81f, 1e-6f);
}

TEST_F(PhysicsTest, FallingBodyLandsOnAMeshColliderAndStops) {
    GameObject* road = Object("road", {0, 0, 0}, 9);
    FlatGrid(*road->AddComponent<MeshCollider>(), 20, 0);
    GameObject* ball = Object("ball", {0.3f, 6, 0.7f}, 13);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    ball->AddComponent<SphereCollider>(0.5f);
    Frames(180);
    EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.05f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_EQ(Count("C ball road"), 1);
    EXPECT_EQ(Count("C road ball"), 1);

    // A fast body does not tunnel through the road with continuous detection.
    GameObject* bullet = Object("bullet", {5, 3, 5}, 13);
    auto* fast = bullet->AddComponent<Rigidbody>();
    fast->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    bullet->AddComponent<SphereCollider>(0.2f);
    fast->SetVelocity({0, -200, 0});
    Frames(30);
    EXPECT_GT(bullet->transform().Position().y, -0.1f);
}

// Wall debris: boxes thrown onto the road come to rest lying on one of their faces, on top of
// the mesh, whatever way they land (flat, on an edge, on a corner, across triangle edges).
TEST_F(PhysicsTest, BoxesThrownOntoAMeshSettleOnAFace) {
    GameObject* road = Object("road", {0, 0, 0}, 9);
    FlatGrid(*road->AddComponent<MeshCollider>(), 60, 0);
    const Vector3 size{1.56f, 0.96f, 0.9f};
    const struct {
        Vector3 position, euler, velocity;
    } throws[] = {
        {{0.3f, 2, 0.4f}, {0, 0, 0}, {0, 0, 0}},             // flat, over a cell's diagonal
        {{-6, 3, 1}, {0, 0, 45}, {0, 0, 0}},                 // on an edge
        {{6, 3, -2}, {35, 45, 20}, {0, 0, 0}},               // on a corner
        {{-12, 4, 10}, {10, 30, 0}, {9, -20, 3}},            // thrown down hard and sliding
        {{10, 1.2f, 12}, {0, 17, 0}, {-10, 0, -3}},          // skidding across many triangles
    };
    std::vector<Rigidbody*> bodies;
    for (const auto& t : throws) {
        GameObject* box = Object("box", t.position, 19);
        box->transform().SetEulerAngles(t.euler);
        auto* rb = box->AddComponent<Rigidbody>();
        rb->SetMass(2.0f);
        box->AddComponent<BoxCollider>(size);
        rb->SetVelocity(t.velocity);
        bodies.push_back(rb);
    }
    Frames(60 * 8);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE("throw " + std::to_string(i));
        const Transform& t = bodies[i]->transform();
        EXPECT_LT(bodies[i]->velocity().magnitude(), 0.05f);
        // The axis that points up is one of the box's own: it lies on a face.
        const Vector3 axes[] = {t.Right(), t.Up(), t.Forward()};
        int up = 0;
        for (int k = 1; k < 3; ++k)
            if (std::fabs(axes[k].y) > std::fabs(axes[up].y)) up = k;
        EXPECT_GT(std::fabs(axes[up].y), 0.999f);
        const float halfHeight = (up == 0 ? size.x : up == 1 ? size.y : size.z) * 0.5f;
        EXPECT_NEAR(t.Position().y, halfHeight, 0.02f);
    }
}

// A box sliding over the road's internal edges is not kicked up by them.
TEST_F(PhysicsTest, BoxSlidingOverAMeshKeepsToItsSurface) {
    GameObject* road = Object("road", {0, 0, 0}, 9);
    FlatGrid(*road->AddComponent<MeshCollider>(), 40, 0);
    GameObject* box = Object("box", {-30, 0.48f, 0.3f}, 19);
    box->transform().SetEulerAngles({0, 20, 0});
    auto* rb = box->AddComponent<Rigidbody>();
    box->AddComponent<BoxCollider>(Vector3{1.56f, 0.96f, 0.9f});
    Frames(30);
    rb->SetVelocity({14, 0, 2});
    float highest = 0.0f;
    for (int f = 0; f < 90; ++f) {
        Frames(1);
        highest = std::max(highest, box->transform().Position().y);
    }
    EXPECT_LT(highest, 0.48f + 0.02f);
    EXPECT_GT(box->transform().Position().x, -20.0f);  // it did slide a good way
}

TEST_F(PhysicsTest, SphereCastMeetsMeshFacesEdgesAndCorners) {
    // A 40 x 40 grid, lowered by 2 and turned a quarter about Y (it is square, so only the
    // frame changes).
    GameObject* road = Object("road", {0, -2, 0}, 9);
    road->transform().SetEulerAngles({0, 90, 0});
    FlatGrid(*road->AddComponent<MeshCollider>(), 20, 0);
    struct Case {
        Vector3 origin, direction;
        bool hits;
        float distance;
        Vector3 normal;
    };
    for (Case c : {
             Case{{0.3f, 10, 0.7f}, {0, -1, 0}, true, 11.5f, {0, 1, 0}},              // face
             Case{{-30, -1.7f, 5}, {1, 0, 0}, true, 9.6f, {-0.8f, 0.6f, 0}},          // border edge
             Case{{-30, -1.7f, -20.3f}, {1, 0, 0}, true, 9.73542f, {-0.52915f, 0.6f, -0.6f}},  // corner
             Case{{0, -1.8f, 0}, {0, 1, 0}, false, 0, {}},                           // starts inside, leaves
             Case{{0, 5, 0}, {1, 0, 0}, false, 0, {}},                               // passes above
             Case{{20.3f, 10, 3.1f}, {0, -1, 0}, true, 11.6f, {0.6f, 0.8f, 0}},      // border edge from above
             Case{{21, 10, 3.1f}, {0, -1, 0}, false, 0, {}},                          // falls beside it
         }) {
        RaycastHit hit;
        bool got = Physics::SphereCast(c.origin, 0.5f, c.direction, hit, 100, 1 << 9);
        ASSERT_EQ(got, c.hits) << c.origin.x << " " << c.origin.y << " " << c.origin.z;
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject(), road);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3f);
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-3f);
        Vector3 center = c.origin + c.direction * c.distance;
        EXPECT_NEAR(Vector3::Distance(hit.point, center), 0.5f, 1e-3f);
    }
}

// A kinematic body that carries only triggers (a runner's look-ahead detectors) is kept out of
// Bullet; its move targets and its triggers' events must work all the same.
TEST_F(PhysicsTest, KinematicBodyWithOnlyTriggersMovesAndItsTriggersEnter) {
    GameObject* holder = Object("holder", {-10, 0, 0});
    Rigidbody* rb = Kinematic(holder);
    GameObject* probe = Object("probe", {-10, 0, 0}, 0, holder);
    probe->AddComponent<BoxCollider>()->SetIsTrigger(true);
    StaticTrigger("gate", {0, 0, 0}, {2, 2, 2});
    Frames(2);
    EXPECT_EQ(Count("T probe gate"), 0);
    rb->MovePosition({0, 0, 0});
    Frames(1);
    EXPECT_NEAR(holder->transform().Position().x, 0.0f, 1e-5f);
    Frames(1);  // the triggers riding it follow the body's new pose at the next step
    EXPECT_EQ(Count("T probe gate"), 1);
    EXPECT_EQ(Count("T holder gate"), 1);  // the body's object hears its trigger too
}

// The look-ahead detectors' case: a kinematic body with only triggers. Each trigger meets what it
// touches and queries name it; switching one off leaves the others; a solid collider added to the
// body leaves them all working as before.
TEST_F(PhysicsTest, TriggersOfAHollowBodyEachMeetWhatTheyTouch) {
    GameObject* holder = Object("holder", {-20, 0, 0});
    Rigidbody* rb = Kinematic(holder);
    const struct {
        const char* name;
        float z;
    } probes[] = {{"left", -3}, {"center", 0}, {"right", 3}};
    std::vector<BoxCollider*> boxes;
    for (const auto& p : probes) {
        GameObject* o = Object(p.name, {-20, 0, p.z}, 0, holder);
        boxes.push_back(o->AddComponent<BoxCollider>(Vector3{1, 1, 2}));
        boxes.back()->SetIsTrigger(true);
    }
    StaticTrigger("gem", {0, 0, -3}, {1, 1, 1});
    StaticTrigger("rock", {0, 0, 3}, {1, 1, 1});
    auto visit = [&]() {
        rb->MovePosition({0, 0, 0});
        Frames(2);
        rb->MovePosition({-20, 0, 0});
        Frames(2);
    };
    visit();
    EXPECT_EQ(Count("T left gem"), 1);
    EXPECT_EQ(Count("T right rock"), 1);
    EXPECT_EQ(Count("T center gem") + Count("T center rock") + Count("T left rock") + Count("T right gem"), 0);

    rb->MovePosition({0, 0, 0});
    Frames(2);
    std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 3}, 0.2f, Physics::AllLayers);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject()->name, "right");
    EXPECT_EQ(found[1]->gameObject()->name, "rock");
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.2f, Physics::AllLayers, QueryTriggerInteraction::Ignore).empty());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 10, Physics::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject()->name, "center");
    rb->MovePosition({-20, 0, 0});
    Frames(2);

    EXPECT_EQ(Count("T left gem"), 2);
    EXPECT_EQ(Count("T right rock"), 2);

    boxes[2]->SetEnabled(false);
    visit();
    EXPECT_EQ(Count("T left gem"), 3);
    EXPECT_EQ(Count("T right rock"), 2);

    holder->AddComponent<SphereCollider>(0.5f);
    visit();
    EXPECT_EQ(Count("T left gem"), 4);
    boxes[2]->SetEnabled(true);
    visit();
    EXPECT_EQ(Count("T right rock"), 3);
}

// A collider moved within its body (a trigger of a hollow body, a solid of a compound) is
// followed, and so is a collider whose parent is scaled.
TEST_F(PhysicsTest, CollidersFollowMovesWithinTheirBodyAndTheirParentsScale) {
    GameObject* holder = Object("holder", {0, 0, 0});
    Kinematic(holder);
    GameObject* probe = Object("probe", {0, 0, -10}, 0, holder);
    probe->AddComponent<BoxCollider>()->SetIsTrigger(true);
    StaticTrigger("gate", {0, 0, 0}, {1, 1, 1});

    GameObject* cart = Object("cart", {20, 0, 0});
    cart->AddComponent<Rigidbody>()->SetUseGravity(false);
    cart->AddComponent<SphereCollider>(0.5f);
    GameObject* bumper = Object("bumper", {20, 0, -10}, 0, cart);
    bumper->AddComponent<SphereCollider>(0.5f);
    StaticTrigger("sensor", {20, 0, 5}, {1, 1, 1});

    GameObject* frame = Object("frame", {-20, 0, 0});
    GameObject* pad = StaticTrigger("pad", {-20, 0, 0}, {1, 1, 1});
    pad->transform().SetParent(&frame->transform());
    GameObject* ball = Object("ball", {-20, 0, 3});
    Kinematic(ball);
    ball->AddComponent<CapsuleCollider>(0.5f, 1.0f);

    Frames(2);
    EXPECT_TRUE(log.empty());
    probe->transform().SetLocalPosition({0, 0, 0});
    bumper->transform().SetLocalPosition({0, 0, 5});
    frame->transform().SetLocalScale({8, 8, 8});
    Frames(2);
    EXPECT_EQ(Count("T probe gate"), 1);
    EXPECT_EQ(Count("T sensor bumper"), 1);
    EXPECT_EQ(Count("T pad ball"), 1);
}

// What a collision-enter reported, for as long as it lasts; triggers are no touch.
TEST_F(PhysicsTest, IsTouchingLayersFollowsTheContactsOfTheLastStep) {
    GameObject* ground = Object("ground", {0, -0.5f, 0}, 9);
    ground->AddComponent<BoxCollider>(Vector3{20, 1, 20});
    StaticTrigger("mist", {0, 0.5f, 0}, {4, 4, 4}, 5);
    GameObject* crate = Object("crate", {0, 0.6f, 0}, 13);
    crate->AddComponent<Rigidbody>();
    auto* box = crate->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    EXPECT_FALSE(box->IsTouchingLayers(1 << 9));  // before any step
    Frames(30);
    EXPECT_EQ(Count("C crate ground"), 1);
    EXPECT_TRUE(box->IsTouchingLayers(1 << 9));
    EXPECT_TRUE(box->IsTouchingLayers(Physics::AllLayers));
    EXPECT_FALSE(box->IsTouchingLayers(1 << 5));  // the trigger it stands in
    crate->transform().SetPosition({0, 8, 0});
    Frames(1);
    EXPECT_FALSE(box->IsTouchingLayers(1 << 9));
}

// A cast passes over a triangle it starts on from either side: from behind its winding too.
TEST_F(PhysicsTest, SphereCastPassesOverATriangleItStartsOnFromBehind) {
    GameObject* plate = Object("plate", {0, 0, 0}, 9);
    plate->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {0, 0, 4}, {4, 0, 0}}, {0, 1, 2});  // faces up
    RaycastHit hit;
    // Just under the plate, overlapping it, leaving across its edge at x = 0.
    EXPECT_FALSE(Physics::SphereCast({1, -0.2f, 1}, 0.5f, {-1, 0, 0}, hit, 10, 1 << 9));
    EXPECT_FALSE(Physics::SphereCast({1, 0.2f, 1}, 0.5f, {-1, 0, 0}, hit, 10, 1 << 9));
    // Starting clear of it, the same sweep meets the edge.
    ASSERT_TRUE(Physics::SphereCast({1, -0.2f, -1}, 0.5f, {0, 0, 1}, hit, 10, 1 << 9));
    EXPECT_NEAR(hit.distance, 1.0f - std::sqrt(0.25f - 0.04f), 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    GameObject* mover = Object("mover", {0, 0, 0});
    auto* rb = Kinematic(mover);
    mover->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    GameObject* crate = Object("crate", {3, 0, 0});
    auto* crateBody = crate->AddComponent<Rigidbody>();
    crateBody->SetUseGravity(false);
    crate->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    Frames(10);
    EXPECT_EQ(mover->transform().Position(), (Vector3{0, 0, 0}));  // gravity does not pull it
    for (int i = 0; i < 60; ++i) {
        rb->MovePosition(rb->position() + Vector3{0.1f, 0, 0});
        Frames(1);
    }
    EXPECT_NEAR(mover->transform().Position().x, 6.0f, 1e-3f);
    EXPECT_NEAR(rb->position().x, 6.0f, 1e-3f);
    EXPECT_GT(crate->transform().Position().x, 6.5f);  // pushed ahead of the mover
    EXPECT_EQ(Count("C crate mover"), 1);

    mover->transform().SetPosition({0, 20, 0});
    EXPECT_NEAR(rb->position().y, 20.0f, 1e-4f);
}

TEST_F(PhysicsTest, DynamicBodyMovedByCodeKeepsItsVelocity) {
    GameObject* o = Object("runner", {0, 0, 0});
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    o->AddComponent<SphereCollider>();
    rb->SetVelocity({6, 0, 0});
    Frames(10);
    EXPECT_NEAR(o->transform().Position().x, 1.0f, 1e-3f);
    o->transform().SetPosition({0, 0, 50});
    Frames(10);
    EXPECT_NEAR(o->transform().Position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(o->transform().Position().z, 50.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 6.0f, 1e-4f);
}

TEST_F(PhysicsTest, StaticTriggerMovedByCodeFollows) {
    GameObject* runner = Object("runner", {0, 0, 0});
    Kinematic(runner);
    runner->AddComponent<CapsuleCollider>(0.5f, 2.0f);
    GameObject* gate = StaticTrigger("gate", {0, 0, 50}, {2, 2, 2});
    Frames(2);
    EXPECT_TRUE(log.empty());
    gate->transform().SetPosition({0, 0, 0.5f});
    Frames(1);
    EXPECT_EQ(Count("T gate runner"), 1);
    // Scale counts: a trigger grown to reach the runner enters.
    GameObject* ring = StaticTrigger("ring", {0, 0, 4}, {1, 1, 1});
    Frames(1);
    EXPECT_EQ(Count("T ring runner"), 0);
    ring->transform().SetLocalScale({8, 8, 8});
    Frames(1);
    EXPECT_EQ(Count("T ring runner"), 1);
}

// Triggers against a triangle mesh only ask whether any triangle touches: a shape resting on
// the surface, sunk into it or tilted across it enters; one hovering above or lying wholly
// under the surface does not.
TEST_F(PhysicsTest, TriggerRidingABodyMeetsAMeshOnlyWhereItTouchesTheSurface) {
    GameObject* road = Object("road", {0, 0, 0});
    FlatGrid(*road->AddComponent<MeshCollider>(), 20.0f, 0.0f);
    struct Case {
        const char* shape;
        float y;  // the trigger's centre; every shape is 1 m tall
        Vector3 euler;
        bool touches;
    } cases[] = {
        {"box", 0.505f, {}, true},         {"box", 0.56f, {}, false},  {"box", 0.2f, {}, true},
        // An edge down: it reaches 0.69 m below the centre (0.707 less the rounding of the edge).
        {"box", -0.6f, {}, false},         {"box", 0.68f, {0, 0, 45}, true}, {"box", 0.75f, {0, 0, 45}, false},
        {"box", 0.5f, {0, 45, 0}, true},   {"box", 0.56f, {0, 45, 0}, false},
        {"sphere", 0.505f, {}, true},      {"sphere", 0.53f, {}, false},     {"capsule", 0.5f, {}, true},
        {"capsule", 0.6f, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(c.y));
        log.clear();
        GameObject* o = Object("probe", {0, 30, 0});
        o->transform().SetEulerAngles(c.euler);
        Kinematic(o);
        if (std::string(c.shape) == "box")
            o->AddComponent<BoxCollider>(Vector3{1, 1, 1})->SetIsTrigger(true);
        else if (std::string(c.shape) == "sphere")
            o->AddComponent<SphereCollider>(0.5f)->SetIsTrigger(true);
        else
            o->AddComponent<CapsuleCollider>(0.25f, 1.0f)->SetIsTrigger(true);
        Frames(1);
        o->transform().SetPosition({0.3f, c.y, 0.7f});
        Frames(2);
        EXPECT_EQ(Count("T probe road"), c.touches ? 1 : 0);
        scene.DestroyImmediate(o);
    }
}

// Box against box: faces within the touching gap meet, and so do two edges crossing at right
// angles, which only the axis across both edges tells apart (no face of either box faces it).
TEST_F(PhysicsTest, TriggerBoxesMeetFaceToFaceAndEdgeToEdge) {
    GameObject* wall = Object("wall", {0, 0, 0});
    wall->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    const float edgeToEdge = std::sqrt(2.0f);  // both boxes stand on an edge, crossed
    struct Case {
        Vector3 wallEuler, probeEuler;
        float y;
        bool touches;
    } cases[] = {
        {{}, {}, 1.005f, true},
        {{}, {}, 1.05f, false},
        {{}, {0, 30, 0}, 0.9f, true},
        {{0, 0, 45}, {45, 0, 0}, edgeToEdge + 0.005f, true},
        {{0, 0, 45}, {45, 0, 0}, edgeToEdge + 0.05f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("probe at " + std::to_string(c.y));
        log.clear();
        wall->transform().SetEulerAngles(c.wallEuler);
        GameObject* o = Object("probe", {0, 30, 0});
        o->transform().SetEulerAngles(c.probeEuler);
        Kinematic(o);
        o->AddComponent<BoxCollider>(Vector3{1, 1, 1})->SetIsTrigger(true);
        Frames(1);
        o->transform().SetPosition({0, c.y, 0});
        Frames(2);
        EXPECT_EQ(Count("T probe wall"), c.touches ? 1 : 0);
        scene.DestroyImmediate(o);
    }
}

// Between a sleeping body and a static trigger nothing moves, so nothing new enters; but code
// that places the trigger over the sleeper (moving it or switching it on) makes it enter.
TEST_F(PhysicsTest, StaticTriggerPlacedOverASleepingBodyEnters) {
    GameObject* crate = Object("crate", {0, 0, 0});
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    crate->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    GameObject* gate = StaticTrigger("gate", {0, 0, 20}, {2, 2, 2});
    Frames(2);
    rb->Sleep();
    Frames(2);
    ASSERT_TRUE(rb->IsSleeping());
    gate->transform().SetPosition({0, 0, 0.5f});
    Frames(2);
    EXPECT_EQ(Count("T gate crate"), 1);
    Frames(3);
    EXPECT_EQ(Count("T gate crate"), 1);  // still touching, no second entry
    auto* box = gate->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    Frames(1);
    box->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(Count("T gate crate"), 2);
    EXPECT_TRUE(rb->IsSleeping());
}

TEST_F(PhysicsTest, TimeScaleSetsTheNumberOfFixedSteps) {
    GameObject* o = Object("ball", {0, 100, 0});
    o->AddComponent<Rigidbody>();
    o->AddComponent<SphereCollider>();
    PhysicsWorld& world = scene.physics();
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(world.stepCount(), 0);
    EXPECT_EQ(o->transform().Position(), (Vector3{0, 100, 0}));
    Time::SetTimeScale(0.5f);
    Frames(30);
    EXPECT_EQ(world.stepCount(), 15);
    Time::SetTimeScale(1);
    Frames(30);
    EXPECT_EQ(world.stepCount(), 45);
    // A long frame catches up on every step it holds; a stall is cut at the 1/3 s frame cap.
    scene.Frame(0.3f);
    EXPECT_EQ(world.stepCount(), 63);
    scene.Frame(5.0f);
    EXPECT_EQ(world.stepCount(), 83);
    Frames(1);
    EXPECT_EQ(world.stepCount(), 84);
}

TEST_F(PhysicsTest, LongFramesFallAsFarAsShortOnes) {
    Scene other;
    GameObject* balls[2];
    Scene* scenes[2] = {&scene, &other};
    for (int i = 0; i < 2; ++i) {
        scenes[i]->MakeCurrent();
        balls[i] = scenes[i]->CreateGameObject("ball");
        balls[i]->transform().SetPosition({0, 100, 0});
        balls[i]->AddComponent<Rigidbody>();
        balls[i]->AddComponent<SphereCollider>();
    }
    for (int i = 0; i < 60; ++i) scene.Frame(Time::fixedDeltaTime);
    for (float dt : {0.1f, 1.0f / 3.0f, 0.2f, 0.05f, 1.0f / 3.0f - 0.0166666f}) other.Frame(dt);
    EXPECT_EQ(scene.physics().stepCount(), other.physics().stepCount());
    EXPECT_NEAR(balls[0]->transform().Position().y, balls[1]->transform().Position().y, 1e-4f);
    EXPECT_LT(balls[0]->transform().Position().y, 96.0f);
    scene.MakeCurrent();
}

// Destroys or disables what it meets, from inside the handler.
struct Wrecker : Component {
    bool destroy;
    explicit Wrecker(bool d) : destroy(d) {}
    void OnTriggerEnter(Collider& other) override {
        if (destroy)
            scene().DestroyImmediate(other.gameObject());
        else
            other.SetEnabled(false);
    }
    void OnCollisionEnter(const Collision& c) override {
        if (c.gameObject) scene().DestroyImmediate(c.gameObject.get());
    }
};

TEST_F(PhysicsTest, HandlersMayDestroyOrDisableWhatTheyMeet) {
    for (bool destroy : {true, false}) {
        log.clear();
        GameObject* runner = Object("runner", {0, 0, 0});
        Kinematic(runner);
        runner->AddComponent<SphereCollider>(1.0f);
        runner->AddComponent<Wrecker>(destroy);
        std::vector<GameObject*> pickups;
        for (int i = 0; i < 3; ++i) pickups.push_back(StaticTrigger("pickup", {0, 0, 0}, {1, 1, 1}));
        Frames(2);
        // The runner hears each pickup once; a destroyed pickup loses its half of the event, a
        // disabled one still hears it.
        EXPECT_EQ(Count("T runner pickup"), 3);
        EXPECT_EQ(Count("T pickup runner"), destroy ? 0 : 3);
        if (destroy) {
            EXPECT_EQ(scene.Find("pickup"), nullptr);
        }
        scene.DestroyImmediate(runner);
        if (!destroy)
            for (GameObject* p : pickups) scene.DestroyImmediate(p);
    }
    // A solid contact whose handler destroys the other body.
    GameObject* floor = Object("floor", {0, 0, 0});
    floor->AddComponent<BoxCollider>(Vector3{10, 1, 10});
    floor->AddComponent<Wrecker>(true);
    GameObject* ball = Object("ball", {0, 2, 0});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>();
    Frames(60);
    EXPECT_EQ(scene.Find("ball"), nullptr);
}

TEST_F(PhysicsTest, BodyTakesOverCollidersAndLetsGoOfThem) {
    // A collider made before its body joins the body once the body exists; without the body it
    // is static again.
    GameObject* root = Object("root", {0, 5, 0});
    GameObject* child = Object("child", {0, 5, 0}, 0, root);
    auto* sphere = child->AddComponent<SphereCollider>(0.5f);
    EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
    auto* rb = root->AddComponent<Rigidbody>();
    EXPECT_EQ(sphere->attachedRigidbody(), rb);
    // A second collider that goes away again before the body is next stepped.
    GameObject* extra = Object("extra", {1, 5, 0}, 0, root);
    extra->AddComponent<BoxCollider>();
    Frames(1);
    scene.DestroyImmediate(extra);
    rb->SetMass(3);
    Frames(30);
    EXPECT_LT(child->transform().Position().y, 4.0f);
    rb->SetEnabled(false);
    EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
    float y = child->transform().Position().y;
    Frames(10);
    EXPECT_EQ(child->transform().Position().y, y);
    Bounds b = sphere->bounds();
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.center.y, y, 1e-4f);
}

}  // namespace
