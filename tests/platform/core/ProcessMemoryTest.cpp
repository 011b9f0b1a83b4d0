/*
 * Feeds ProcessMemory a made-up smaps listing and checks how it sorts each mapping's resident size
 * by the mapping's name. Sizes are read in kB and reported in MB.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/ProcessMemory.h"

using platform::ProcessMemory;

TEST(ProcessMemory, SplitsTheResidentSetIntoTheDriversMappingsAndTheHeap) {
    // The Size and Pss lines are there to be ignored; only Rss may be added up.
    std::istringstream smaps(
        "55d0c0000000-55d0c0200000 r-xp 00000000 08:01 1234                       /opt/game/splashdash\n"
        "Size:               2048 kB\n"
        "Rss:                1024 kB\n"
        "Pss:                1024 kB\n"
        "VmFlags: rd ex mr mw me dw\n"
        "55d0c1000000-55d0c3000000 rw-p 00000000 00:00 0                          [heap]\n"
        "Rss:               20480 kB\n"
        "7f0000000000-7f0004000000 rw-p 00000000 00:00 0 \n"
        "Rss:               10240 kB\n"
        "7f1000000000-7f1004000000 r-xp 00000000 08:01 99   /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1\n"
        "Rss:               51200 kB\n"
        "7f2000000000-7f2000800000 r-xp 00000000 08:01 98   /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so\n"
        "Rss:                8192 kB\n"
        "7f3000000000-7f3000100000 rw-p 00000000 00:00 0    [anon:scudo:primary]\n"
        "Rss:                1024 kB\n"
        "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0    [stack]\n"
        "Rss:                 128 kB\n");
    ProcessMemory m = ProcessMemory::Parse(smaps);
    ASSERT_TRUE(m.known);
    EXPECT_DOUBLE_EQ(m.residentMb, (1024 + 20480 + 10240 + 51200 + 8192 + 1024 + 128) / 1024.0);
    // The LLVM library and the file under dri count as the driver.
    EXPECT_DOUBLE_EQ(m.driverMb, (51200 + 8192) / 1024.0);
    // Heap takes in [heap], the unnamed mapping and the [anon:] one. The executable and the stack,
    // 1152 kB together, count only towards the resident total.
    EXPECT_DOUBLE_EQ(m.heapMb, (20480 + 10240 + 1024) / 1024.0);

    std::istringstream nothing("");
    EXPECT_FALSE(ProcessMemory::Parse(nothing).known);
}
