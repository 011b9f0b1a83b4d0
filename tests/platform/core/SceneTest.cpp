#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

struct Recorder : Component {
    std::vector<std::string>* log;
    std::string id;
    Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void Awake() override { log->push_back(id + ":Awake"); }
    void Start() override { log->push_back(id + ":Start"); }
    void Update() override { log->push_back(id + ":Update"); }
    void OnDestroy() override { log->push_back(id + ":Destroy"); }
};

TEST(Scene, LifecycleOrder) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    GameObject* a = scene.CreateGameObject("a");
    a->AddComponent<Recorder>(&log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake"}));
    scene.Frame(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:Start", "a:Update"}));
}

TEST(Scene, TemplateAwakesWholeTreeAndStartsNextFrame) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    Template t{"thing", [&](Scene& s) {
                   GameObject* root = s.CreateGameObject("root");
                   root->AddComponent<Recorder>(&log, "root");
                   GameObject* child = s.CreateGameObject("child", root);
                   child->AddComponent<Recorder>(&log, "child");
                   return root;
               }};
    GameObject* copy = scene.Instantiate(t, {1, 2, 3}, Quaternion::identity());
    EXPECT_EQ(log, (std::vector<std::string>{"root:Awake", "child:Awake"}));
    EXPECT_EQ(copy->transform().Find("child")->Position(), (Vector3{1, 2, 3}));
    scene.Frame(1.0f / 60);
    EXPECT_EQ(log.size(), 6u);
}

TEST(Scene, InactiveObjectsGetNoHooksAndDestroyLeavesEmptyHandles) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    GameObject* parent = scene.CreateGameObject("p");
    GameObject* child = scene.CreateGameObject("c", parent);
    parent->SetActive(false);
    child->AddComponent<Recorder>(&log, "c");
    scene.Frame(1.0f / 60);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    scene.Frame(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:Start", "c:Update"}));

    Ref<GameObject> handle(child);
    Ref<Recorder> comp(child->GetComponent<Recorder>());
    scene.Destroy(parent);
    EXPECT_TRUE(handle);  // destruction happens at the end of the frame
    scene.Frame(1.0f / 60);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(comp);
    EXPECT_EQ(log.back(), "c:Destroy");
    EXPECT_EQ(scene.objectCount(), 0u);
}

// A component waiting to go live stays on the start list; a Start that destroys its object at
// once must take it off that list too, or the next frame would start a freed component.
TEST(Scene, WaitingComponentDestroyedByAStartIsNeverStarted) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    struct Killer : Component {
        GameObject* victim = nullptr;
        void Start() override { scene().DestroyImmediate(victim); }
    };
    GameObject* waiting = scene.CreateGameObject("waiting");
    auto* w = waiting->AddComponent<Recorder>(&log, "w");
    w->SetEnabled(false);
    GameObject* other = scene.CreateGameObject("other");
    other->AddComponent<Killer>()->victim = waiting;
    for (int f = 0; f < 3; ++f) scene.Frame(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"w:Awake", "w:Destroy"}));
    EXPECT_EQ(scene.objectCount(), 1u);
}

// The scene runs Update and LateUpdate only over classes that have them; one inherited from a
// base class, or kept private, still counts.
TEST(Scene, UpdatesInheritedOrPrivateStillRun) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    struct Ticking : Component {
        std::vector<std::string>* log = nullptr;
        void Update() override { log->push_back("update"); }
        void LateUpdate() override { log->push_back("late"); }
    };
    struct Inheriting : Ticking {};
    class Private : public Component {
    public:
        std::vector<std::string>* log = nullptr;

    private:
        void Update() override { log->push_back("private"); }
    };
    GameObject* o = scene.CreateGameObject("o");
    o->AddComponent<Inheriting>()->log = &log;
    o->AddComponent<Private>()->log = &log;
    scene.Frame(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "private", "late"}));
}

// FixedUpdate runs before each fixed step, so the steps of a long frame each meet what it did:
// here a falling body, seen a step further down each time.
TEST(Scene, FixedUpdateRunsBeforeEachFixedStep) {
    struct Watcher : Component {
        std::vector<float> heights;
        void FixedUpdate() override { heights.push_back(transform().Position().y); }
    };
    struct Case {
        float frame;
        float timeScale;
        size_t steps;
    };
    const Case cases[] = {{Time::fixedDeltaTime, 1.0f, 1}, {0.1f, 1.0f, 6}, {Time::maxFrameTime, 1.0f, 20},
                          {Time::maxFrameTime, 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        Scene scene;
        GameObject* o = scene.CreateGameObject("falling");
        o->transform().SetPosition({0.0f, 100.0f, 0.0f});
        o->AddComponent<Rigidbody>();
        o->AddComponent<SphereCollider>(0.5f);
        auto* watcher = o->AddComponent<Watcher>();
        scene.Frame(0.0f);  // starts it
        Time::SetTimeScale(c.timeScale);
        scene.Frame(c.frame);
        ASSERT_EQ(watcher->heights.size(), c.steps);
        if (c.steps == 0) continue;
        EXPECT_FLOAT_EQ(watcher->heights.front(), 100.0f);
        for (size_t i = 1; i < c.steps; ++i) EXPECT_LT(watcher->heights[i], watcher->heights[i - 1]);
        EXPECT_LT(o->transform().Position().y, watcher->heights.back());  // and the last step after it
    }
}

// The fixed steps are the scene's own: with nothing physical in it (so no physics world), a
// long frame still runs FixedUpdate once per step it holds.
TEST(Scene, FixedStepsNeedNoPhysicsWorld) {
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    Scene scene;
    auto* counter = scene.CreateGameObject("counter")->AddComponent<Counter>();
    scene.Frame(0.0f);
    scene.Frame(0.1f);
    EXPECT_EQ(counter->steps, 6);
}

TEST(Scene, LookUpsAndTags) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    GameObject* root = scene.CreateGameObject("root");
    GameObject* mid = scene.CreateGameObject("mid", root);
    GameObject* leaf = scene.CreateGameObject("leaf", mid);
    leaf->AddComponent<Recorder>(&log, "leaf");
    root->AddComponent<Recorder>(&log, "root");
    leaf->tag = "Runner";
    root->tag = "Runner";
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>()->id, "leaf");
    EXPECT_EQ(mid->GetComponentInParent<Recorder>()->id, "root");
    EXPECT_EQ(root->GetComponentInChildren<Recorder>()->id, "root");
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
    auto runners = scene.FindGameObjectsWithTag("Runner");
    ASSERT_EQ(runners.size(), 2u);
    EXPECT_EQ(runners[0], root);  // creation order
}

TEST(Scene, ParentingKeepsOrReplacesWorldPose) {
    Scene scene;
    GameObject* p = scene.CreateGameObject("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* c = scene.CreateGameObject("c");
    c->transform().SetPosition({10, 0, 5});
    c->transform().SetParent(&p->transform(), true);
    EXPECT_NEAR(c->transform().Position().z, 5.0f, 1e-4f);
    EXPECT_NEAR(c->transform().LocalPosition().x, -5.0f, 1e-4f);
    c->transform().SetParent(nullptr, true);
    c->transform().SetParent(&p->transform(), false);
    // Local (10, 0, 5) under a parent at (10, 0, 0) turned 90 degrees.
    EXPECT_NEAR(c->transform().Position().x, 15.0f, 1e-4f);
    EXPECT_NEAR(c->transform().Position().z, -10.0f, 1e-4f);
}

// What the physics world relies on: a move of any ancestor raises a transform's version and
// files its watch, also below transforms already dirty, and a change of parent never brings the
// version back to a value seen before.
TEST(Scene, AncestorMovesRaiseVersionsAndFileWatches) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("root");
    GameObject* middle = scene.CreateGameObject("middle", root);
    GameObject* leaf = scene.CreateGameObject("leaf", middle);
    GameObject* other = scene.CreateGameObject("other");
    std::vector<TransformWatch*> moved;
    TransformWatch watch;
    watch.moved = &moved;
    leaf->transform().SetWatch(&watch);

    std::vector<uint32_t> seen{leaf->transform().version()};
    auto expectNewVersionAndFiled = [&](const char* step) {
        SCOPED_TRACE(step);
        const uint32_t v = leaf->transform().version();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), v), 0);
        seen.push_back(v);
        EXPECT_EQ(moved.size(), 1u);
        EXPECT_TRUE(watch.filed);
        moved.clear();
        watch.filed = false;
    };
    root->transform().SetPosition({1, 0, 0});
    expectNewVersionAndFiled("root moved while all were dirty");
    (void)leaf->transform().Position();  // everything clean
    root->transform().SetPosition({2, 0, 0});
    expectNewVersionAndFiled("root moved while clean");
    middle->transform().SetLocalPosition({0, 1, 0});  // dirty again, watch filed
    moved.clear();
    watch.filed = false;
    root->transform().SetPosition({3, 0, 0});
    expectNewVersionAndFiled("root moved over a dirty middle");
    EXPECT_NEAR(leaf->transform().Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(leaf->transform().Position().y, 1.0f, 1e-5f);
    // Two moves: one change fewer than the old parent's, the sum a plain count would repeat.
    for (int i = 0; i < 2; ++i) other->transform().SetPosition({0, 0, static_cast<float>(i)});
    middle->transform().SetParent(&other->transform(), false);
    expectNewVersionAndFiled("middle moved under a parent with a different history");
    EXPECT_NEAR(leaf->transform().Position().z, 1.0f, 1e-5f);
    // Watches moved with the subtree: the old parent's moves no longer file it.
    root->transform().SetPosition({9, 0, 0});
    EXPECT_TRUE(moved.empty());
    other->transform().SetPosition({0, 0, 7});
    expectNewVersionAndFiled("new parent moved");
    leaf->transform().SetWatch(nullptr);
}

}  // namespace
