/*
 * Works out where an element lies on the screen, in pixels, from its anchors, pivot, offset and
 * scale. ComputeLayout calls itself on the nearest laid-out ancestor until it reaches a canvas,
 * and stores nothing, so each call sees the current values. size() and rect() convert its result
 * back to the element's own units.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace platform {

void RectTransform::Stretch(float left, float right, float bottom, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // With margins left 10 and right 30 in a parent 200 wide, the width is 200 - 40 = 160 and the
    // centre moves by -10 to 90, so the element spans 10 to 170.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

RectTransform::Layout RectTransform::ComputeLayout() const {
    GameObject* self = gameObject();
    if (Canvas* own = self->GetComponent<Canvas>()) {
        float s = own->scaleFactor();
        return {own->pixelRect(), {s, s}};
    }
    Layout parent;
    bool found = false;
    for (Transform* t = self->transform().Parent(); t; t = t->Parent()) {
        if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) {
            parent = rt->ComputeLayout();
            found = true;
            break;
        }
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) {
            float s = c->scaleFactor();
            parent = {c->pixelRect(), {s, s}};
            found = true;
            break;
        }
    }
    if (!found) parent = {Rect(0, 0, 0, 0), {1, 1}};  // not under a canvas: laid out at the origin

    const Rect& p = parent.screen;
    Vector2 ppu = parent.pixelsPerUnit;
    Vector2 aMin{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
    Vector2 aMax{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
    Vector3 scale = self->transform().LocalScale();
    // Scale multiplies the size but not the pivot's position, so the element grows about its
    // pivot. With a parent 800 wide at x 0, 2 pixels per unit, centred anchors and pivot,
    // sizeDelta 100 and scale 0.5, the pivot is at 400, the width 100 and the left edge 350.
    Vector2 sizePx{(aMax.x - aMin.x + sizeDelta.x * ppu.x) * scale.x, (aMax.y - aMin.y + sizeDelta.y * ppu.y) * scale.y};
    Vector2 pivotPx{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x * ppu.x,
                    aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y * ppu.y};
    Rect r(pivotPx.x - sizePx.x * pivot.x, pivotPx.y - sizePx.y * pivot.y, sizePx.x, sizePx.y);
    // A negative scale mirrors the element; keep the rect's size positive.
    if (r.width < 0) { r.x += r.width; r.width = -r.width; }
    if (r.height < 0) { r.y += r.height; r.height = -r.height; }
    // The scale keeps its sign here although the rect was made positive, which is why size()
    // divides by the absolute value.
    return {r, {ppu.x * scale.x, ppu.y * scale.y}};
}

Vector2 RectTransform::size() const {
    Layout l = ComputeLayout();
    // Pixels over pixels-per-unit (which includes this element's scale): own units.
    float sx = l.pixelsPerUnit.x != 0 ? l.screen.width / std::abs(l.pixelsPerUnit.x) : 0.0f;
    float sy = l.pixelsPerUnit.y != 0 ? l.screen.height / std::abs(l.pixelsPerUnit.y) : 0.0f;
    return {sx, sy};
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return Rect(-pivot.x * s.x, -pivot.y * s.y, s.x, s.y);
}

}  // namespace platform
