/*
 * Sums resident memory by kind of mapping. Read hands the kernel's text to Parse, where each
 * header line sets the kind that the Rss lines after it are added to; an Emscripten build asks the
 * heap for its figures instead. The result stays unknown if the text cannot be opened or holds no
 * Rss line.
 */
#include "platform/core/ProcessMemory.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#include <malloc.h>
#endif

namespace platform {
namespace {

// The GL driver's files: Mesa's drivers, the glue that loads them and its shader compiler; a
// phone's vendor GL libraries (under .../egl/).
bool IsDriverFile(const std::string& path) {
    static const char* const kParts[] = {"/dri/", "libLLVM", "libgallium", "_mesa", "libglapi", "/egl/"};
    for (const char* part : kParts)
        if (path.find(part) != std::string::npos) return true;
    return false;
}

// A mapping's header: "start-end perms offset dev inode [path]"; the path is empty for an
// anonymous mapping.
bool ParseHeader(const std::string& line, std::string& path) {
    unsigned long long start = 0, end = 0;
    int consumed = 0;
    // sscanf does not count %n in its result, so consumed staying 0 is what shows that a field
    // after the addresses was absent. Detail lines fail earlier: "AnonHugePages:" reads A as hex
    // but then lacks the dash.
    if (std::sscanf(line.c_str(), "%llx-%llx %*s %*s %*s %*s %n", &start, &end, &consumed) < 2 || consumed == 0) return false;
    path = line.substr(static_cast<size_t>(consumed));
    while (!path.empty() && (path.back() == ' ' || path.back() == '\n')) path.pop_back();
    return true;
}

}  // namespace

ProcessMemory ProcessMemory::Parse(std::istream& smaps) {
    ProcessMemory m;
    enum class Kind { other, driver, heap } kind = Kind::other;
    std::string line, path;
    while (std::getline(smaps, line)) {
        if (ParseHeader(line, path)) {
            const bool heap = path.empty() || path == "[heap]" || path.rfind("[anon:", 0) == 0;
            // The driver test comes first, so a path that matches both counts as driver. Other
            // mappings, such as "[stack]" or a plain library, add to the resident total only.
            kind = IsDriverFile(path) ? Kind::driver : heap ? Kind::heap : Kind::other;
            continue;
        }
        if (line.rfind("Rss:", 0) != 0) continue;
        // The figure is in kB, so "Rss: 2048 kB" adds 2 MB; strtod skips the padding and stops at
        // the unit.
        double mb = std::strtod(line.c_str() + 4, nullptr) / 1024.0;
        m.known = true;
        m.residentMb += mb;
        if (kind == Kind::driver) m.driverMb += mb;
        if (kind == Kind::heap) m.heapMb += mb;
    }
    return m;
}

ProcessMemory ProcessMemory::Read() {
#ifdef __EMSCRIPTEN__
    ProcessMemory m;
    m.known = true;
    m.heapSizeMb = static_cast<double>(emscripten_get_heap_size()) / (1024.0 * 1024.0);
    m.residentMb = m.heapSizeMb;
    m.heapMb = static_cast<double>(mallinfo().uordblks) / (1024.0 * 1024.0);
    return m;
#else
    std::ifstream smaps("/proc/self/smaps");
    if (!smaps) return {};
    return Parse(smaps);
#endif
}

}  // namespace platform
