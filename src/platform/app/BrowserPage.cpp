/*
 * Carries calls both ways between the game and the page's JavaScript. Outgoing calls go through
 * small EM_JS wrappers, and those that use a Module function do nothing when the page has not
 * defined it. Incoming calls arrive through the exported C functions at the end, which act on the
 * input system or on the shared PageState. Insets are only stored when they arrive; they reach
 * Screen at the next KeepSafeArea.
 */
#include "platform/app/BrowserPage.h"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

// clang-format off
EM_JS(void, PageVibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});
EM_JS(void, PageSaveWritten, (), {
    if (Module.splashdashSaveWritten) Module.splashdashSaveWritten();
});
EM_JS(void, PageShowTextInput, (const char* text, int limit, float x, float y, float w, float h), {
    if (Module.splashdashShowTextInput) Module.splashdashShowTextInput(UTF8ToString(text), limit, x, y, w, h);
});
EM_JS(void, PageHideTextInput, (), {
    if (Module.splashdashHideTextInput) Module.splashdashHideTextInput();
});
EM_JS(void, PageRaceRunning, (int running), {
    if (Module.splashdashRaceRunning) Module.splashdashRaceRunning(running !== 0);
});
// clang-format on

struct PageState {
    bool raceRunning = false;
    // Empty until OnTurnedSideways sets it, so it is tested before each call: calling an empty
    // std::function throws.
    std::function<void()> turnedSideways;
    // Canvas pixels the notch, the rounded corners and the home bar take from each side.
    int insetTop = 0, insetRight = 0, insetBottom = 0, insetLeft = 0;
};

// Built on first use, so it is ready whether the page or the game calls first.
PageState& Page() {
    static PageState page;
    return page;
}

}  // namespace

namespace browser_page {

void SaveWritten() { PageSaveWritten(); }

void FollowTextInput(const InputField* field, int drawableHeight) {
    if (!field) {
        PageHideTextInput();
        return;
    }
    // Canvas pixels with the origin bottom-left; the page turns them into CSS pixels.
    const RectTransform* rect = field->GetComponent<RectTransform>();
    Rect r = rect ? rect->ScreenRect() : Rect{};
    // The y axis is flipped to give the distance from the canvas top to the field's top edge: with
    // a drawable height of 1000, a field at y 200 and 50 high is sent as 750.
    PageShowTextInput(field->text().c_str(), field->characterLimit, r.x, static_cast<float>(drawableHeight) - r.y - r.height,
                      r.width, r.height);
}

void FollowRace(bool running) {
    PageState& page = Page();
    // Called every frame, but only a change crosses into JavaScript. Both sides start from no
    // race, so a first false sends nothing.
    if (running == page.raceRunning) return;
    page.raceRunning = running;
    PageRaceRunning(running ? 1 : 0);
}

void OnTurnedSideways(std::function<void()> pause) { Page().turnedSideways = std::move(pause); }

void KeepSafeArea() {
    const PageState& page = Page();
    // The origin is bottom-left, so the bottom inset becomes y, while the top inset only shortens
    // the height. A 2000 pixel wide screen with insets of 100 left and 50 right gives x 100 and
    // width 1850.
    Rect area(static_cast<float>(page.insetLeft), static_cast<float>(page.insetBottom),
              static_cast<float>(Screen::width() - page.insetLeft - page.insetRight),
              static_cast<float>(Screen::height() - page.insetTop - page.insetBottom));
    Rect now = Screen::safeArea();
    // Compares with what Screen holds now, not with the last area set here, so a reset made
    // elsewhere is noticed.
    if (now.x != area.x || now.y != area.y || now.width != area.width || now.height != area.height) Screen::SetSafeArea(area);
}

}  // namespace browser_page

// The durations are milliseconds, longer for a stronger impact. The fallback flag is ignored, as
// vibration is the only means here.
void BrowserHaptics::Play(HapticType type, bool) {
    switch (type) {
        case HapticType::Success: PageVibrate(120); break;
        case HapticType::Failure: PageVibrate(250); break;
        case HapticType::LightImpact: PageVibrate(25); break;
        case HapticType::MediumImpact: PageVibrate(45); break;
        case HapticType::HeavyImpact: PageVibrate(70); break;
    }
}

void BrowserHaptics::Vibrate() { PageVibrate(400); }

}  // namespace platform

// The page's back button, text input, orientation and insets call these.
extern "C" {

EMSCRIPTEN_KEEPALIVE void SplashdashBackKey() { platform::Input::BackKeyPressed(); }

// The whole text of the page's input, as typed so far.
EMSCRIPTEN_KEEPALIVE void SplashdashTextChanged(const char* utf8) {
    // Replaces the field's whole text, with null taken as empty; without a focused field the text
    // is dropped.
    if (platform::InputField* field = platform::UiSystem::focusedInputField()) field->SetText(utf8 ? utf8 : "");
}

EMSCRIPTEN_KEEPALIVE void SplashdashTextSubmitted() {
    if (platform::UiSystem::focusedInputField()) platform::UiSystem::Submit();
}

EMSCRIPTEN_KEEPALIVE void SplashdashTurnedSideways() {
    if (platform::Page().turnedSideways) platform::Page().turnedSideways();
}

// The page's env(safe-area-inset-*) in canvas pixels; nonsense (a negative inset) counts as none.
EMSCRIPTEN_KEEPALIVE void SplashdashSafeArea(int top, int right, int bottom, int left) {
    platform::PageState& page = platform::Page();
    // Each side is clamped on its own, so a top of -5 becomes 0 and cannot push the safe area past
    // the screen's edge.
    page.insetTop = std::max(top, 0);
    page.insetRight = std::max(right, 0);
    page.insetBottom = std::max(bottom, 0);
    page.insetLeft = std::max(left, 0);
}

}  // extern "C"
