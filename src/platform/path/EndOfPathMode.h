#pragma once
// What a distance beyond either end of a path means.
namespace platform {

enum class EndOfPathMode { Loop = 0, Reverse = 1, Stop = 2 };

}  // namespace platform
