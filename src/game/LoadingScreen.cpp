#include "game/LoadingScreen.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/visual/ScreenCover.h"

namespace game {

LoadingScreen::LoadingScreen() {
    RegisterCall("SwitchClockwiseTrue", &LoadingScreen::SwitchClockwiseTrue);
    RegisterCall("SwitchClockwiseFalse", &LoadingScreen::SwitchClockwiseFalse);
}

void LoadingScreen::StartLoading(bool withTip) {
    SetWaiting(false);
    SetActive(loadingOverlay, true);
    SetActive(circle, true);
    SetActive(loadingText, true);

    StartCircle();

    if (withTip && !tips.empty()) {
        for (const auto& shown : tips) SetActive(shown, false);  // at most one tip at a time
        const auto& tip = tips[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(tips.size()) - 1))];
        SetActive(tip, true);
    }
}

void LoadingScreen::StartCircle() {
    circleSeq.Kill();
    if (!loadingCircle) return;
    // The circle fills clockwise for half a second, then empties the other way.
    circleSeq = platform::Tween::Sequence();
    circleSeq.Append(platform::Tween::FillAmount(*loadingCircle, 1.0f, 0.5f))
        .AppendCallback([this] { SwitchClockwiseTrue(); })
        .Append(platform::Tween::FillAmount(*loadingCircle, 0.0f, 0.5f))
        .AppendCallback([this] { SwitchClockwiseFalse(); })
        .SetLoops(-1, platform::LoopType::Restart)
        .SetLink(gameObject());
}

// A level reset cancels every tween in the scene, the circle's too; while the overlay is up
// the circle keeps turning, so a long build never looks frozen.
void LoadingScreen::Update() {
    if (IsShown() && !circleSeq.IsActive()) StartCircle();
}

void LoadingScreen::StopLoading() { StartRoutine("StopLoadingDelayed", StopLoadingDelayed()); }

void LoadingScreen::SwitchClockwiseTrue() {
    if (loadingCircle) loadingCircle->fillClockwise = true;
}

void LoadingScreen::SwitchClockwiseFalse() {
    if (loadingCircle) loadingCircle->fillClockwise = false;
}

void LoadingScreen::SetWaiting(bool waiting) {
    if (auto* cover = loadingOverlay ? loadingOverlay->GetComponent<platform::ScreenCover>() : nullptr) cover->waiting = waiting;
}

bool LoadingScreen::IsShown() const { return loadingOverlay && loadingOverlay->activeSelf(); }

platform::Routine LoadingScreen::StopLoadingDelayed() {
    SetWaiting(true);
    co_await platform::Wait(1.0f);
    SetWaiting(false);
    circleSeq.Kill();
    if (loadingCircle) {
        loadingCircle->fillClockwise = false;
        loadingCircle->SetFillAmount(0.0f);
    }
    SetActive(loadingOverlay, false);
    SetActive(circle, false);
    SetActive(loadingText, false);
    for (const auto& tip : tips) SetActive(tip, false);
}

}  // namespace game
