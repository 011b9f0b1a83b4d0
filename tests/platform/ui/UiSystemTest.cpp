#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"

using namespace platform;

namespace {

struct GameplayTouches : Component {
    int seen = 0;
    void Update() override { seen += Input::touchCount(); }
};

class UiSystemTest : public UiFixture {
protected:
    // A 200x100 button at `position` (canvas units from the centre) counting its clicks.
    Button* MakeButton(const char* name, Vector2 position, int* clicks, GameObject* parent = nullptr) {
        RectTransform* rt = Element(name, position, {200, 100}, parent);
        rt->gameObject()->AddComponent<Image>();
        auto* b = rt->gameObject()->AddComponent<Button>();
        b->onClick = [clicks] { ++*clicks; };
        return b;
    }
    // Canvas units from the centre to screen pixels (the default screen is the reference size).
    static Vector2 At(float x, float y) { return {540 + x, 960 + y}; }
};

TEST_F(UiSystemTest, TapClicksTheTopmostControlUnderThePoint) {
    int start = 0, settings = 0, overlay = 0;
    Button* startButton = MakeButton("start", {0, 0}, &start);
    MakeButton("settings", {150, 0}, &settings);  // overlaps the start button's right part, drawn later

    EXPECT_TRUE(UiSystem::Tap(At(-50, 0)));
    EXPECT_TRUE(UiSystem::Tap(At(80, 0)));  // in both: the later sibling is on top
    EXPECT_FALSE(UiSystem::Tap(At(-400, 0)));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(settings, 1);

    startButton->interactable = false;
    EXPECT_FALSE(UiSystem::Tap(At(-50, 0)));
    startButton->interactable = true;
    startButton->gameObject()->SetActive(false);
    EXPECT_FALSE(UiSystem::Tap(At(-50, 0)));
    startButton->gameObject()->SetActive(true);

    // A label over the button is not a raycast target: the press goes through to the button.
    Element("caption", {0, 0}, {200, 100}, startButton->gameObject())->gameObject()->AddComponent<Label>();
    EXPECT_TRUE(UiSystem::Tap(At(-50, 0)));
    EXPECT_EQ(start, 2);

    // A panel on a canvas sorted above blocks what is below it.
    GameObject* top = scene.CreateGameObject("overlayCanvas");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    RectTransform* blocker = Element("blocker", {0, 0}, {0, 0}, top);
    blocker->Stretch();
    blocker->gameObject()->AddComponent<Image>();
    EXPECT_FALSE(UiSystem::Tap(At(-50, 0)));
    EXPECT_EQ(start, 2);
    MakeButton("resume", {0, 300}, &overlay, top);
    EXPECT_TRUE(UiSystem::Tap(At(0, 300)));
    EXPECT_EQ(overlay, 1);
}

TEST_F(UiSystemTest, TouchesOnControlsClickThemAndNeverReachGameplay) {
    int clicks = 0;
    MakeButton("start", {0, 0}, &clicks);
    auto* game = scene.CreateGameObject("game")->AddComponent<GameplayTouches>();
    ScriptedInput script;
    script.Tap(0, At(0, 0))                            // a click
        .Down(3, At(0, 0)).Move(4, At(0, 400)).Up(5, At(0, 400))  // pressed, dragged off, released: no click
        .Down(7, At(0, 0)).Cancel(8);                  // cancelled: no click
    Input::SetSource(&script);
    for (int i = 0; i < 10; ++i) scene.Frame(1.0f / 60);
    Input::SetSource(nullptr);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(game->seen, 0);

    // A drag on the road is gameplay's: Began, Moved, Ended over three frames.
    script.Drag(10, At(0, -600), At(100, -600), 1);
    Input::SetSource(&script);
    for (int i = 0; i < 5; ++i) scene.Frame(1.0f / 60);
    Input::SetSource(nullptr);
    EXPECT_EQ(game->seen, 3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiSystemTest, ButtonPressStateAndToggle) {
    int clicks = 0;
    Button* b = MakeButton("b", {0, 0}, &clicks);
    Input::PointerDown(0, At(0, 0));
    scene.Frame(1.0f / 60);
    EXPECT_TRUE(b->pressed());
    Input::PointerUp(0, At(0, 0));
    scene.Frame(1.0f / 60);
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(clicks, 1);

    RectTransform* rt = Element("vibration", {0, 400}, {100, 100});
    rt->gameObject()->AddComponent<Image>();
    auto* toggle = rt->gameObject()->AddComponent<Toggle>();
    std::vector<bool> changes;
    toggle->onValueChanged = [&](bool on) { changes.push_back(on); };
    UiSystem::Tap(At(0, 400));
    UiSystem::Tap(At(0, 400));
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(toggle->isOn());
}

}  // namespace
