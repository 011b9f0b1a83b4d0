/*
 * Checks how raw pointer events become per-frame touches. Events are queued on the static Input
 * class, and nothing shows in touchCount or GetTouch until Latch turns them into the next frame's
 * touches. Most tests call Latch by hand to step one frame at a time; the last lets Scene::Frame
 * do it, with a script as source and a probe component recording what Update sees. Since Input is
 * shared by all tests, the fixture resets it around each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

using namespace platform;

namespace {

// A UI that owns the left half of the screen.
struct LeftHalfUi : UiInputTarget {
    // Kept in arrival order, so a test can compare the whole sequence and catch extra calls as
    // well as missing ones.
    std::vector<std::string> calls;
    bool HitTest(Vector2 p) override { return p.x < 500; }
    void PointerDown(int id, Vector2) override { calls.push_back("down" + std::to_string(id)); }
    void PointerMove(int id, Vector2) override { calls.push_back("move" + std::to_string(id)); }
    void PointerUp(int id, Vector2) override { calls.push_back("up" + std::to_string(id)); }
    void PointerCancel(int id) override { calls.push_back("cancel" + std::to_string(id)); }
};

// What gameplay sees, read in Update like the player's steering does.
struct TouchProbe : Component {
    // One entry per Update, empty when there are no touches, so an index here is a frame number
    // and lines up with backKey.
    std::vector<std::vector<Touch>> frames;
    std::vector<bool> backKey;
    void Update() override {
        std::vector<Touch> now;
        for (int i = 0; i < Input::touchCount(); ++i) now.push_back(Input::GetTouch(i));
        frames.push_back(now);
        backKey.push_back(Input::BackKeyDown());
    }
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetUiTarget(nullptr);
        Input::SetSource(nullptr);
    }
    // Clears again afterwards, so no source or UI target pointing at a test's local object stays
    // registered for later tests.
    void TearDown() override { SetUp(); }
};

TEST_F(InputTest, PhasesFollowTheFingerAcrossFrames) {
    Input::PointerDown(0, {100, 200});
    Input::Latch();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));

    // With no new event, a held finger is still reported, now as Stationary.
    Input::Latch();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // Two moves before one latch merge: the last position wins, and the delta runs from the
    // previous latched position, (130, 205) - (100, 200) = (30, 5).
    Input::PointerMove(0, {110, 200});
    Input::PointerMove(0, {130, 205});
    Input::Latch();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 205));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, 5));

    // An ended touch stays visible for exactly one latch, so gameplay can react to it, and is gone
    // at the next.
    Input::PointerUp(0, {130, 205});
    Input::Latch();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    Input::Latch();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, NothingArrivingBetweenFramesIsLost) {
    // A tap shorter than a frame: Began, then Ended where it was released.
    Input::PointerDown(3, {10, 10});
    // This move gets no phase of its own; it is folded into the Ended delta, 20 - 10 = 10.
    Input::PointerMove(3, {14, 10});
    Input::PointerUp(3, {20, 10});
    Input::Latch();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 10));
    Input::Latch();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 10));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));

    // Two taps of one finger in one frame: the second waits for the frame after the first ends.
    Input::Latch();
    Input::PointerDown(0, {1, 1});
    Input::PointerUp(0, {1, 1});
    Input::PointerDown(0, {2, 2});
    Input::PointerUp(0, {2, 2});
    std::vector<TouchPhase> phases;
    std::vector<float> xs;
    // Five latches are one more than the four phases need, so a repeated or lingering phase would
    // show up as a fifth entry.
    for (int f = 0; f < 5; ++f) {
        Input::Latch();
        for (int i = 0; i < Input::touchCount(); ++i) {
            phases.push_back(Input::GetTouch(i).phase);
            xs.push_back(Input::GetTouch(i).position.x);
        }
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_EQ(xs, (std::vector<float>{1, 1, 2, 2}));
}

TEST_F(InputTest, FingersKeepTheOrderTheyWentDownIn) {
    // The higher id goes down first, so ordering by finger id would fail here.
    Input::PointerDown(7, {1, 0});
    Input::PointerDown(2, {2, 0});
    Input::Latch();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    Input::PointerCancel(7);
    Input::Latch();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    // The canceled finger drops out after its one reported frame, and finger 2 moves from index 1
    // to 0; an index does not identify a finger across frames.
    Input::Latch();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    // Out of range: a safe value rather than a crash.
    EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, TouchesStartingOnTheUiAreHiddenFromGameplayForTheirWholeLife) {
    LeftHalfUi ui;
    Input::SetUiTarget(&ui);
    Input::PointerDown(0, {100, 100});  // on the UI
    Input::PointerDown(1, {800, 100});  // on the game
    Input::Latch();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

    Input::PointerMove(0, {900, 100});  // the UI's finger wanders over the game: still the UI's
    Input::Latch();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

    Input::PointerUp(0, {900, 100});
    Input::PointerMove(1, {300, 100});  // the game's finger wanders over the UI: still the game's
    Input::Latch();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Finger 1 never appears, even though its move to x = 300 passes HitTest: ownership is settled
    // at the down event.
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"down0", "move0", "up0"}));
}

TEST_F(InputTest, ScriptedInputDrivesTheSceneFrames) {
    Scene scene;
    auto* probe = scene.CreateGameObject("probe")->AddComponent<TouchProbe>();
    ScriptedInput script;
    // The 60 units from 100 to 160 are covered in two moves of 30, which is the delta checked
    // below; Back(2) must show at index 2 of backKey and nowhere else.
    script.Drag(1, {100, 50}, {160, 50}, 2).Back(2);
    Input::SetSource(&script);
    for (int i = 0; i < 6; ++i) scene.Frame(1.0f / 60);
    Input::SetSource(nullptr);
    EXPECT_TRUE(script.finished());

    // Update runs from the first frame; the script's frame 0 is that frame's latch.
    ASSERT_EQ(probe->frames.size(), 6u);
    std::vector<TouchPhase> phases;
    for (auto& f : probe->frames)
        if (!f.empty()) phases.push_back(f[0].phase);
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_EQ(probe->frames[3][0].position, Vector2(160, 50));
    EXPECT_EQ(probe->frames[2][0].deltaPosition, Vector2(30, 0));
    EXPECT_EQ(probe->backKey, (std::vector<bool>{false, false, true, false, false, false}));
}

}  // namespace
