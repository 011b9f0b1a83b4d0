// Trigger-enter and collision-enter events: once per entry, in creation order, to the body's
// object, filtered by the collision matrix, and safe to destroy from.
#include "PhysicsFixture.h"

using namespace platform;
using namespace physicstest;

namespace {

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

}  // namespace
