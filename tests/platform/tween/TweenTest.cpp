/*
 * Drives tweens and sequences through a real Scene in fixed steps of 1/60 s and checks the
 * property values, callbacks and handle states they leave behind. The fixture tests create tweens,
 * advance a chosen number of frames and then assert, so frame counts translate directly to
 * seconds. Tweens and the time scale are reached through static calls, so whatever one step leaves
 * running can still act on later steps of the same test. The easing curves are checked first on
 * their own, without a scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/visual/Camera.h"

using namespace platform;

namespace {

// The frame counts below rest on this step: 30 frames are half a second, 6 are 0.1 s. Changing it
// shifts the expected values and completion frames.
constexpr float kDt = 1.0f / 60.0f;

// Each test gets a fresh scene. The scene owns what object and t point to, so neither may be used
// after the object is destroyed.
struct TweenFixture : ::testing::Test {
    Scene scene;
    GameObject* object = nullptr;
    Transform* t = nullptr;
    void SetUp() override {
        object = scene.CreateGameObject("moved");
        t = &object->transform();
    }
    // The time scale is static and outlives the scene, so without this reset a test that changes
    // it would alter the speed of the next one.
    void TearDown() override { Time::SetTimeScale(1.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kDt);
    }
    float X() const { return t->LocalPosition().x; }
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Easing, EndPointsAreExactAndCurvesHaveTheirShape) {
    // Walks the enum by value, so an ease is covered only if it lies between Linear and
    // InOutBounce. The comparison is exact because later tests expect finished tweens to equal
    // their targets without rounding drift.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_EQ(Easing::Evaluate(static_cast<Ease>(e), 0.0f), 0.0f) << e;
        EXPECT_EQ(Easing::Evaluate(static_cast<Ease>(e), 1.0f), 1.0f) << e;
    }
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The values follow from the curve formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75,
    // InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and OutSine at 1/3 is sin(30 degrees) = 0.5.
    for (const Case& c : std::vector<Case>{{Ease::Linear, 0.3f, 0.3f},
                                           {Ease::OutQuad, 0.5f, 0.75f},
                                           {Ease::InQuad, 0.5f, 0.25f},
                                           {Ease::InOutCubic, 0.25f, 0.0625f},
                                           {Ease::InOutCubic, 0.5f, 0.5f},
                                           {Ease::OutBounce, 0.5f, 0.765625f},
                                           {Ease::OutSine, 1.0f / 3.0f, 0.5f}})
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots
    EXPECT_EQ(Easing::Evaluate(Ease::OutQuad, 2.0f), 1.0f);   // clamped
}

// The cases share one object and run in table order, each starting from what the previous one
// left. Reordering them breaks expectations: after the second case t stays under the parent at x =
// 10, so a local x of -5 later reads as a world x of 5 in MoveY.
TEST_F(TweenFixture, EveryPropertyReachesItsEndValue) {
    auto* parent = scene.CreateGameObject("parent");
    parent->transform().SetPosition({10, 0, 0});
    auto* camera = object->AddComponent<Camera>();
    auto* image = object->AddComponent<Image>();
    auto* rect = object->AddComponent<RectTransform>();
    auto* audio = object->AddComponent<AudioSource>();
    struct Case {
        std::string name;
        std::function<void()> start;
        std::function<bool()> atEnd;
    };
    // Used where the world position is derived through the parent and may round. The tolerance
    // still catches an early finish: one frame before the end OutQuad has 1/3600 of the way left,
    // which for the 10 units of Move is about 0.0028.
    auto near = [](float a, float b) { return std::abs(a - b) < 1e-4f; };
    auto nearV = [&](Vector3 a, Vector3 b) { return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z); };
    std::vector<Case> cases = {
        {"LocalMove", [&] { Tween::LocalMove(*t, {1, 2, 3}, 1); }, [&] { return t->LocalPosition() == Vector3{1, 2, 3}; }},
        {"Move under a parent",
         [&] {
             t->SetParent(&parent->transform(), false);
             Tween::Move(*t, {1, 2, 3}, 1);
         },
         [&] { return nearV(t->Position(), {1, 2, 3}) && nearV(t->LocalPosition(), {-9, 2, 3}); }},
        {"LocalMoveX/Z together",
         [&] {
             t->SetLocalPosition({0, 7, 0});
             Tween::LocalMoveX(*t, -5, 1).SetEase(Ease::Linear);
             Tween::LocalMoveZ(*t, -30, 0.5f).SetEase(Ease::Linear);
         },
         [&] { return t->LocalPosition() == Vector3{-5, 7, -30}; }},
        {"LocalMoveY", [&] { Tween::LocalMoveY(*t, -1.88f, 1); },
         [&] { return t->LocalPosition() == Vector3{-5, -1.88f, -30}; }},
        {"MoveY", [&] { Tween::MoveY(*t, 4, 1); }, [&] { return near(t->Position().y, 4) && near(t->Position().x, 5); }},
        {"Scale", [&] { Tween::Scale(*t, 0.25f, 1); }, [&] { return t->LocalScale() == Vector3{0.25f, 0.25f, 0.25f}; }},
        {"LocalRotate", [&] { Tween::LocalRotate(*t, {0, 25, 90}, 1); },
         [&] { return t->LocalRotation() == Quaternion::Euler(0, 25, 90); }},
        {"FieldOfView", [&] { Tween::FieldOfView(*camera, 75, 1); }, [&] { return camera->fieldOfView == 75; }},
        {"FillAmount", [&] { Tween::FillAmount(*image, 0.25f, 1); }, [&] { return image->fillAmount() == 0.25f; }},
        {"AnchorPosX", [&] { Tween::AnchorPosX(*rect, -77, 1); }, [&] { return rect->anchoredPosition == Vector2{-77, 0}; }},
        {"AnchorPos", [&] { Tween::AnchorPos(*rect, {60, -0.5f}, 1); },
         [&] { return rect->anchoredPosition == Vector2{60, -0.5f}; }},
        {"Volume", [&] { Tween::Volume(*audio, 0.1f, 1); }, [&] { return audio->volume() == 0.1f; }},
    };
    for (auto& c : cases) {
        c.start();
        // A one-second tween must be unfinished after 59 frames and exactly done after 60. In the
        // X/Z case the Z part ends at frame 30 and has to hold its value while X is still moving.
        Frames(59);
        EXPECT_FALSE(c.atEnd()) << c.name << " already at its end one frame early";
        Frames(1);
        EXPECT_TRUE(c.atEnd()) << c.name;
        // Finished tweens must also leave the active set, otherwise they would keep writing during
        // the next case.
        EXPECT_EQ(Tween::ActiveCount(), 0) << c.name;
    }
}

TEST_F(TweenFixture, StartValueIsTakenAtTheFirstUpdateNotAtCreation) {
    Tween::LocalMoveX(*t, 10, 1).SetEase(Ease::Linear);
    t->SetLocalPosition({5, 0, 0});  // moved after creation, before the tween ever ran
    // The range is 5 to 10, so one frame adds 5/60. A start value taken at creation would have
    // been 0 and given about 0.17 here.
    Frames(1);
    EXPECT_NEAR(X(), 5.0f + 5.0f / 60.0f, 1e-4f);
    Frames(29);
    EXPECT_NEAR(X(), 7.5f, 1e-3f);
}

TEST_F(TweenFixture, DefaultEaseIsOutQuadAndCompletesOnceInTheFrameItsTimeIsUp) {
    int completed = 0;
    int64_t completedFrame = 0;
    // Moves the frame counter to 1 before the tween is created, which is why completion 60 frames
    // later is expected at frame 61.
    Frames(1);
    Tween::LocalMoveX(*t, 1, 1).OnComplete([&] {
        ++completed;
        completedFrame = Time::frameCount();
    });
    Frames(30);  // half a second
    EXPECT_NEAR(X(), 0.75f, 1e-3f);
    // Runs ten frames past the end, so a callback that fired again after completion would be
    // counted.
    Frames(40);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(completedFrame, 61);  // one second after it was created, like a routine's wait
    EXPECT_EQ(X(), 1.0f);
}

TEST_F(TweenFixture, RestartAndYoyoLoops) {
    struct Case {
        LoopType type;
        float atOneAndHalf, atEnd;
    };
    // At 1.5 s both types read 0.5, Restart on its way up and Yoyo on its way down, so that sample
    // cannot tell them apart. The Yoyo branch adds one at 1.75 s, where it reads 0.25 and Restart
    // would read 0.75. Both branches run 30 frames in total and end at 2 s.
    for (const Case& c : {Case{LoopType::Restart, 0.5f, 1.0f}, Case{LoopType::Yoyo, 0.5f, 0.0f}}) {
        t->SetLocalPosition({0, 0, 0});
        int completed = 0;
        Tween::LocalMoveX(*t, 1, 1).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] { ++completed; });
        Frames(45);
        EXPECT_NEAR(X(), 0.75f, 1e-3f);
        Frames(45);  // 1.5 s: half way through the second loop
        EXPECT_NEAR(X(), c.atOneAndHalf, 1e-3f);
        if (c.type == LoopType::Yoyo) {
            Frames(15);
            EXPECT_NEAR(X(), 0.25f, 1e-3f);  // on its way back
            Frames(15);
        } else {
            Frames(30);
        }
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(X(), c.atEnd);
    }
    // Forever: still going after a long time, never completes.
    t->SetLocalPosition({3.6f, 0, 0});
    bool completed = false;
    // A leg of 1.2 s is 72 frames, so 720 frames make ten legs and, ten being even, end back at
    // 3.6. Another 36 frames are half a leg, which crosses 0.
    TweenHandle slide = Tween::LocalMoveX(*t, -3.6f, 1.2f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        completed = true;
    });
    Frames(60 * 12);  // ten legs: back at the start side
    EXPECT_NEAR(X(), 3.6f, 1e-3f);
    Frames(36);
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    EXPECT_TRUE(slide.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenFixture, KillStopsWithoutCompleting) {
    auto* other = scene.CreateGameObject("other");
    auto* camera = object->AddComponent<Camera>();
    int completed = 0;
    Tween::LocalMoveX(*t, 1, 1).OnComplete([&] { ++completed; });
    Tween::Scale(*t, 2, 1).OnComplete([&] { ++completed; });
    TweenHandle fov = Tween::FieldOfView(*camera, 90, 1).OnComplete([&] { ++completed; });
    TweenHandle elsewhere = Tween::LocalMoveY(other->transform(), 1, 1);
    Frames(31);
    float stoppedAt = X();
    // Killing by target matches the exact pointer: the move and the scale both belong to the
    // transform, while the field of view belongs to the camera and survives until it is killed by
    // that.
    EXPECT_EQ(Tween::Kill(t), 2);
    EXPECT_FALSE(Tween::IsTweening(t));
    EXPECT_TRUE(fov.IsActive());
    EXPECT_EQ(Tween::Kill(camera), 1);
    EXPECT_FALSE(fov.IsActive());
    // Long enough for the killed tweens to have finished had they still been running, and for the
    // untouched one on the other object to complete.
    Frames(60);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(X(), stoppedAt);
    EXPECT_FALSE(elsewhere.IsActive());  // it completed
    EXPECT_EQ(other->transform().LocalPosition().y, 1.0f);

    // By handle, by object (its transform and its components), and all at once.
    TweenHandle h = Tween::LocalMoveX(*t, 5, 1);
    h.Kill();
    h.Kill();  // a second kill, and calls on a dead handle, do nothing
    h.SetEase(Ease::Linear).SetLoops(3);
    EXPECT_FALSE(h.IsActive());
    Tween::LocalMoveX(*t, 5, 1);
    Tween::FieldOfView(*camera, 30, 1);
    Tween::LocalMoveX(other->transform(), 5, 1);
    // Counts the transform's and the camera's tweens. The handle killed above no longer counts,
    // and the other object's tween is left as the single one for KillAll.
    EXPECT_EQ(Tween::Kill(object), 2);
    EXPECT_EQ(Tween::KillAll(), 1);
    Frames(70);
    EXPECT_EQ(X(), stoppedAt);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenFixture, DurationZeroAppliesAtCreation) {
    auto* camera = object->AddComponent<Camera>();
    bool completed = false;
    Tween::LocalMove(*t, {0, 0, 0}, 0);
    Tween::LocalRotate(*t, {-15, 0, 0}, 0);
    Tween::FieldOfView(*camera, 65, 0).OnComplete([&] { completed = true; });
    EXPECT_EQ(camera->fieldOfView, 65);
    // Euler angles are read back in the range from 0 to 360, so -15 appears as 345.
    EXPECT_NEAR(t->LocalEulerAngles().x, 345, 1e-3f);
    EXPECT_FALSE(completed);  // its callback was only just attached
    Frames(1);
    EXPECT_TRUE(completed);

    // Placed in a sequence or delayed, it waits for its turn instead.
    TweenHandle later = Tween::LocalMoveX(*t, 4, 0);
    Tween::Sequence().AppendInterval(0.5f).Append(later);
    TweenHandle delayed = Tween::LocalMoveY(*t, 9, 0).SetDelay(0.25f);
    // Although a lone zero-duration tween applies at creation, neither of these may leave a trace
    // on the position before its turn.
    EXPECT_EQ(t->LocalPosition(), Vector3(0, 0, 0));
    // The delay is up at 15 frames and the interval at 30. One frame is added to each check, at 16
    // and 31, so float rounding of the summed time cannot decide the result.
    Frames(16);
    EXPECT_EQ(t->LocalPosition(), Vector3(0, 9, 0));
    Frames(15);
    EXPECT_EQ(t->LocalPosition(), Vector3(4, 9, 0));
    EXPECT_FALSE(delayed.IsActive());
}

TEST_F(TweenFixture, TimeScaleZeroFreezes) {
    Tween::LocalMoveX(*t, 1, 1).SetEase(Ease::Linear);
    Frames(31);
    float x = X();
    Time::SetTimeScale(0.0f);
    Frames(300);
    EXPECT_EQ(X(), x);
    Time::SetTimeScale(2.0f);  // and runs faster in scaled time
    // 31 of 60 frames are done, and the remaining 29 pass at double speed in 14.5, so 15 frames
    // reach the end.
    Frames(15);
    EXPECT_EQ(X(), 1.0f);
}

TEST_F(TweenFixture, DestroyedTargetsTweenEndsSilently) {
    auto* child = scene.CreateGameObject("child", object);
    bool completed = false;
    TweenHandle h = Tween::LocalMoveX(child->transform(), 1, 1).OnComplete([&] { completed = true; });
    TweenSequence s = Tween::Sequence().Append(Tween::Scale(child->transform(), 2, 0.5f)).AppendCallback([&] {
        completed = true;
    });
    Frames(10);
    // Destruction is deferred, so one more frame has to run before the tweens on the child are
    // expected to be gone.
    scene.Destroy(object);  // takes the child with it at the end of the frame
    Frames(1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(s.IsActive());
    Frames(60);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::ActiveCount(), 0);

    // A callback that removes the next tween's object at once: the sequence stops there.
    auto* doomed = scene.CreateGameObject("doomed");
    // Both the getter and the setter raise this flag; the getter's comma expression sets it and
    // then yields 0. It staying false proves that the joined tween never even read its start value
    // after its object was removed.
    bool touched = false;
    TweenSequence removal =
        Tween::Sequence()
            .AppendCallback([&] { scene.DestroyImmediate(doomed); })
            .Join(Tween::To<float>([&] { return touched = true, 0.0f; }, [&](float) { touched = true; }, 1.0f, 0.5f,
                                   nullptr, doomed))
            .OnComplete([&] { completed = true; });
    Frames(40);
    EXPECT_FALSE(touched);
    EXPECT_FALSE(removal.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenFixture, NumericEulerRotationGoesAllTheWayRound) {
    // FastBeyond360 interpolates the angle numbers themselves, so yaw really passes through 90,
    // 180 and 270. Interpolating between rotations would see 0 and 360 as the same and not move.
    Tween::LocalRotate(*t, {0, 360, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(15);
    ExpectNear(t->Forward(), {1, 0, 0});  // yaw 90
    Frames(15);
    ExpectNear(t->Forward(), {0, 0, -1});  // yaw 180 half way
    Frames(30);
    ExpectNear(t->Forward(), {0, 0, 1});  // one full turn, back at the start
    EXPECT_LT(Quaternion::Angle(t->LocalRotation(), Quaternion::identity()), 0.01f);

    // The shortest way to the same rotation goes nowhere.
    Tween::LocalRotate(*t, {0, 360, 0}, 1, RotateMode::Fast);
    // The tween still has 29 frames to go when the spin below starts. It runs out well before the
    // next check, so by then only the spin sets the rotation.
    Frames(31);
    ExpectNear(t->Forward(), {0, 0, 1});

    // Restart loops spin on and on, one turn per loop.
    Tween::LocalRotate(*t, {0, 360, 0}, 0.5f, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
    // One loop is 30 frames, so this is four and a half turns, leaving yaw at 180.
    Frames(30 * 4 + 15);
    ExpectNear(t->Forward(), {0, 0, -1});
}

TEST_F(TweenFixture, JoinRunsWithThePreviousAppendAndLaterTweensStartFromWhereTheyFindTheProperty) {
    bool completed = false;
    Tween::Sequence()
        .Append(Tween::LocalMoveX(*t, 1, 1).SetEase(Ease::Linear))
        .Join(Tween::LocalMoveY(*t, 2, 1).SetEase(Ease::Linear))
        .Append(Tween::LocalMoveX(*t, 0, 0.5f).SetEase(Ease::Linear))  // made when x was 0
        .OnComplete([&] { completed = true; });
    // Halfway through the first second the joined pair has moved together: x is 0.5 of 1 and y is
    // 1 of 2. The whole sequence lasts 1.5 s, since the join adds no time.
    Frames(30);
    ExpectNear(t->LocalPosition(), {0.5f, 1, 0}, 1e-3f);
    Frames(45);  // 1.25 s: the last tween runs from 1 (where the first left x) toward 0
    ExpectNear(t->LocalPosition(), {0.5f, 2, 0}, 1e-3f);
    EXPECT_FALSE(completed);
    Frames(15);
    EXPECT_TRUE(completed);
    EXPECT_EQ(t->LocalPosition(), Vector3(0, 2, 0));
}

TEST_F(TweenFixture, IntervalsAndCallbacksFireAtTheirPlaceOncePerLoop) {
    std::vector<std::string> log;
    auto* image = object->AddComponent<Image>();
    image->SetFillAmount(0);
    // The loading circle: fill up, switch direction, empty, switch back, forever.
    TweenSequence circle = Tween::Sequence()
                               .Append(Tween::FillAmount(*image, 1, 0.5f))
                               .AppendCallback([&] { log.push_back("cw"); })
                               .Append(Tween::FillAmount(*image, 0, 0.5f))
                               .AppendCallback([&] { log.push_back("ccw"); })
                               .SetLoops(-1);
    // The fill ends at frame 30 and the callback behind it must fire in that same frame, not one
    // later. A full loop is 60 frames, so the two further seconds below add two pairs of entries.
    Frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"cw"}));
    EXPECT_NEAR(image->fillAmount(), 1.0f, 1e-4f);
    Frames(30);
    EXPECT_EQ(log.size(), 2u);
    Frames(60 * 2);
    EXPECT_EQ(log, (std::vector<std::string>{"cw", "ccw", "cw", "ccw", "cw", "ccw"}));
    Frames(15);
    EXPECT_GT(image->fillAmount(), 0.5f);  // filling again from empty
    // The circle loops forever and writes to the same log, so left alive it would add entries to
    // the checks that follow.
    circle.Kill();

    // The trampoline's bounce: down, up with a bounce, hold, back; 1.55 s in all.
    log.clear();
    t->SetLocalPosition({0, 0, 0});
    Tween::Sequence()
        .Append(Tween::LocalMoveY(*t, -0.09f, 0.1f))
        .Append(Tween::LocalMoveY(*t, 0.17f, 0.2f).SetEase(Ease::OutBounce))
        .AppendInterval(1.0f)
        .AppendCallback([&] { log.push_back("held"); })
        .Append(Tween::LocalMoveY(*t, 0.0f, 0.25f))
        .OnComplete([&] { log.push_back("done"); });
    // The steps end at frames 6, 18, 78 and 93. The checks fall at 6, at 36 inside the hold, at 78
    // when the callback fires, at 92 one frame before the end, and at 93.
    Frames(6);
    EXPECT_FLOAT_EQ(t->LocalPosition().y, -0.09f);
    Frames(30);
    EXPECT_FLOAT_EQ(t->LocalPosition().y, 0.17f);
    EXPECT_TRUE(log.empty());
    Frames(42);  // 1.3 s
    EXPECT_EQ(log, (std::vector<std::string>{"held"}));
    Frames(14);
    EXPECT_EQ(log.size(), 1u);
    Frames(1);  // 1.55 s
    EXPECT_EQ(log, (std::vector<std::string>{"held", "done"}));
    EXPECT_EQ(t->LocalPosition().y, 0.0f);
}

TEST_F(TweenFixture, CallbacksMayStartAndKillTweensSafely) {
    int ran = 0;
    // Loops forever, so it can only become inactive through the Kill in the callback below.
    TweenHandle spin = Tween::LocalMoveX(*t, 1, 0.1f).SetLoops(-1);
    Tween::LocalMoveY(*t, 1, 0.1f).OnComplete([&] {
        ++ran;
        Tween::Kill(t);  // its own target, itself included, from inside its own callback
        // Takes three frames and is finished by frame 9, before the KillAll at frame 12, which is
        // why y ends at -1.
        Tween::LocalMoveY(*t, -1, 0.05f);
    });
    // A callback that kills everything, its own sequence included, and starts many more
    // tweens: the pool grows while the manager walks it.
    Tween::Sequence()
        .AppendInterval(0.2f)
        .AppendCallback([&] {
            ++ran;
            Tween::KillAll();
            for (int i = 0; i < 200; ++i) Tween::LocalMoveZ(*t, static_cast<float>(i), 0.5f);
        })
        .AppendCallback([&] { ran += 100; });  // never: the sequence is gone
    Frames(6);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(spin.IsActive());
    Frames(6);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(Tween::ActiveCount(), 200);
    Frames(30);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    // All 200 tweens end in the same frame and write the same z. The one created last writes last,
    // so its value stays.
    EXPECT_EQ(t->LocalPosition().z, 199.0f);
    EXPECT_EQ(t->LocalPosition().y, -1.0f);
    EXPECT_EQ(ran, 2);
}

TEST_F(TweenFixture, RelativeDelayedAndGenericTweens) {
    t->SetLocalPosition({1, 1, 1});
    // A relative end value is added to the start, so (1, 1, 1) plus (0, 2, 0) gives (1, 3, 1).
    // Delay and duration together fill the 60 frames.
    Tween::LocalMove(*t, {0, 2, 0}, 0.5f).SetRelative().SetDelay(0.5f);
    Color tint = Color::white();
    Tween::To<Color>([&] { return tint; }, [&](Color c) { tint = c; }, Color::clear(), 1.0f, &tint).SetEase(Ease::Linear);
    Frames(29);
    EXPECT_EQ(t->LocalPosition(), Vector3(1, 1, 1));  // still waiting out its delay
    // Alpha falls linearly from 1 to 0 over 60 frames, so after 29 of them 31/60 is left.
    EXPECT_NEAR(tint.a, 31.0f / 60.0f, 1e-3f);
    Frames(31);
    EXPECT_EQ(t->LocalPosition(), Vector3(1, 3, 1));
    EXPECT_EQ(tint, Color::clear());
}

}  // namespace
