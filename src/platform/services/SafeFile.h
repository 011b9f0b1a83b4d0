#pragma once
// Reading and writing the files that come from outside the game's control (the save, the data
// folder, a designer's track) without letting the file decide what happens: a read never blocks
// on a FIFO or a device and never takes more than its limit; a write goes to a new temporary
// file beside the target (created exclusively, never through a planted link), is flushed to the
// disk and renamed over the target, so a reader sees the old file or the new one.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

enum class FileRead {
    Missing,     // no such file
    Read,        // `text` holds the whole file
    Odd,         // not a regular file, a link loop, or over the limit: `why` says which
    Unreadable,  // there, but it cannot be opened or read (permissions, I/O): `why` says why
};

// Reads a regular file of at most `limit` bytes.
FileRead ReadRegularFile(const std::filesystem::path& path, size_t limit, std::string& text, std::string& why);

// The prefix of every temporary file WriteFileAtomically makes for `target`: the target's
// name and ".tmp" (then ".PID.N.R"), so leftovers of a killed write can be found and told apart.
std::string TemporaryPrefix(const std::filesystem::path& target);
// The process id in a temporary file's name, or 0 when it has none.
long TemporaryOwner(std::string_view fileName, std::string_view prefix);

// Writes `text` over `target` as described above. False with `error` set when it could not;
// the previous file is then untouched. A full disk is said to be one.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view text, std::string& error);

}  // namespace platform
