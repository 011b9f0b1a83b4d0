/*
 * Converts between screen pixels and canvas units. The conversions start from pixelRect and divide
 * by scaleFactor, and nothing is cached here, so a changed screen or setting shows on the next
 * call.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Screen.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void Canvas::Awake() { UiSystem::Install(); }

Rect Canvas::pixelRect() const {
    if (fitSafeArea) return Screen::safeArea();
    return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

float Canvas::scaleFactor() const {
    Rect r = pixelRect();
    // Keeps the logarithms below finite and the result above zero for the callers that divide by
    // it.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || r.width <= 0 || r.height <= 0) return 1.0f;
    // Blend in log space so that halfway between width and height treats both evenly.
    float byWidth = std::log2(r.width / referenceResolution.x);
    float byHeight = std::log2(r.height / referenceResolution.y);
    if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(byWidth, byHeight));
    float match = matchWidthOrHeight < 0 ? 0 : (matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight);
    // A 1080x1920 reference on a 2160x1920 area gives logs 1 and 0; a match of 0.5 gives 2^0.5,
    // about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Vector2 Canvas::size() const { return pixelRect().size() / scaleFactor(); }

Vector2 Canvas::ScreenToCanvas(Vector2 screenPoint) const {
    return (screenPoint - pixelRect().min()) / scaleFactor();
}

}  // namespace platform
