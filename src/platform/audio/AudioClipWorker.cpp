/*
 * Runs EnsureReady over a list of clips on one background thread, which the destructor tells to
 * stop and then joins. Clips the thread did not reach are left for their first user to make.
 */
#include "platform/audio/AudioClipWorker.h"

#include <system_error>

#include "platform/core/Log.h"

namespace platform {

AudioClipWorker::AudioClipWorker(std::vector<AudioClipPtr> clips) : clips_(std::move(clips)) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return;  // no threads: first use makes each clip
#else
    try {
        thread_ = std::thread([this] {
            for (const AudioClipPtr& clip : clips_) {
                // The flag is checked between clips only. Relaxed order is enough, as no other
                // data is passed through it.
                if (stop_.load(std::memory_order_relaxed)) return;
                if (clip) clip->EnsureReady();
            }
        });
    } catch (const std::system_error& e) {
        Log::Warning(std::string("no thread for making sounds (") + e.what() + "): each is made when first played");
    }
#endif
}

AudioClipWorker::~AudioClipWorker() {
    stop_.store(true, std::memory_order_relaxed);
    // There is nothing to join when no thread was started.
    if (thread_.joinable()) thread_.join();
}

}  // namespace platform
