// A race's frame times summed up: the percentiles by nearest rank, and the frames over twice the
// median counted and listed longest first with when they came.
#include <gtest/gtest.h>

#include "platform/core/FrameTimes.h"

using platform::FrameTimes;

TEST(FrameTimes, SummaryCountsAndListsTheFramesOverTwiceTheMedian) {
    FrameTimes times;
    EXPECT_EQ(times.Summarize().frames, 0u);
    // 100 frames of 16 ms, three hitches among them, a frame just under twice the median.
    for (int i = 0; i < 100; ++i) times.Add(i / 60.0, 16.0f);
    times.Add(2.0, 100.0f);
    times.Add(3.0, 40.0f);
    times.Add(4.0, 33.0f);
    times.Add(5.0, 31.9f);
    FrameTimes::Summary s = times.Summarize();
    EXPECT_EQ(s.frames, 104u);
    EXPECT_FLOAT_EQ(s.medianMs, 16.0f);
    EXPECT_FLOAT_EQ(s.p95Ms, 16.0f);
    EXPECT_FLOAT_EQ(s.p99Ms, 40.0f);  // rank 103 of 104
    EXPECT_FLOAT_EQ(s.longestMs, 100.0f);
    EXPECT_EQ(s.overTwiceMedian, 3u);
    ASSERT_EQ(s.longest.size(), 3u);
    EXPECT_DOUBLE_EQ(s.longest[0].at, 2.0);
    EXPECT_FLOAT_EQ(s.longest[2].ms, 33.0f);

    times.Clear();
    times.Add(0.0, 20.0f);
    s = times.Summarize();
    EXPECT_EQ(s.frames, 1u);
    EXPECT_FLOAT_EQ(s.p99Ms, 20.0f);
    EXPECT_EQ(s.overTwiceMedian, 0u);
}
