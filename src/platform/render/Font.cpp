/*
 * Turns code points into quads and texture rectangles within one distance-field atlas. Load has to
 * succeed first, because it sizes atlas_, the CPU copy that Place writes into, and starts the
 * worker. Get looks in glyphs_, then in whatever the worker has finished, and finally bakes on the
 * spot; drawn glyphs from either route go through Place, which packs the bitmap and widens the
 * dirty row range. The texture sees new glyphs only when Upload sends those rows, so text drawn
 * without a Flush would sample old texels.
 */
#include "platform/render/Font.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform::render {
namespace {

constexpr float kBakeSize = 40.0f;   // pixel height of the baked glyphs
constexpr int kPadding = 6;          // SDF reach in texels around each glyph
constexpr uint8_t kOnEdge = 128;

}  // namespace

Font::Font() = default;

Font::~Font() {
    // Needs the GL context still current, so the font has to go before the context does.
    if (texture_) glDeleteTextures(1, &texture_);
}

bool Font::Load() {
    FontFaces& faces = FontFaces::Shared();
    if (!faces.loaded()) return false;
    ascent_ = faces.ascent();
    descent_ = faces.descent();
    lineGap_ = 0.0f;
    spread_ = kPadding / kBakeSize;

    atlas_.assign(static_cast<size_t>(atlasSize_) * atlasSize_, 0);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    // The common glyphs, the ones every screen uses first.
    std::vector<uint64_t> keys;
    // Bold sits in bit 32, above the code point: bold 'A' is 0x100000041. Get builds the same key,
    // and the cast comes first because an int cannot be shifted by 32.
    auto add = [&keys](uint32_t cp, bool bold) { keys.push_back((static_cast<uint64_t>(bold) << 32) | cp); };
    for (int b = 0; b < 2; ++b)
        for (uint32_t cp = 32; cp < 127; ++cp) add(cp, b == 1);
    for (int b = 0; b < 2; ++b) {
        for (uint32_t cp = 0xA1; cp < 0x100; ++cp) add(cp, b == 1);
        for (uint32_t cp : {0x2013u, 0x2014u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2605u, 0x2713u})
            add(cp, b == 1);
    }
    add(0xFFFD, false);
    // The same three settings as in Bake, so glyphs from the worker and from first use match in
    // size and edge value.
    worker_ = std::make_unique<GlyphBakeWorker>(std::move(keys), GlyphBakeSettings{kBakeSize, kPadding, kOnEdge});
    return true;
}

void Font::Adopt() {
    if (worker_->Take(baked_)) {
        for (const BakedGlyph& b : baked_) {
            if (glyphs_.count(b.key)) continue;  // baked here on first use before the worker got to it
            Glyph g;
            g.advance = b.advance;
            if (b.drawn && !Place(b.bitmap, g)) continue;
            glyphs_.emplace(b.key, g);
        }
        baked_.clear();
    }
    if (worker_->Done()) {
        worker_.reset();
        baked_.shrink_to_fit();
    }
}

void Font::Upload() {
    ++uploads;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Whole rows are sent, so the source is one contiguous block of atlas_ starting at the first
    // dirty row.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyY0_, atlasSize_, dirtyY1_ - dirtyY0_, GL_RED, GL_UNSIGNED_BYTE,
                    atlas_.data() + static_cast<size_t>(dirtyY0_) * atlasSize_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    dirtyY0_ = dirtyY1_ = 0;
}

bool Font::Bake(uint32_t codepoint, bool bold, Glyph& g) {
    FontFaces& faces = FontFaces::Shared();
    FontFaces::GlyphSource source = faces.Find(codepoint, bold);
    if (source.face < 0) return false;
    g.advance = faces.AdvanceOf(source);
    // Without a bitmap the glyph still counts as baked: it keeps its advance and is cached as
    // empty instead of turning into '?'.
    if (!faces.Sdf(source, kBakeSize, kPadding, kOnEdge, bitmap_)) {
        g.empty = true;
        return true;
    }
    return Place(bitmap_, g);
}

bool Font::Place(const FontFaces::Bitmap& bitmap, Glyph& g) {
    const int w = bitmap.width, h = bitmap.height, xoff = bitmap.xoff, yoff = bitmap.yoff;
    const uint8_t* sdf = bitmap.pixels.data();
    // Glyphs fill shelves from left to right with a one-texel gap. At shelfX_ 1000 a glyph 30 wide
    // needs 1031 > 1024, so it opens a new shelf above the tallest glyph of the current one.
    if (shelfX_ + w + 1 > atlasSize_) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > atlasSize_) {
        Log::Warning("glyph atlas is full");
        return false;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            // Atlas row 0 is the texture's bottom: store glyphs upside down so v grows upward.
            atlas_[static_cast<size_t>(shelfY_ + (h - 1 - y)) * atlasSize_ + shelfX_ + x] = sdf[y * w + x];
    float inv = 1.0f / kBakeSize;
    // Bitmap offsets run downward and quads upward, hence the signs: yoff -30 with h 40 gives y1 =
    // 0.75 and y0 = -0.25 around the baseline.
    g.x0 = xoff * inv;
    g.x1 = (xoff + w) * inv;
    g.y1 = -yoff * inv;
    g.y0 = -(yoff + h) * inv;
    g.u0 = static_cast<float>(shelfX_) / atlasSize_;
    g.u1 = static_cast<float>(shelfX_ + w) / atlasSize_;
    g.v0 = static_cast<float>(shelfY_) / atlasSize_;
    g.v1 = static_cast<float>(shelfY_ + h) / atlasSize_;
    g.empty = false;
    // Dirty rows are a half-open range, and equal ends mean nothing is waiting.
    if (dirtyY1_ <= dirtyY0_) {
        dirtyY0_ = shelfY_;
        dirtyY1_ = shelfY_ + h;
    } else {
        dirtyY0_ = std::min(dirtyY0_, shelfY_);
        dirtyY1_ = std::max(dirtyY1_, shelfY_ + h);
    }
    shelfX_ += w + 1;
    if (h > shelfHeight_) shelfHeight_ = h;
    return true;
}

const Glyph& Font::Get(uint32_t codepoint, bool bold) {
    uint64_t key = (static_cast<uint64_t>(bold) << 32) | codepoint;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    if (worker_) {
        Adopt();  // it may have just finished this one
        it = glyphs_.find(key);
        if (it != glyphs_.end()) return it->second;
    }
    Glyph g;
    if (!Bake(codepoint, bold, g)) {
        if (codepoint == '?') return missing_;
        // The copy of '?' is stored under the missing key, so the failed bake is not repeated. The
        // reference survives the emplace because unordered_map never moves its elements; '?'
        // itself ends at missing_, which stops the recursion.
        const Glyph& fallback = Get('?', bold);
        glyphs_.emplace(key, fallback);
        return fallback;
    }
    auto& stored = glyphs_.emplace(key, g).first->second;
    return stored;
}

float Font::Measure(std::string_view s, bool bold) {
    float w = 0;
    for (size_t i = 0; i < s.size();) w += Get(NextCodepoint(s, i), bold).advance;
    return w;
}

uint32_t Font::NextCodepoint(std::string_view s, size_t& i) { return FontFaces::NextCodepoint(s, i); }

}  // namespace platform::render
