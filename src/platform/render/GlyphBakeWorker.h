#pragma once
// Bakes the glyphs text usually needs (Latin in both weights) on a thread of its own, so the
// first frame does not wait for the whole atlas. It reads its own copy of the regular and bold
// faces and bakes only what those two hold: a character drawn from a fallback font is left to
// the main thread, which finds it the same way the UI measures it. The main thread takes the
// finished bitmaps and packs them into the atlas; a glyph drawn before the worker reached it is
// baked there on first use and the worker's copy is dropped. Where the build has no threads
// nothing runs here and every glyph is baked on first use.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ui/FontFaces.h"

namespace platform::render {

struct GlyphBakeSettings {
    float pixelHeight = 40.0f;
    int padding = 6;
    uint8_t onEdge = 128;
};

struct BakedGlyph {
    uint64_t key = 0;      // Font's key: bold << 32 | code point
    float advance = 0;     // at size 1
    bool drawn = false;    // false for blanks (a space): nothing to place
    FontFaces::Bitmap bitmap;
};

class GlyphBakeWorker {
public:
    GlyphBakeWorker(std::vector<uint64_t> keys, GlyphBakeSettings settings);
    ~GlyphBakeWorker();
    GlyphBakeWorker(const GlyphBakeWorker&) = delete;
    GlyphBakeWorker& operator=(const GlyphBakeWorker&) = delete;

    // Moves the glyphs finished since the last call into `out` (cleared first); false when none.
    bool Take(std::vector<BakedGlyph>& out);
    // True once every glyph was baked and taken (or the worker never ran).
    bool Done();
    // Blocks until every glyph is baked (Take then has them all).
    void Finish();

private:
    void Run();

    std::vector<uint64_t> keys_;
    GlyphBakeSettings settings_;
    std::mutex mutex_;
    std::vector<BakedGlyph> ready_;
    bool finished_ = true;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace platform::render
