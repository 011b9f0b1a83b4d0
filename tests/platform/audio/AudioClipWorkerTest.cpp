#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClipWorker.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// A clip whose generator counts the times it ran into `made`.
AudioClipPtr CountedClip(const std::string& name, std::vector<std::string>& made) {
    return std::make_shared<AudioClip>(name, 44100, 1, 4, [name, &made](std::vector<float>& samples) {
        made.push_back(name);
        samples.assign(samples.size(), 0.5f);
    });
}

}  // namespace

TEST(AudioClipWorker, WithoutThreadMakesClipsInOrderAsFramesGiveItTime) {
    std::vector<std::string> made;
    std::vector<AudioClipPtr> clips{CountedClip("a", made), CountedClip("b", made), CountedClip("c", made)};
    AudioClipWorker worker(clips, false);

    EXPECT_TRUE(worker.MakeSome(0ms));  // no time: nothing begun
    EXPECT_TRUE(made.empty());

    clips[1]->EnsureReady();  // played before the worker reached it
    EXPECT_FALSE(worker.MakeSome(1h));
    EXPECT_EQ(made, (std::vector<std::string>{"b", "a", "c"}));  // each made once, the rest in order
    for (const AudioClipPtr& clip : clips) EXPECT_TRUE(clip->ready());
    EXPECT_FALSE(worker.MakeSome(1h));
    EXPECT_EQ(made.size(), 3u);
}

TEST(AudioClipWorker, WithThreadLeavesNothingToMakeInFrames) {
    std::vector<std::string> made;
    AudioClipWorker worker({CountedClip("a", made)}, true);
    EXPECT_FALSE(worker.MakeSome(1h));
}
