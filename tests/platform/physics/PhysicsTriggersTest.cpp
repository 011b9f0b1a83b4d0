// Triggers: on hollow kinematic bodies, moved by code, against meshes and boxes, and placed over
// sleeping bodies.
#include "PhysicsFixture.h"

using namespace platform;
using namespace physicstest;

namespace {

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

}  // namespace
