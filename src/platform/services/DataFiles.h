#pragma once
// The game's data folder (tuning, tracks, string tables). On the desktop it is a folder on disk;
// on a phone it is packed inside the app, where the app installs a reader (SDL's, which reads
// the package's assets) and a folder is listed from the `index.txt` it holds (one file name a
// line), since packed assets cannot be listed through SDL.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class DataFiles {
public:
    // The whole file, or nullopt when it cannot be read.
    using Reader = std::function<std::optional<std::string>(const std::string& path)>;

    // Routes reads through `reader` (an empty one goes back to the disk).
    static void SetReader(Reader reader);
    static std::optional<std::string> Read(const std::string& path);
    // The file names (not paths) directly in `directory`, sorted; nullopt and `error` set when
    // it cannot be listed.
    static std::optional<std::vector<std::string>> List(const std::string& directory, std::string& error);
};

}  // namespace platform
