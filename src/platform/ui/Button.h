#pragma once
// A control that runs an operation when clicked (usually a GameManager operation).
#include <functional>

#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable {
public:
    std::function<void()> onClick;

    // As a tap would: nothing happens unless the button is interactable and active.
    void Click();
    void OnPointerClick() override { Click(); }
};

}  // namespace platform
