#pragma once
// What the game asks of the web page around its canvas (see web/shell.html): vibration
// through navigator.vibrate, the phone's keyboard through an HTML input laid over the focused
// input field, the browser's back button as the back key, each written save copied to the
// browser's lasting storage, the screen kept awake in a race, a pause when the phone turns
// sideways, and the screen's insets as the safe area. Web build only.
#include <functional>

#include "platform/services/Haptics.h"

namespace platform {

class InputField;

namespace browser_page {

// A save file was written: the page copies it to the browser's lasting storage (IndexedDB).
// The game sets this as its save store's afterWrite.
void SaveWritten();
// Shows the page's text input over the field (nullptr hides it). `drawableHeight`: canvas pixels.
void FollowTextInput(const InputField* field, int drawableHeight);
// Whether a race is running now, told once a frame: the page holds the screen awake while one does.
void FollowRace(bool running);
// Runs when the phone is turned sideways (the page then covers the game): pause a running race.
void OnTurnedSideways(std::function<void()> pause);
// The screen's safe area from the page's insets, kept over resizes (which reset it): once a frame,
// before the scene's frame.
void KeepSafeArea();

}  // namespace browser_page

// Pulses through navigator.vibrate; nothing where the browser has no vibration.
class BrowserHaptics : public HapticsBackend {
public:
    void Play(HapticType type, bool fallbackToVibrate) override;
    void Vibrate() override;
};

}  // namespace platform
