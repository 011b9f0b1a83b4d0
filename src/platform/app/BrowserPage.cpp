#include "platform/app/BrowserPage.h"

#include <emscripten.h>

#include <string>

#include "platform/input/Input.h"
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
// clang-format on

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
    PageShowTextInput(field->text().c_str(), field->characterLimit, r.x, static_cast<float>(drawableHeight) - r.y - r.height,
                      r.width, r.height);
}

}  // namespace browser_page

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

// The page's back button and text input call these.
extern "C" {

EMSCRIPTEN_KEEPALIVE void SplashdashBackKey() { platform::Input::BackKeyPressed(); }

// The whole text of the page's input, as typed so far.
EMSCRIPTEN_KEEPALIVE void SplashdashTextChanged(const char* utf8) {
    if (platform::InputField* field = platform::UiSystem::focusedInputField()) field->SetText(utf8 ? utf8 : "");
}

EMSCRIPTEN_KEEPALIVE void SplashdashTextSubmitted() {
    if (platform::UiSystem::focusedInputField()) platform::UiSystem::Submit();
}

}  // extern "C"
