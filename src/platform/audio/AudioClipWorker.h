#pragma once
// Makes clips' samples on a thread of its own, in the order given, so the game does not wait
// for them before its first frame. A clip played before the worker reached it is made on that
// first use instead (AudioClip::EnsureReady), and the worker skips it. Where the build has no
// threads (a browser's) or refuses one, MakeSome makes them, called from frames with time to
// spare: made on first use, a clip costs the frame it is first heard in (in a browser, 60 ms
// for the crowd at GO). The destructor waits for the clip in progress.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

class AudioClipWorker {
public:
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kThreads = false;
#else
    static constexpr bool kThreads = true;
#endif

    // `threaded`: on a thread of its own where the build has threads, else by MakeSome.
    explicit AudioClipWorker(std::vector<AudioClipPtr> clips, bool threaded = kThreads);
    ~AudioClipWorker();
    AudioClipWorker(const AudioClipWorker&) = delete;
    AudioClipWorker& operator=(const AudioClipWorker&) = delete;

    // Without a thread: makes the next clips in order, each begun while the call has run less
    // than `budget` (one clip may run past it). With one, the thread makes them and this does
    // nothing. True while clips are left to make here.
    bool MakeSome(std::chrono::duration<double, std::milli> budget);

private:
    std::vector<AudioClipPtr> clips_;
    size_t next_ = 0;  // the next clip MakeSome looks at (no thread)
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace platform
