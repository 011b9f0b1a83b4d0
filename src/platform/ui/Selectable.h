#pragma once
// A UI control that takes presses: found in the parents of the graphic a press lands on.
#include "platform/core/Component.h"

namespace platform {

class Selectable : public Component {
public:
    bool interactable = true;

    // Interactable and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool pressed() const { return pressed_; }

    // Called by UiSystem. A click is a press released over the same control.
    virtual void OnPointerDown() { pressed_ = true; }
    virtual void OnPointerUp() { pressed_ = false; }
    virtual void OnPointerClick() = 0;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace platform
