#pragma once
// An on/off switch; clicking flips it.
#include <functional>

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Graphic;

class Toggle : public Selectable {
public:
    std::function<void(bool)> onValueChanged;
    Ref<Graphic> checkmark;  // shown while on

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);              // notifies when it changes
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick() override;

private:
    void Refresh();
    bool isOn_ = false;
};

}  // namespace platform
