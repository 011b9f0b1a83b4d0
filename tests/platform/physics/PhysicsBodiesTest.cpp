// Rigidbodies: forces, gravity, landing and resting on meshes, bodies and colliders moved by
// code, the colliders a body takes over, and the fixed steps a frame holds.
#include "PhysicsFixture.h"

using namespace platform;
using namespace physicstest;

namespace {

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

TEST_F(PhysicsTest, TimeScaleSetsTheNumberOfFixedSteps) {
    GameObject* o = Object("ball", {0, 100, 0});
    o->AddComponent<Rigidbody>();
    o->AddComponent<SphereCollider>();
    PhysicsWorld& world = PhysicsWorld::Of(scene);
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
    EXPECT_EQ(PhysicsWorld::Of(scene).stepCount(), PhysicsWorld::Of(other).stepCount());
    EXPECT_NEAR(balls[0]->transform().Position().y, balls[1]->transform().Position().y, 1e-4f);
    EXPECT_LT(balls[0]->transform().Position().y, 96.0f);
    scene.MakeCurrent();
}

}  // namespace
