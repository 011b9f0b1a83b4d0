#include "platform/render/Font.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/core/Log.h"

namespace platform::render {
namespace {

constexpr float kBakeSize = 40.0f;   // pixel height of the baked glyphs
constexpr int kPadding = 6;          // SDF reach in texels around each glyph
constexpr uint8_t kOnEdge = 128;

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::string FcMatch(const char* pattern) {
    std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return {};
    char buffer[512] = {};
    size_t n = fread(buffer, 1, sizeof(buffer) - 1, p);
    pclose(p);
    return std::string(buffer, n);
}

}  // namespace

struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.0f;  // font units to a 1-pixel em
};

Font::Font() = default;

Font::~Font() {
    if (texture_) glDeleteTextures(1, &texture_);
    delete regular_;
    delete bold_;
}

std::string Font::FindFontFile(bool bold) {
    const char* known[] = {
        bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        bold ? "/system/fonts/Roboto-Bold.ttf" : "/system/fonts/Roboto-Regular.ttf",
        bold ? "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf" : "/usr/share/fonts/TTF/DejaVuSans.ttf",
        bold ? "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    };
    for (const char* path : known)
        if (std::ifstream(path).good()) return path;
    std::string found = FcMatch(bold ? "sans:bold" : "sans");
    if (!found.empty() && std::ifstream(found).good()) return found;
    return {};
}

bool Font::Load() {
    for (int b = 0; b < 2; ++b) {
        std::string path = FindFontFile(b == 1);
        if (path.empty()) {
            Log::Error(b ? "no bold system font found" : "no system font found (install fonts-dejavu-core)");
            if (b == 0) return false;
            continue;
        }
        auto face = new Face;
        face->data = ReadFile(path);
        int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (face->data.empty() || offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
            Log::Error("cannot read font " + path);
            delete face;
            if (b == 0) return false;
            continue;
        }
        face->scale = stbtt_ScaleForPixelHeight(&face->info, 1.0f);
        (b ? bold_ : regular_) = face;
    }
    if (!bold_) {  // draw bold with the regular face rather than nothing
        bold_ = new Face;
        bold_->data = regular_->data;
        stbtt_InitFont(&bold_->info, bold_->data.data(), stbtt_GetFontOffsetForIndex(bold_->data.data(), 0));
        bold_->scale = regular_->scale;
    }
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&regular_->info, &asc, &desc, &gap);
    ascent_ = asc * regular_->scale;
    descent_ = desc * regular_->scale;
    lineGap_ = gap * regular_->scale;
    spread_ = kPadding / kBakeSize;

    atlas_.assign(static_cast<size_t>(atlasSize_) * atlasSize_, 0);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    for (int b = 0; b < 2; ++b) {
        for (uint32_t cp = 32; cp < 127; ++cp) Get(cp, b == 1);
        for (uint32_t cp = 0xA1; cp < 0x100; ++cp) Get(cp, b == 1);
        for (uint32_t cp : {0x2013u, 0x2014u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2605u, 0x2713u})
            Get(cp, b == 1);
    }
    Get(0xFFFD, false);
    Upload();
    return true;
}

void Font::Upload() {
    ++uploads;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    dirty_ = false;
}

bool Font::Bake(uint32_t codepoint, bool bold, Glyph& g) {
    Face* face = bold ? bold_ : regular_;
    if (!face) return false;
    int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint));
    if (index == 0 && codepoint != ' ') return false;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&face->info, index, &advance, &lsb);
    g.advance = advance * face->scale;
    float scale = face->scale * kBakeSize;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&face->info, scale, index, kPadding, kOnEdge,
                                           static_cast<float>(kOnEdge) / kPadding, &w, &h, &xoff, &yoff);
    if (!sdf) {
        g.empty = true;
        return true;
    }
    if (shelfX_ + w + 1 > atlasSize_) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > atlasSize_) {
        stbtt_FreeSDF(sdf, nullptr);
        Log::Warning("glyph atlas is full");
        return false;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            // Atlas row 0 is the texture's bottom: store glyphs upside down so v grows upward.
            atlas_[static_cast<size_t>(shelfY_ + (h - 1 - y)) * atlasSize_ + shelfX_ + x] = sdf[y * w + x];
    stbtt_FreeSDF(sdf, nullptr);
    float inv = 1.0f / kBakeSize;
    g.x0 = xoff * inv;
    g.x1 = (xoff + w) * inv;
    g.y1 = -yoff * inv;
    g.y0 = -(yoff + h) * inv;
    g.u0 = static_cast<float>(shelfX_) / atlasSize_;
    g.u1 = static_cast<float>(shelfX_ + w) / atlasSize_;
    g.v0 = static_cast<float>(shelfY_) / atlasSize_;
    g.v1 = static_cast<float>(shelfY_ + h) / atlasSize_;
    g.empty = false;
    shelfX_ += w + 1;
    if (h > shelfHeight_) shelfHeight_ = h;
    dirty_ = true;
    return true;
}

const Glyph& Font::Get(uint32_t codepoint, bool bold) {
    uint64_t key = (static_cast<uint64_t>(bold) << 32) | codepoint;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (!Bake(codepoint, bold, g)) {
        if (codepoint == '?') return missing_;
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

uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    if (c < 0x80) { i += 1; return c; }
    if ((c & 0xE0) == 0xC0 && cont(i + 1)) {
        uint32_t cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
        i += 2;
        return cp >= 0x80 ? cp : 0xFFFD;
    }
    if ((c & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
        uint32_t cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                      (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
        i += 3;
        return cp >= 0x800 ? cp : 0xFFFD;
    }
    if ((c & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        uint32_t cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                      ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
        i += 4;
        return cp >= 0x10000 && cp <= 0x10FFFF ? cp : 0xFFFD;
    }
    i += 1;
    return 0xFFFD;
}

}  // namespace platform::render
