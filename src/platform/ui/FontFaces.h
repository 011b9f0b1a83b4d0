#pragma once
// The system's fonts as the UI measures and draws them: a regular and a bold face (DejaVu on
// Linux, the device's sans font on a phone) and, for a character those lack, the first other
// installed font that has it. No GL here: labels are measured with the same advances in
// headless runs as in the app, and the renderer bakes its atlas from the faces found here.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class FontFaces {
public:
    // Where a character is drawn from: a face and a glyph in it. Glyph 0 of the primary face
    // (its empty box) stands for a character no installed font has.
    struct GlyphSource {
        int face = -1;
        int glyph = 0;
        bool found = false;
    };
    struct Bitmap {
        std::vector<uint8_t> pixels;
        int width = 0, height = 0, xoff = 0, yoff = 0;
    };

    FontFaces();
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    // The faces every run shares, loaded on first use.
    static FontFaces& Shared();

    // Finds the regular and bold faces; false when no font is installed.
    bool Load();
    bool loaded() const { return !faces_.empty(); }

    GlyphSource Find(uint32_t codepoint, bool bold);
    // Advance of a character at a 1-pixel em; 0 when nothing is loaded.
    float Advance(uint32_t codepoint, bool bold);
    float Measure(std::string_view utf8, bool bold);
    float ascent() const { return ascent_; }    // at size 1
    float descent() const { return descent_; }  // negative

    // A signed-distance bitmap of a glyph at `pixelHeight`, `padding` texels of reach around it.
    bool Sdf(const GlyphSource& source, float pixelHeight, int padding, uint8_t onEdge, Bitmap& out) const;
    float AdvanceOf(const GlyphSource& source) const;
    const std::string& FacePath(int face) const;

    // Decodes one code point and advances `i`; invalid bytes give U+FFFD.
    static uint32_t NextCodepoint(std::string_view s, size_t& i);
    static std::string FindFontFile(bool bold);

private:
    struct Face;
    int AddFace(const std::string& path);
    int FallbackFor(uint32_t codepoint);
    std::vector<std::string> FallbackCandidates(uint32_t codepoint) const;

    std::vector<std::unique_ptr<Face>> faces_;  // 0 regular, 1 bold, then fallbacks
    std::unordered_map<uint64_t, GlyphSource> found_;
    std::unordered_map<uint64_t, float> advances_;
    float ascent_ = 0.8f, descent_ = -0.2f;
};

}  // namespace platform
