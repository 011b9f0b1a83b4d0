#pragma once
// The labels over one figure in the world (its name, flag and emoji bubble) drawn as one
// group at a steady size on screen: never larger than `maxPixels` close to the camera,
// never smaller than `minPixels` far away, fading out with distance and where groups crowd
// (the marked group, the player's, stays with at most a few nearest ones; see
// render::LabelLayout::ThinCrowd). The renderer scales the group's
// parts about the anchor; the scene's transforms stay as the game set them.
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/visual/Registered.h"

namespace platform {

class SpriteRenderer;
class TextRenderer;

class WorldLabel : public Registered<WorldLabel> {
public:
    Vector3 anchorOffset;  // in the object's local space: where the name sits
    Ref<TextRenderer> name;
    Ref<SpriteRenderer> flag, bubble, icon;
    // The player's own group: never faded, drawn in `markColor` with a pointer over the head.
    bool marked = false;
    Color markColor = Color(1.0f, 0.84f, 0.2f, 1.0f);
    // On-screen height of the name's line, in pixels of a 1920-pixel-high screen.
    float minPixels = 24.0f, maxPixels = 42.0f;
    // Distance from the camera (metres) over which an unmarked group fades out.
    float fadeStart = 45.0f, fadeEnd = 95.0f;

    // While set the group fades out and takes no room (a screen that names the figures itself
    // sets it); clearing it fades the group back in.
    bool hidden = false;

    // Kept by the renderer between frames, so a fade eases instead of flickering.
    float shownAlpha = 1.0f;
};

}  // namespace platform
