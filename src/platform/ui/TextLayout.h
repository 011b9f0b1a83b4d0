#pragma once
// Where the glyphs of a label go in its box: lines broken at newlines and, with word wrap, at
// the last space that fits; and for a label that shrinks to fit, the one scale of its font at
// which the whole text fits the box. The renderer draws from it and tests measure with it, so
// what a test finds fitting is what the player sees.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"

namespace platform {

class FontFaces;
class Label;

class TextLayout {
public:
    struct Glyph {
        uint32_t codepoint;
        float x, advance, size;  // pixels
        Color color;
        bool bold;
        bool space;
    };
    struct Line {
        size_t first, count;
        float width, height;  // pixels
    };
    static constexpr float lineSpacing = 1.15f;  // line height over font size

    TextLayout() {
        glyphs.reserve(256);
        lines.reserve(16);
    }

    // Lays `label` out in a box of `width` x `height` pixels, its canvas units drawn at
    // `pixelsPerUnit` pixels each.
    void Build(const Label& label, float width, float height, float pixelsPerUnit, FontFaces& faces);

    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    float totalHeight = 0.0f;
    float widestLine = 0.0f;
    float scale = 1.0f;  // the font scale used (below 1 when the text was shrunk to fit)
    bool fits = true;    // the text fits the box at `scale`

private:
    void LayOut(const Label& label, float width, float pixelsPerUnit, float scale, FontFaces& faces);
};

}  // namespace platform
