#pragma once
// The device's side of "one game at a time on a save": asking the player whether to take the
// game over from another copy, and on the web the page's lock between tabs (web/save-lock.js).
#include <string>

namespace platform {

// Shows `message` in a box with two buttons; true when the player picks `takeOver`. False too
// when no box can be shown.
bool AskToTakeOver(const std::string& title, const std::string& message, const std::string& takeOver,
                   const std::string& quit);

#ifdef __EMSCRIPTEN__
// True when another tab of the page holds the browser's lock on the save.
bool SaveHeldByAnotherTab();
// Shows the page's notice over the canvas: `message` and a button that takes the game over
// (the other tab hands it over, then this page reloads and reads the save fresh).
void ShowSaveHeldElsewhere(const std::string& message, const std::string& takeOver);
// Shows the notice that the game carries on in another tab, without a button.
void ShowSaveHandedOver(const std::string& message);
#endif

}  // namespace platform
