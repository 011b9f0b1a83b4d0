#pragma once
// What the game's process holds in memory, read from the kernel's account of its mappings
// (/proc/self/smaps on Linux and Android): the resident total, and how much of it lies in the
// GL driver's own mappings (its code and the compiler it loads), which the game cannot shrink.
// The driver's heap allocations sit in the heap with the game's and are not told apart here.
// In a browser the page's memory is one block the heap lives in: its size and the heap's part.
#include <iosfwd>

namespace platform {

struct ProcessMemory {
    bool known = false;  // false where the system gives no account
    double residentMb = 0;
    double driverMb = 0;  // resident in the GL driver's mappings
    double heapMb = 0;    // the heap and anonymous mappings (malloc'd blocks, thread stacks, JIT code)
    // A browser's page: the size of its memory block, which grows as the heap needs (else 0);
    // heapMb is then the part malloc has handed out and residentMb the block.
    double heapSizeMb = 0;

    // The account of this process now.
    static ProcessMemory Read();
    // From text in the form of /proc/PID/smaps.
    static ProcessMemory Parse(std::istream& smaps);
};

}  // namespace platform
