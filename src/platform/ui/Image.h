#pragma once
// A sprite or a flat colour filling its rect; optionally only part of it shown (a radial or
// linear fill: the loading circle, the progress bars).
#include "platform/core/Vector2.h"
#include "platform/ui/Graphic.h"
#include "platform/core/Rect.h"
#include "platform/visual/Sprite.h"

namespace platform {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin per method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.

class Image : public Graphic {
public:
    SpritePtr sprite;  // none: a flat colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    bool fillClockwise = true;
    int fillOrigin = 0;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // kept within 0 to 1

    // The rect the picture is drawn in: the element's rect, shrunk to the sprite's aspect
    // and centred when preserveAspect is set.
    Rect DrawRect() const;
    // Is the point at normalized coordinates (0..1 across the draw rect, y up) inside the
    // shown part? Always true for Simple images.
    bool FilledAt(Vector2 uv) const;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace platform
