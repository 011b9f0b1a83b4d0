/*
 * Places each glyph of a label in pixels, breaks the lines, and searches for a font scale at which
 * the text fits. Build calls LayOut at full scale, then again at smaller scales; each call refills
 * glyphs, lines and the two totals, which the fit test reads.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/FontFaces.h"
#include "platform/ui/Label.h"

namespace platform {
namespace {
constexpr int kFitSteps = 12;
constexpr float kSlack = 0.5f;  // pixels: rounding never counts as overflow
}  // namespace

void TextLayout::LayOut(const Label& label, float maxWidth, float ppu, float s, FontFaces& faces) {
    glyphs.clear();
    lines.clear();
    for (const TextRun& run : label.runs()) {
        float size = run.fontSize * ppu * s;
        for (size_t i = 0; i < run.text.size();) {
            uint32_t cp = FontFaces::NextCodepoint(run.text, i);
            glyphs.push_back({cp, 0, faces.Advance(cp, run.bold) * size, size, run.color, run.bold, cp == ' '});
        }
    }
    size_t lineStart = 0;
    float x = 0, lastSpaceX = 0;
    size_t lastSpace = SIZE_MAX;
    auto endLine = [&](size_t end, float width) {
        // The line takes the height of its tallest glyph; an empty one has none, so it falls back
        // on the label's own font size.
        float h = 0;
        for (size_t k = lineStart; k < end; ++k) h = std::max(h, glyphs[k].size);
        if (h == 0) h = label.fontSize * ppu * s;
        lines.push_back({lineStart, end - lineStart, width, h * lineSpacing});
    };
    for (size_t i = 0; i < glyphs.size(); ++i) {
        Glyph& g = glyphs[i];
        if (g.codepoint == '\n') {
            endLine(i, x);
            lineStart = i + 1;
            x = 0;
            lastSpace = SIZE_MAX;
            g.advance = 0;
            continue;
        }
        // Without an earlier space on this line there is nowhere to break, so a long word runs
        // past the width; widestLine then shows it and Build can shrink the text.
        if (label.wordWrap && x + g.advance > maxWidth + kSlack && lastSpace != SIZE_MAX && lastSpace > lineStart) {
            // Wrap at the last space: the words after it move down.
            endLine(lastSpace, lastSpaceX);
            lineStart = lastSpace + 1;
            x = 0;
            // The glyphs since that space were placed on the old line, so they are moved to start
            // at 0 before the current one is added. The space itself belongs to neither line.
            for (size_t k = lineStart; k < i; ++k) {
                glyphs[k].x = x;
                x += glyphs[k].advance;
            }
            lastSpace = SIZE_MAX;
        }
        if (g.space) {
            lastSpace = i;
            lastSpaceX = x;
        }
        g.x = x;
        x += g.advance;
    }
    endLine(glyphs.size(), x);
    totalHeight = 0;
    widestLine = 0;
    for (const Line& l : lines) {
        totalHeight += l.height;
        widestLine = std::max(widestLine, l.width);
    }
}

void TextLayout::Build(const Label& label, float width, float height, float ppu, FontFaces& faces) {
    scale = 1.0f;
    LayOut(label, width, ppu, scale, faces);
    auto fitsBox = [&] { return widestLine <= width + kSlack && totalHeight <= height + kSlack; };
    fits = fitsBox();
    if (fits || !label.shrinkToFit || glyphs.empty()) return;
    const float minScale = std::clamp(label.minFontScale, 0.05f, 1.0f);
    for (int step = 0; step < kFitSteps && !fits && scale > minScale; ++step) {
        float byWidth = widestLine > 0 ? width / widestLine : 1.0f;
        float byHeight = totalHeight > 0 ? height / totalHeight : 1.0f;
        // Wrapped text gains lines as it loses width, so height shrinks with the square root.
        if (lines.size() > 1) byHeight = std::sqrt(byHeight);
        float factor = std::min({byWidth, byHeight, 0.97f});
        // At the floor the loop ends, and fits may still be false.
        scale = std::max(minScale, scale * factor);
        LayOut(label, width, ppu, scale, faces);
        fits = fitsBox();
    }
}

}  // namespace platform
