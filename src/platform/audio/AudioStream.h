#pragma once
// A sound made as it plays instead of held whole: a long tune would cost megabytes as a clip's
// samples. The mixer reads it in order, a block at a time, on the device's thread, so Read
// must neither allocate nor wait on a lock.
#include <cstdint>

namespace platform {

class AudioStream {
public:
    virtual ~AudioStream() = default;
    // The next `frames` frames, the clip's channels interleaved. A looping sound runs on into
    // its start by itself.
    virtual void Read(int16_t* out, int frames) = 0;
};

}  // namespace platform
