#pragma once
// Makes clips' samples on a thread of its own, in the order given, so the game does not wait
// for them before its first frame. A clip played before the worker reached it is made on that
// first use instead (AudioClip::EnsureReady), and the worker skips it. Where the build has no
// threads, every clip is made on first use. The destructor waits for the clip in progress.
#include <atomic>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

class AudioClipWorker {
public:
    explicit AudioClipWorker(std::vector<AudioClipPtr> clips);
    ~AudioClipWorker();
    AudioClipWorker(const AudioClipWorker&) = delete;
    AudioClipWorker& operator=(const AudioClipWorker&) = delete;

private:
    std::vector<AudioClipPtr> clips_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace platform
