#pragma once
// Something the UI draws (an image, a label). raycastTarget graphics catch presses: the topmost
// one under a press decides where it goes (a control in its parents, or nowhere, which still
// keeps the press from gameplay and from controls below).
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

namespace platform {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // Would a press at this point hit this graphic? (Its rect; fill and transparency ignored.)
    bool Raycast(Vector2 screenPoint) const;
};

}  // namespace platform
