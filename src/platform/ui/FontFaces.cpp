/*
 * Finds font files, opens them with stb_truetype and answers, for a code point and weight, which
 * face and glyph to use, how far it advances and what its distance bitmap looks like. Load has to
 * fill slots 0 and 1 before lookups give anything. Find tries those two, then the fallbacks
 * already kept, then searches the disk, which may append to faces_. Advance and Measure go through
 * Find, while AdvanceOf and Sdf take its result. A kept face keeps its index, so the face numbers
 * cached in found_ stay valid.
 */
#include "platform/ui/FontFaces.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/core/Log.h"

namespace platform {
namespace {

// A character no font has is looked for in this many files at most (a phone has hundreds).
constexpr size_t kMaxFilesPerLookup = 96;

// A font file's bytes, mapped read-only where the system allows: only the pages glyphs are
// read from become resident, and they stay the file's own (shared, dropped under pressure)
// instead of heap. A phone's fallback fonts run to many megabytes. Read whole elsewhere.
class FontBytes {
public:
    FontBytes() = default;
    // A copy would hold the same mapping and unmap it a second time.
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;
    ~FontBytes() {
#ifndef __EMSCRIPTEN__
        if (mapped_) munmap(mapped_, size_);
#endif
    }

    bool Open(const std::string& path) {
#ifndef __EMSCRIPTEN__
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                mapped_ = p;
                size_ = static_cast<size_t>(st.st_size);
            }
        }
        // The mapping outlives the descriptor, so it can be closed at once.
        close(fd);
        if (mapped_) return true;
#endif
        // Also reached when the file opened but could not be mapped; an empty file ends as false.
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        read_.assign(std::istreambuf_iterator<char>(in), {});
        size_ = read_.size();
        return size_ > 0;
    }
    const unsigned char* data() const { return mapped_ ? static_cast<const unsigned char*>(mapped_) : read_.data(); }

private:
    void* mapped_ = nullptr;
    size_t size_ = 0;
    std::vector<unsigned char> read_;
};

// fontconfig's answer for a fixed pattern; the pattern is built here, never from outside text.
std::string FcMatch(const std::string& pattern) {
    // The quotes keep the shell from interpreting the pattern. No output and a failed start both
    // come back as an empty string.
    std::string command = "fc-match -f '%{file}' '" + pattern + "' 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return {};
    char buffer[512] = {};
    size_t n = fread(buffer, 1, sizeof(buffer) - 1, p);
    pclose(p);
    return std::string(buffer, n);
}

bool IsFontFile(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// The weight sits above the 32 code point bits, so the two never mix: bold 0x41 becomes
// 0x100000041.
uint64_t Key(uint32_t codepoint, bool bold) { return (static_cast<uint64_t>(bold) << 32) | codepoint; }

}  // namespace

// stb_truetype keeps a pointer into the font data rather than a copy, so bytes must live as long
// as info. Holding faces by unique_ptr keeps both in place when faces_ grows.
struct FontFaces::Face {
    std::string path;
    FontBytes bytes;
    stbtt_fontinfo info{};
    float scale = 1.0f;  // font units to a 1-pixel em
};

FontFaces::FontFaces() = default;
FontFaces::~FontFaces() = default;

// A failed load leaves faces_ empty, so the next call tries again.
FontFaces& FontFaces::Shared() {
    static FontFaces faces;
    if (!faces.loaded()) faces.Load();
    return faces;
}

// Fixed paths are tried in order first, so fc-match is started only when none of them opens. For
// bold, the plain Roboto entry is a step down for a device without Roboto-Bold.
std::string FontFaces::FindFontFile(bool bold) {
    const char* known[] = {
        bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        bold ? "/system/fonts/Roboto-Bold.ttf" : "/system/fonts/Roboto-Regular.ttf",
        "/system/fonts/Roboto-Regular.ttf",
        bold ? "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf" : "/usr/share/fonts/TTF/DejaVuSans.ttf",
        bold ? "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    };
    for (const char* path : known)
        if (std::ifstream(path).good()) return path;
    std::string found = FcMatch(bold ? "sans:bold" : "sans");
    if (!found.empty() && std::ifstream(found).good()) return found;
    return {};
}

// Returns the new face's index, or -1 with faces_ unchanged, since the face is appended only after
// it has opened and parsed.
int FontFaces::AddFace(const std::string& path) {
    auto face = std::make_unique<Face>();
    face->path = path;
    if (!face->bytes.Open(path)) return -1;
    // A .ttc collection holds several fonts; the first one is used.
    int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) return -1;
    // This scale makes ascent minus descent one pixel. With 1900 and -500 font units it is 1/2400,
    // and Load then stores about 0.79 and -0.21.
    face->scale = stbtt_ScaleForPixelHeight(&face->info, 1.0f);
    faces_.push_back(std::move(face));
    return static_cast<int>(faces_.size()) - 1;
}

bool FontFaces::Load() {
    if (loaded()) return true;
    std::string regular = FindFontFile(false);
    if (regular.empty() || AddFace(regular) != 0) {
        Log::Error("no system font found (install fonts-dejavu-core)");
        faces_.clear();
        return false;
    }
    // Find reaches the bold face by index 1, so that slot is filled even when no bold file can be
    // used.
    std::string bold = FindFontFile(true);
    // Bold drawn with the regular face rather than nothing.
    if (bold.empty() || AddFace(bold) != 1) AddFace(regular);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&faces_[0]->info, &asc, &desc, &gap);
    ascent_ = asc * faces_[0]->scale;
    descent_ = desc * faces_[0]->scale;
    return true;
}

std::vector<std::string> FontFaces::FallbackCandidates(uint32_t codepoint) const {
    std::vector<std::string> out;
#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    char pattern[48];
    // U+4E2D gives "sans:charset=4e2d". The answer is only a candidate, as FallbackFor still
    // checks it for the glyph.
    std::snprintf(pattern, sizeof(pattern), "sans:charset=%x", static_cast<unsigned>(codepoint));
    std::string match = FcMatch(pattern);
    if (!match.empty()) out.push_back(match);
#else
    (void)codepoint;
#endif
    // Then every font in the system's font folders, sans faces first, in a stable order.
    std::vector<std::string> files;
    for (const char* dir : {"/system/fonts", "/usr/share/fonts", "/usr/local/share/fonts"}) {
        // With an error code, a missing folder is skipped instead of throwing, and a failed step
        // ends the walk but keeps the files gathered so far.
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::end(it);
             it.increment(ec))
            if (it->is_regular_file(ec) && IsFontFile(it->path())) files.push_back(it->path().string());
    }
    // Folder order is unspecified, so sorting makes the same font win in each run. "Sans" is
    // matched with its case, anywhere in the path.
    std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        bool sa = a.find("Sans") != std::string::npos, sb = b.find("Sans") != std::string::npos;
        return sa != sb ? sa : a < b;
    });
    out.insert(out.end(), files.begin(), files.end());
    return out;
}

// Returns the index of a newly kept face, or -1. Files already in faces_ are skipped because Find
// has looked in them, and they don't count towards the limit; files that fail to load do.
int FontFaces::FallbackFor(uint32_t codepoint) {
    size_t opened = 0;
    for (const std::string& path : FallbackCandidates(codepoint)) {
        bool known = std::any_of(faces_.begin(), faces_.end(), [&](const auto& f) { return f->path == path; });
        if (known) continue;
        if (++opened > kMaxFilesPerLookup) break;
        int face = AddFace(path);
        if (face < 0) continue;
        if (stbtt_FindGlyphIndex(&faces_[static_cast<size_t>(face)]->info, static_cast<int>(codepoint)) != 0) return face;
        // AddFace put the face last, so this removes just that one and leaves earlier indices
        // alone.
        faces_.pop_back();  // kept only when it draws something the others can't
    }
    return -1;
}

FontFaces::GlyphSource FontFaces::Find(uint32_t codepoint, bool bold) {
    if (!loaded()) return {};
    uint64_t key = Key(codepoint, bold);
    if (auto it = found_.find(key); it != found_.end()) return it->second;
    GlyphSource source;
    int first = bold ? 1 : 0;
    auto lookIn = [&](int face) {
        int glyph = stbtt_FindGlyphIndex(&faces_[static_cast<size_t>(face)]->info, static_cast<int>(codepoint));
        // Glyph 0 means the face lacks the character. A space is accepted anyway, so a font
        // without one doesn't set off a disk search.
        if (glyph == 0 && codepoint != ' ') return false;
        source = {face, glyph, true};
        return true;
    };
    // The other weight comes before any fallback, so a bold character found only in the regular
    // face is drawn from that.
    bool found = lookIn(first) || lookIn(1 - first);
    for (int f = 2; !found && f < static_cast<int>(faces_.size()); ++f) found = lookIn(f);
    // Control characters are not worth opening files for.
    if (!found && codepoint >= 0x20) {
        int face = FallbackFor(codepoint);
        if (face >= 0) found = lookIn(face);
    }
    if (!found) source = {first, 0, false};  // the font's own box for "no such character"
    // Misses are stored too, so the disk search runs at most once for each character and weight.
    found_.emplace(key, source);
    return source;
}

float FontFaces::AdvanceOf(const GlyphSource& source) const {
    if (source.face < 0) return 0.0f;
    const Face& face = *faces_[static_cast<size_t>(source.face)];
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&face.info, source.glyph, &advance, &lsb);
    return advance * face.scale;
}

float FontFaces::Advance(uint32_t codepoint, bool bold) {
    uint64_t key = Key(codepoint, bold);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    float advance = AdvanceOf(Find(codepoint, bold));
    advances_.emplace(key, advance);
    return advance;
}

// Adds up single advances without kerning. The loop ends because NextCodepoint moves i on by at
// least one byte.
float FontFaces::Measure(std::string_view utf8, bool bold) {
    float w = 0;
    for (size_t i = 0; i < utf8.size();) w += Advance(NextCodepoint(utf8, i), bold);
    return w;
}

bool FontFaces::Sdf(const GlyphSource& source, float pixelHeight, int padding, uint8_t onEdge, Bitmap& out) const {
    out = {};
    if (source.face < 0) return false;
    const Face& face = *faces_[static_cast<size_t>(source.face)];
    // The distance scale makes the value fall from onEdge at the outline to 0 at padding texels
    // outside: 128 with padding 8 drops 16 per texel. padding is a divisor and must be above 0.
    unsigned char* sdf = stbtt_GetGlyphSDF(&face.info, face.scale * pixelHeight, source.glyph, padding, onEdge,
                                           static_cast<float>(onEdge) / static_cast<float>(padding), &out.width,
                                           &out.height, &out.xoff, &out.yoff);
    // A glyph with no outline, such as a space, also ends here, with out left empty.
    if (!sdf) return false;
    out.pixels.assign(sdf, sdf + static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    stbtt_FreeSDF(sdf, nullptr);
    return true;
}

const std::string& FontFaces::FacePath(int face) const {
    static const std::string none;
    return face >= 0 && face < static_cast<int>(faces_.size()) ? faces_[static_cast<size_t>(face)]->path : none;
}

// i must be inside s, as the first byte is read unchecked.
uint32_t FontFaces::NextCodepoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    if (c < 0x80) { i += 1; return c; }
    if ((c & 0xE0) == 0xC0 && cont(i + 1)) {
        uint32_t cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
        i += 2;
        // Rejects overlong forms: C0 80 would decode to 0, so it gives U+FFFD and both bytes are
        // consumed.
        return cp >= 0x80 ? cp : 0xFFFD;
    }
    if ((c & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
        // E2 82 AC gives 0x2000 | 0x80 | 0x2C, which is U+20AC.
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
    // A stray or cut-off sequence costs one byte, so decoding picks up again at the very next one.
    i += 1;
    return 0xFFFD;
}

}  // namespace platform
