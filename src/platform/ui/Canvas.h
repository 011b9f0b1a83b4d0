#pragma once
// The root of a UI tree. Laid out against a portrait reference resolution scaled to the screen:
// the scale matches the width, the height, a logarithmic blend of both, or the smaller of the
// two (expand), and the canvas
// covers the device's safe area so nothing is put under a notch. A second canvas with
// fitSafeArea off can hold full-bleed backdrops.
//
// Draw order (the renderer's, and the reverse of hit testing): canvases by sortingOrder, then
// by creation; inside a canvas, parents before children and siblings in order.
#include "platform/core/Vector2.h"
#include "platform/core/Rect.h"
#include "platform/visual/Registered.h"

namespace platform {

// How the reference resolution meets the screen: scaled by its width, its height or a blend of
// both; or expanded, scaled so the whole reference fits and the canvas grows along the
// screen's longer side (a portrait layout in a landscape window keeps every control on screen).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas : public Registered<Canvas> {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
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
