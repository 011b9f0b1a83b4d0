/*
 * Works out where an image is drawn and which part of it a fill reveals. DrawRect fits the sprite
 * into the element's rect, and FilledAt answers for one point in coordinates normalized to that
 * draw rect.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace platform {

void Image::SetFillAmount(float amount) {
    // clamp would let NaN through, so non-finite amounts become 0.
    fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

Rect Image::DrawRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->ScreenRect();
    if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    // The rect is wider than the sprite: a square sprite in a 200x100 rect is drawn 100x100, moved
    // in by 50.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
    }
    float h = r.width / aspect;
    return Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
}

bool Image::FilledAt(Vector2 uv) const {
    if (type != ImageType::Filled) return true;
    float f = fillAmount_;
    if (f <= 0.0f) return false;
    if (f >= 1.0f) return true;
    switch (fillMethod) {
        case FillMethod::Horizontal: return fillOrigin == 1 ? uv.x >= 1.0f - f : uv.x <= f;
        case FillMethod::Vertical: return fillOrigin == 1 ? uv.y >= 1.0f - f : uv.y <= f;
        case FillMethod::Radial360: break;
    }
    // Angle of the point around the centre, measured from the origin side, in the fill
    // direction, as a fraction of a turn.
    float dx = uv.x - 0.5f, dy = uv.y - 0.5f;
    // The centre has no angle, so it counts as shown for any partial fill.
    if (dx == 0.0f && dy == 0.0f) return true;
    constexpr float pi = 3.14159265358979f;
    float startAngle = 0.0f;  // radians, counter-clockwise from +x
    switch (fillOrigin) {
        case 0: startAngle = -pi / 2; break;  // bottom
        case 1: startAngle = 0.0f; break;     // right
        case 2: startAngle = pi / 2; break;   // top
        default: startAngle = pi; break;      // left
    }
    float a = std::atan2(dy, dx) - startAngle;
    if (fillClockwise) a = -a;
    float turn = a / (2 * pi);
    // Wraps into one turn. Clockwise from the bottom, the left edge's middle gives -0.75, which
    // becomes 0.25 and shows once the fill reaches a quarter.
    turn -= std::floor(turn);
    return turn <= f;
}

}  // namespace platform
