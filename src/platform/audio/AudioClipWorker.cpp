/*
 * Makes a list of clips ready either on a thread started by the constructor or in slices through
 * MakeSome. A joinable thread_ marks which way is in use, so the two never walk the list together.
 */
#include "platform/audio/AudioClipWorker.h"

#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace platform {

AudioClipWorker::AudioClipWorker(std::vector<AudioClipPtr> clips, bool threaded) : clips_(std::move(clips)) {
    if (!threaded || !kThreads) return;  // MakeSome makes the clips
    try {
        thread_ = std::thread([this] {
            for (const AudioClipPtr& clip : clips_) {
                // Checked between clips only, so a clip already begun is finished.
                if (stop_.load(std::memory_order_relaxed)) return;
                if (clip) clip->EnsureReady();
            }
        });
    } catch (const std::system_error& e) {
        Log::Warning(std::string("no thread for making sounds (") + e.what() + "): they are made in frames with time to spare");
    }
}

bool AudioClipWorker::MakeSome(std::chrono::duration<double, std::milli> budget) {
    if (thread_.joinable()) return false;
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    // A zero budget makes nothing; with 5 ms, a clip begun at 4 ms still runs to its end.
    while (next_ < clips_.size() && Clock::now() - started < budget) {
        const AudioClipPtr& clip = clips_[next_++];
        if (clip) clip->EnsureReady();  // at once when a first use made it already
    }
    return next_ < clips_.size();
}

AudioClipWorker::~AudioClipWorker() {
    stop_.store(true, std::memory_order_relaxed);
    // The thread reads clips_ and stop_, so it must end before they are destroyed.
    if (thread_.joinable()) thread_.join();
}

}  // namespace platform
