#pragma once
// The system's fonts (platform/ui/FontFaces: DejaVu on Linux, with every installed font as a
// fallback) baked into a signed-distance atlas, so text stays crisp at every size and gets
// outlines and shadows for free. Regular and bold share one atlas. Latin glyphs are baked on a
// worker (GlyphBakeWorker) while the game starts; any glyph drawn before it arrives, and every
// other character (a typed name in another script), is baked the first time it is drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Gl.h"
#include "platform/render/GlyphBakeWorker.h"
#include "platform/ui/FontFaces.h"

namespace platform::render {

struct Glyph {
    float advance = 0;           // at size 1 (em units scaled to a 1-pixel font)
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen at size 1, y up
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool empty = true;
};

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Finds the regular and bold faces (known paths, then fc-match), makes the atlas texture and
    // starts baking the common glyphs in the background.
    bool Load();
    bool loaded() const { return texture_ != 0; }
    GLuint texture() const { return texture_; }

    // Glyph of a code point at size 1, from the first installed font that has it; the font's
    // empty box when none has it.
    const Glyph& Get(uint32_t codepoint, bool bold);
    float ascent() const { return ascent_; }    // at size 1
    float descent() const { return descent_; }  // negative
    float lineGap() const { return lineGap_; }
    // SDF spread in atlas texels relative to the bake size (the outline width is relative to it).
    float spread() const { return spread_; }

    float Measure(std::string_view utf8, bool bold);
    // Packs the glyphs the worker finished and sends the atlas rows changed since the last
    // upload to the GPU (before text is drawn).
    void Flush() {
        if (worker_) Adopt();
        if (dirtyY1_ > dirtyY0_) Upload();
    }

    // Waits for the worker and packs all it baked: where each glyph lands in the atlas then no
    // longer depends on when the worker finished, so the same frames draw the same text to the
    // texel (pixel comparisons between runs).
    void FinishBaking() {
        if (!worker_) return;
        worker_->Finish();
        Adopt();
    }

    // Decodes one code point and advances `i`; invalid bytes give U+FFFD.
    static uint32_t NextCodepoint(std::string_view s, size_t& i);
    int uploads = 0;  // atlas uploads so far

private:
    bool Bake(uint32_t codepoint, bool bold, Glyph& out);
    bool Place(const FontFaces::Bitmap& bitmap, Glyph& g);
    void Adopt();
    void Upload();

    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<uint8_t> atlas_;
    int atlasSize_ = 1024;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    int dirtyY0_ = 0, dirtyY1_ = 0;  // atlas rows not yet uploaded
    GLuint texture_ = 0;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.0f, spread_ = 0.0f;
    Glyph missing_;
    FontFaces::Bitmap bitmap_;  // reused by every bake
    std::unique_ptr<GlyphBakeWorker> worker_;  // until it has baked the common glyphs
    std::vector<BakedGlyph> baked_;            // its output, reused
};

}  // namespace platform::render
