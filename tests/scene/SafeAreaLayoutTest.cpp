// The game's screens inside a notched phone's safe area: with the insets such a phone reports
// (48 px at the top for the notch, 34 px at the bottom for the home bar, more at a denser
// screen) nothing the menu, the settings, the race's HUD, the pause screen or the end screen
// draws reaches into them, from a tall phone (9:21) to a landscape window (16:9).
#include <string>
#include <vector>

#include "game/EndScreenResults.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "runners/PlayerScript.h"
#include "scene/GameSceneFixture.h"

namespace {

using platform::Rect;

struct Phone {
    int width, height;
    float pixelsPerPoint;  // the insets grow with the screen's density
};

// 9:21, 9:19.5, 9:16, 3:4, 4:3 and 16:9; at one and at three pixels per point.
const Phone kPhones[] = {{360, 840, 1}, {1080, 2520, 3}, {1170, 2532, 3}, {360, 640, 1}, {1080, 1920, 3},
                         {768, 1024, 1}, {1024, 768, 1}, {640, 360, 1}, {1920, 1080, 3}};
constexpr float kTopInset = 48.0f;
constexpr float kBottomInset = 34.0f;

bool Inside(const Rect& r, const Rect& area) {
    constexpr float slack = 0.5f;  // rounding of the layout's pixel rects
    return r.xMin() >= area.xMin() - slack && r.yMin() >= area.yMin() - slack && r.xMax() <= area.xMax() + slack &&
           r.yMax() <= area.yMax() + slack;
}

bool OnScreen(const Rect& r) {
    return r.xMax() > 0.0f && r.yMax() > 0.0f && r.xMin() < platform::Screen::width() && r.yMin() < platform::Screen::height();
}

class SafeAreaLayoutTest : public GameSceneFixture {
protected:
    void TearDown() override {
        platform::Screen::Reset();
        GameSceneFixture::TearDown();
    }

    // Every graphic of the game's canvas that shows on the screen lies inside the safe area,
    // on every phone. (A panel slid off the screen to hide is not showing.)
    void CheckEveryPhone(const std::string& when) {
        for (const Phone& phone : kPhones) {
            platform::Screen::SetSize(phone.width, phone.height);
            Rect area(0.0f, kBottomInset * phone.pixelsPerPoint, static_cast<float>(phone.width),
                      phone.height - (kTopInset + kBottomInset) * phone.pixelsPerPoint);
            platform::Screen::SetSafeArea(area);
            SCOPED_TRACE(when + " at " + std::to_string(phone.width) + "x" + std::to_string(phone.height));
            int showing = 0;
            for (platform::Graphic* graphic : scene->Find("Canvas")->GetComponentsInChildren<platform::Graphic>(false)) {
                if (!graphic->enabled() || graphic->color.a <= 0.0f) continue;
                Rect r = graphic->rectTransform()->ScreenRect();
                if (!OnScreen(r)) continue;
                ++showing;
                EXPECT_TRUE(Inside(r, area)) << graphic->gameObject()->name << " at [" << r.x << ", " << r.y << ", "
                                             << r.width << ", " << r.height << "]";
            }
            EXPECT_GT(showing, 3) << "nothing shows";
        }
        platform::Screen::Reset();
    }
};

}  // namespace

TEST_F(SafeAreaLayoutTest, EveryScreenStaysInsideANotchedPhonesSafeArea) {
    Build();
    ASSERT_TRUE(StepToMenu());
    CheckEveryPhone("the menu");
    gm->ShowSettingsMenu();
    StepSeconds(0.6f);
    CheckEveryPhone("the settings");
    gm->ShowSettingsMenu();
    StepSeconds(0.6f);
    gm->OpenFlagMenu();
    StepFrames(2);
    CheckEveryPhone("the flag picker");
    gm->CloseFlagMenu();

    ASSERT_TRUE(StartRaceToGo());
    StepSeconds(1.0f);
    ASSERT_TRUE(gm->pauseButton->activeInHierarchy());
    CheckEveryPhone("the race's HUD");
    gm->SwitchPauseState();
    StepFrames(2);
    CheckEveryPhone("the pause screen");
    gm->SwitchPauseState();

    gm->GetPlayerScript()->finishPosition = 2;
    gm->EndScreen(true);
    StepSeconds(1.0f);
    CheckEveryPhone("the end screen of a won race");
    gm->ResetLevel();
    ASSERT_TRUE(StepToMenu());
    ASSERT_TRUE(StartRaceToGo());
    LoseInWater();
    StepSeconds(1.0f);
    CheckEveryPhone("the end screen of a lost race");
}
