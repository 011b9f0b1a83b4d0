// The render bench takes turns between the window's size and a phone's, so both sizes measure
// the same stretch of the race, and every size chooses its scale before any measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/app/RenderBench.h"
#include "platform/render/RenderStats.h"

using platform::RenderBench;

namespace {

// Plays frames whose cost is their number, so a size's median says which stretch it saw.
int Play(RenderBench& bench, std::vector<int>& sizeOfFrame) {
    platform::render::RenderStats stats;
    int frame = 0;
    for (; frame < 100000; ++frame) {
        const RenderBench::Size& s = bench.current();
        sizeOfFrame.push_back(s.width);
        if (!bench.Record(frame, 0.0, stats, true, s.scale)) break;
    }
    return frame + 1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

TEST(RenderBench, BothSizesMeasureTheSameStretchTakingTurns) {
    RenderBench bench(100, 540, 960, true, 0.5f, false);
    std::vector<int> sizeOfFrame;
    int frames = Play(bench, sizeOfFrame);
    const auto& sizes = bench.sizes();
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[1].width, RenderBench::kPhoneWidth);
    for (const auto& s : sizes) EXPECT_EQ(s.frameMs.size(), 100u);
    // A turn lasts a block; the frames just after a switch are drawn but not counted.
    EXPECT_GE(frames, 200);
    EXPECT_LE(frames, 200 + 8 * RenderBench::kSettleFrames);
    int switches = 0;
    for (size_t i = 1; i < sizeOfFrame.size(); ++i) switches += sizeOfFrame[i] != sizeOfFrame[i - 1];
    EXPECT_GE(switches, 6);
    EXPECT_NEAR(Median(sizes[0].frameMs), Median(sizes[1].frameMs), RenderBench::kBlockFrames + RenderBench::kSettleFrames);
}

TEST(RenderBench, EverySizeChoosesItsScaleBeforeAnyMeasures) {
    RenderBench bench(50, 540, 960, true, 1.0f, true);
    platform::render::RenderStats stats;
    size_t firstMeasured = 0;
    for (int frame = 0; frame < 100000; ++frame) {
        const RenderBench::Size& s = bench.current();
        // Slow at the phone's size, whatever the scale: the scale cannot help there.
        double ms = s.width == RenderBench::kPhoneWidth ? 40.0 : 10.0;
        bool more = bench.Record(ms, 0.0, stats, true, s.scale);
        if (!firstMeasured && (!bench.sizes()[0].frameMs.empty() || !bench.sizes()[1].frameMs.empty())) {
            firstMeasured = static_cast<size_t>(frame);
            for (const auto& size : bench.sizes()) EXPECT_FALSE(size.choosing);
        }
        if (!more) break;
    }
    EXPECT_GT(firstMeasured, 0u);
    EXPECT_FLOAT_EQ(bench.sizes()[0].scale, 1.0f);  // fits its budget
    EXPECT_FLOAT_EQ(bench.sizes()[1].scale, 1.0f);  // the trial at a lower scale bought nothing
    for (const auto& s : bench.sizes()) EXPECT_EQ(s.frameMs.size(), 50u);
}
