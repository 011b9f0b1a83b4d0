#pragma once
// Placeholder until the touch model lands: the scene latches input at frame step 2.
namespace platform {
class Input {
public:
    static void Latch() {}
};
}  // namespace platform
