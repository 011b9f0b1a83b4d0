#pragma once
// The layout of a UI element inside its parent's rect, in canvas units. The parent is the
// nearest ancestor with a RectTransform; an element on the Canvas's own object is the canvas's
// root and covers the canvas whatever its own values. The object's Transform local scale
// scales the element (and its children) about the pivot; its position and rotation are not
// used by layout.
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/core/Rect.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};  // pivot offset from the anchors' reference point
    Vector2 sizeDelta{100.0f, 100.0f};     // size beyond the anchors' span

    void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min; anchorMax = max; }
    // Fills the parent, inset by the given margins (canvas units).
    void Stretch(float left = 0, float right = 0, float bottom = 0, float top = 0);
    void SetAnchoredPositionX(float x) { anchoredPosition.x = x; }
    void SetAnchoredPositionY(float y) { anchoredPosition.y = y; }

    struct Layout {
        Rect screen;           // pixels, origin bottom-left
        Vector2 pixelsPerUnit; // canvas scale times the local scales down to this element
    };
    // The element's rect on the screen after layout under its canvas and parents.
    Layout ComputeLayout() const;
    Rect ScreenRect() const { return ComputeLayout().screen; }
    // Size in own units (before this element's own local scale).
    Vector2 size() const;
    // The rect in own units relative to the pivot, like a local-space rect.
    Rect rect() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const { return ScreenRect().Contains(screenPoint); }
    Canvas* canvas() const;
};

}  // namespace platform
