// The loading overlay: up from the start, closes a second after the level is ready, its circle
// animation and its tips.
#include <algorithm>

#include "game/LoadingScreen.h"
#include "platform/ui/Image.h"
#include "scene/CanvasBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "scene/GameSceneFixture.h"

namespace {
int ShownTips(const game::LoadingScreen& loading) {
    int shown = 0;
    for (const auto& tip : loading.tips) shown += tip && tip->activeSelf() ? 1 : 0;
    return shown;
}
}  // namespace

TEST_F(GameSceneFixture, NoTipBeforeTheFirstPlay) {
    Build();
    StepFrames(2);
    EXPECT_TRUE(gm->loadingScreen->IsShown());
    EXPECT_EQ(ShownTips(*gm->loadingScreen), 0);
}

TEST_F(GameSceneFixture, OneTipAfterAPlayUntilTheOverlayCloses) {
    WriteSave(R"({"TotalPlays": 3})");
    Build();
    game::LoadingScreen& loading = *gm->loadingScreen;
    ASSERT_GE(loading.tips.size(), 1u);
    EXPECT_EQ(loading.tips.size(), scene::LoadingTipKeys().size());
    StepFrames(2);
    EXPECT_EQ(ShownTips(loading), 1);
    ASSERT_TRUE(StepToMenu());
    EXPECT_EQ(ShownTips(loading), 0);
    EXPECT_FALSE(loading.circle->activeSelf());
    EXPECT_FALSE(loading.loadingText->activeSelf());
    EXPECT_FLOAT_EQ(loading.loadingCircle->fillAmount(), 0.0f);
    EXPECT_FALSE(loading.loadingCircle->fillClockwise);

    // A reset brings the overlay back with a tip (still one at a time).
    gm->GetPlayerScript();
    gm->EndScreen(false);
    gm->ResetLevel();
    StepFrames(1);
    EXPECT_TRUE(loading.IsShown());
    EXPECT_EQ(ShownTips(loading), 1);
}

TEST_F(GameSceneFixture, CircleFillsAndEmptiesOnceASecond) {
    Build();
    StepFrames(1);  // the start hook opens the overlay
    platform::Image& circle = *gm->loadingScreen->loadingCircle;
    StepFrames(29);  // 0.5 s: full, then it turns clockwise and empties
    EXPECT_NEAR(circle.fillAmount(), 1.0f, 0.05f);
    StepFrames(2);
    EXPECT_TRUE(circle.fillClockwise);
    StepFrames(25);  // 0.95 s: nearly empty
    EXPECT_NEAR(circle.fillAmount(), 0.0f, 0.05f);
    StepFrames(5);  // past 1 s: anticlockwise for the next fill
    EXPECT_FALSE(circle.fillClockwise);
}

TEST_F(GameSceneFixture, CircleKeepsTurningThroughAReset) {
    Build();
    ASSERT_TRUE(StepToMenu());
    gm->EndScreen(false);
    gm->ResetLevel();
    platform::Image& circle = *gm->loadingScreen->loadingCircle;
    // Every half second the overlay is up, the circle has moved (the reset cancels all tweens
    // a second in, and building the level takes a few seconds more).
    int windows = 0;
    while (gm->IsLoading() && windows < 40) {
        float low = 1.0f, high = 0.0f;
        for (int f = 0; f < 30 && gm->IsLoading(); ++f) {
            StepFrames(1);
            low = std::min(low, circle.fillAmount());
            high = std::max(high, circle.fillAmount());
        }
        if (!gm->IsLoading()) break;
        EXPECT_GT(high - low, 0.3f) << "still after " << windows * 0.5f << " s";
        ++windows;
    }
    EXPECT_GE(windows, 3);
    EXPECT_FALSE(gm->IsLoading());
}
