#pragma once
// The root of a UI tree. Laid out against a portrait reference resolution scaled to the screen:
// the scale matches the width, the height, or a logarithmic blend of both, and the canvas
// covers the device's safe area so nothing is put under a notch. A second canvas with
// fitSafeArea off can hold full-bleed backdrops.
//
// Draw order (the renderer's, and the reverse of hit testing): canvases by sortingOrder, then
// by creation; inside a canvas, parents before children and siblings in order.
#include "platform/core/Vector2.h"
#include "platform/ui/Rect.h"
#include "platform/visual/Registered.h"

namespace platform {

class Canvas : public Registered<Canvas> {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;  // 0 matches width, 1 matches height
    bool fitSafeArea = true;
    int sortingOrder = 0;

    void Awake() override;

    // Screen pixels the canvas covers: the safe area, or the whole screen.
    Rect pixelRect() const;
    // Pixels per canvas unit.
    float scaleFactor() const;
    // The canvas's size in canvas units.
    Vector2 size() const;
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;
};

}  // namespace platform
