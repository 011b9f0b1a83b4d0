#pragma once
// The game's data folder (tuning, tracks, string tables). On the desktop it is a folder on disk;
// on a phone it is packed inside the app, where the app installs a reader (SDL's, which reads
// the package's assets) and a folder is listed from the `index.txt` it holds (one file name a
// line), since packed assets cannot be listed through SDL.
//
// A data file is outside input, read as the save is: never blocking (a FIFO is refused), a
// regular file only (a link to /dev/zero is refused), at most so many bytes for its kind, and
// every refusal says which file and why. JSON is parsed with a bound on its nesting (a file of
// '[' would otherwise take the stack), and a parse error names its line and column.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class DataFiles {
public:
    // What each kind of file may weigh: far above the shipped ones (a few kilobytes), far below
    // what would hurt a phone.
    static constexpr size_t maxTuningBytes = 1 << 20;
    static constexpr size_t maxStringTableBytes = 1 << 20;
    static constexpr size_t maxTrackBytes = 4 << 20;
    static constexpr size_t maxIndexBytes = 64 << 10;
    static constexpr int maxNesting = 64;

    // The whole file, or nullopt when it cannot be read.
    using Reader = std::function<std::optional<std::string>(const std::string& path)>;

    // Routes reads through `reader` (an empty one goes back to the disk).
    static void SetReader(Reader reader);
    // The whole file, or nullopt with `error` naming the file and saying why.
    static std::optional<std::string> Read(const std::string& path, size_t limit, std::string& error);
    // Parses `text` (the file `name`); nullopt with `error` naming the file and the place.
    static std::optional<nlohmann::json> ParseJson(const std::string& text, const std::string& name, std::string& error,
                                                   bool allowComments = false);
    // The file names (not paths) directly in `directory`, sorted, folders left out; nullopt and
    // `error` set when it cannot be listed.
    static std::optional<std::vector<std::string>> List(const std::string& directory, std::string& error);
};

}  // namespace platform
