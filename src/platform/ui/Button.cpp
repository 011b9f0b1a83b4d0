#include "platform/ui/Button.h"

namespace platform {

void Button::Click() {
    if (!IsInteractable() || !onClick) return;
    // Copy first: the operation may replace this button's handler or destroy its object.
    auto handler = onClick;
    handler();
}

}  // namespace platform
