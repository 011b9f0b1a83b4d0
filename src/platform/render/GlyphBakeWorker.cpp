/*
 * Bakes glyph bitmaps on a background thread and hands them over through a list guarded by a
 * mutex. The constructor starts the thread, Run appends each glyph as it completes, and the owner
 * collects them in batches with Take until Done reports true. The destructor asks the loop to stop
 * and then joins, so a glyph already being baked is completed first.
 */
#include "platform/render/GlyphBakeWorker.h"

#include <string>
#include <system_error>

#include "platform/core/Log.h"

namespace platform::render {

GlyphBakeWorker::GlyphBakeWorker(std::vector<uint64_t> keys, GlyphBakeSettings settings)
    : keys_(std::move(keys)), settings_(settings) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // Set before the thread starts: a quick Run could otherwise set it to true and have that
    // overwritten here.
    finished_ = false;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        finished_ = true;
        Log::Warning(std::string("no thread for baking glyphs (") + e.what() + "): each is baked when first drawn");
    }
#endif
}

GlyphBakeWorker::~GlyphBakeWorker() {
    stop_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
}

void GlyphBakeWorker::Run() {
    FontFaces faces;  // its own: the shared faces belong to the main thread
    if (faces.Load()) {
        for (uint64_t key : keys_) {
            if (stop_.load(std::memory_order_relaxed)) break;
            // Key 0x100000041 splits into bold and code point 0x41 (A); the cast keeps the low 32
            // bits.
            bool bold = (key >> 32) != 0;
            FontFaces::GlyphSource source = faces.Find(static_cast<uint32_t>(key), bold);
            if (!source.found || source.face > 1) continue;  // fallback fonts: the main thread's choice
            BakedGlyph g;
            g.key = key;
            g.advance = faces.AdvanceOf(source);
            g.drawn = faces.Sdf(source, settings_.pixelHeight, settings_.padding, settings_.onEdge, g.bitmap);
            std::lock_guard<std::mutex> lock(mutex_);
            ready_.push_back(std::move(g));
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
}

bool GlyphBakeWorker::Take(std::vector<BakedGlyph>& out) {
    out.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    if (ready_.empty()) return false;
    // The swap hands the worker the caller's emptied buffer, so its capacity is reused.
    out.swap(ready_);
    return true;
}

void GlyphBakeWorker::Finish() {
    if (thread_.joinable()) thread_.join();
}

bool GlyphBakeWorker::Done() {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_ && ready_.empty();
}

}  // namespace platform::render
