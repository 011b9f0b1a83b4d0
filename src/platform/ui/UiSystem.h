#pragma once
// Hit testing and pointer routing for the canvases of the current scene. Canvases install it as
// the input's UI target when they wake, so touches that start on a raycast target are the UI's:
// pressing a control and releasing over it clicks it. The app's direct taps and the bots use
// Tap(). Text entry for the focused input field comes through TextInput/Backspace/Submit; the
// app starts the device's text input while focusedInputField() is set.
//
// Clicks from touches happen while input is latched (frame step 2), before any Update. The
// topmost graphic is found in the reverse of the draw order (see Canvas.h); a raycast-target
// graphic without a control above it in its parents swallows the press (a modal backdrop).
#include <string_view>

#include "platform/core/Vector2.h"

namespace platform {

class Graphic;
class InputField;
class Selectable;

class UiSystem {
public:
    static void Install();
    // The topmost active raycast-target graphic under the point, or nullptr.
    static Graphic* Raycast(Vector2 screenPoint);
    // The interactable control that a press at the point would reach, or nullptr.
    static Selectable* ControlAt(Vector2 screenPoint);
    // Presses and releases at the point at once; true when a control took the click.
    static bool Tap(Vector2 screenPoint);

    static InputField* focusedInputField();
    static void SetFocus(InputField* field);  // nullptr ends the current edit
    static void TextInput(std::string_view utf8);
    static void Backspace();
    static void SelectAll();
    static void Submit();

    // Forget presses and focus (between tests, or when a scene goes away).
    static void Reset();
};

}  // namespace platform
