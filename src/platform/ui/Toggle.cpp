/*
 * Holds an on/off state and shows it through the checkmark; a click goes through SetIsOn, which
 * updates both before the handler runs.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace platform {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    if (onValueChanged) {
        auto handler = onValueChanged;
        handler(isOn_);
    }
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    Refresh();
}

void Toggle::OnPointerClick() {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Refresh() {
    if (Graphic* g = checkmark.get()) g->SetEnabled(isOn_);
}

}  // namespace platform
