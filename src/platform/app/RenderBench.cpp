/*
 * Collects frame timings for one or two window sizes in alternating blocks and prints a JSON line
 * for each size that has some. The caller draws at current(), passes the result to Record, and
 * repeats until Record returns false; Print then reduces the samples to percentiles and averages.
 * Record alone moves between sizes and from choosing scales to measuring.
 */
#include "platform/app/RenderBench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/RenderStats.h"

namespace platform {
namespace {

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Nearest rank, rounded half up and capped at the last index: for 10 values, p 0.5 gives
    // floor(4.5 + 0.5) = 5 and p 0.95 gives floor(8.55 + 0.5) = 9.
    size_t i = static_cast<size_t>(std::min<double>(static_cast<double>(v.size() - 1), std::floor(p * static_cast<double>(v.size() - 1) + 0.5)));
    return v[i];
}

}  // namespace

RenderBench::RenderBench(int frames, int width, int height, bool phoneSize, float scale, bool chooseScale)
    : frames_(std::max(frames, 1)) {
    auto add = [&](int w, int h) {
        Size& s = sizes_.emplace_back();
        s.width = w;
        s.height = h;
        s.scale = scale;
        s.choosing = chooseScale;
        s.frameMs.reserve(static_cast<size_t>(frames_));
        s.sceneMs.reserve(static_cast<size_t>(frames_));
        s.renderCpuMs.reserve(static_cast<size_t>(frames_));
    };
    add(width, height);
    // A window that already has the phone's size is not measured twice.
    if (phoneSize && !(width == kPhoneWidth && height == kPhoneHeight)) add(kPhoneWidth, kPhoneHeight);
}

bool RenderBench::AnyChoosing() const {
    return std::any_of(sizes_.begin(), sizes_.end(), [](const Size& s) { return s.choosing; });
}

bool RenderBench::Wanted(const Size& s) const {
    // Every size chooses before any measures, so all of them measure the same stretch.
    if (AnyChoosing()) return s.choosing;
    return static_cast<int>(s.frameMs.size()) < frames_;
}

bool RenderBench::Record(double frameMs, double sceneMs, const render::RenderStats& stats, bool sceneDrawn, float scaleDrawn) {
    Size& s = sizes_[current_];
    // Frames that do not count still advance the block, so a stretch without a drawn scene cannot
    // hold the bench at one size.
    bool counts = !(switched_ && blockFrame_ < kSettleFrames) && sceneDrawn;
    ++blockFrame_;
    if (counts && s.choosing) {
        if (s.chooser.Feed(static_cast<float>(frameMs), scaleDrawn, s.height)) s.choosing = false;
        s.scale = s.chooser.scale();
    } else if (counts && Wanted(s)) {
        s.frameMs.push_back(frameMs);
        s.sceneMs.push_back(sceneMs);
        s.renderCpuMs.push_back(stats.cpuMs);
        s.drawCalls += stats.drawCalls;
        s.samples = stats.samples;
        s.triangles += static_cast<long long>(stats.triangles);
    }
    // A block after a switch lasts 35 frames, 5 to settle and 30 that can count. It ends early
    // once this size has chosen or has its frames.
    if (blockFrame_ < kBlockFrames + (switched_ ? kSettleFrames : 0) && Wanted(s)) return true;
    // The next size that still wants frames, this one last.
    for (size_t k = 1; k <= sizes_.size(); ++k) {
        size_t next = (current_ + k) % sizes_.size();
        if (!Wanted(sizes_[next])) continue;
        switched_ = next != current_;
        current_ = next;
        blockFrame_ = 0;
        return true;
    }
    return false;
}

bool RenderBench::Print() const {
    bool printed = false;
    for (const Size& s : sizes_) {
        if (s.frameMs.empty()) continue;
        double n = static_cast<double>(s.frameMs.size());
        // medianMs is the whole frame (game step, drawing, GL finishing); sceneMs and renderCpuMs
        // are the medians of the game step and of building the frame's draws.
        std::printf("{\"event\":\"render_bench\",\"frames\":%zu,\"medianMs\":%.3f,\"p95Ms\":%.3f,\"sceneMs\":%.3f,"
                    "\"renderCpuMs\":%.3f,\"drawCalls\":%lld,\"triangles\":%lld,\"width\":%d,\"height\":%d,"
                    "\"renderScale\":%.2f,\"samples\":%d}\n",
                    s.frameMs.size(), Percentile(s.frameMs, 0.5), Percentile(s.frameMs, 0.95), Percentile(s.sceneMs, 0.5),
                    Percentile(s.renderCpuMs, 0.5), static_cast<long long>(static_cast<double>(s.drawCalls) / n),
                    static_cast<long long>(static_cast<double>(s.triangles) / n), s.width, s.height, s.scale, s.samples);
        printed = true;
    }
    std::fflush(stdout);
    return printed;
}

}  // namespace platform
