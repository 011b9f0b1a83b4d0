/*
 * Reads a file through a single descriptor that is checked before its contents are used, and
 * replaces a file by way of a temporary one. Reading goes from open to type check, size check and
 * a counted loop. Writing goes in a fixed order: create, write, flush, close, rename, then flush
 * the folder. Failures before the rename remove the temporary file and leave the target alone.
 * TemporaryPrefix and TemporaryOwner build and take apart the temporary names.
 */
#include "platform/services/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <random>

namespace platform {
namespace fs = std::filesystem;
namespace {

std::string ErrorText(int error) { return std::strerror(error); }

std::string TooLarge(size_t limit) { return "larger than " + std::to_string(limit) + " bytes"; }

// What a failed write says: a full disk by name, since the player can do something about it.
std::string WriteError(const char* what, const fs::path& file, int error) {
    // EDQUOT, a used-up disk quota, is reported as a full disk too.
    if (error == ENOSPC || error == EDQUOT) return "the disk is full (cannot " + std::string(what) + " " + file.string() + ")";
    return "cannot " + std::string(what) + " " + file.string() + ": " + ErrorText(error);
}

}  // namespace

FileRead ReadRegularFile(const fs::path& path, size_t limit, std::string& text, std::string& why) {
    // O_NONBLOCK makes opening a FIFO return at once instead of waiting for a writer. The checks
    // below use the open descriptor, not the path, so the file checked is the file read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int e = errno;
        // This is the one failure that leaves `why` unset.
        if (e == ENOENT) return FileRead::Missing;
        why = ErrorText(e);
        return e == ELOOP ? FileRead::Odd : FileRead::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = ErrorText(errno);
        ::close(fd);
        return FileRead::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        ::close(fd);
        return FileRead::Odd;
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        why = TooLarge(limit);
        ::close(fd);
        return FileRead::Odd;
    }
    text.clear();
    text.reserve(static_cast<size_t>(st.st_size));
    char buffer[8192];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = ErrorText(errno);
            ::close(fd);
            return FileRead::Unreadable;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        // The size from fstat can be out of date by now, so the limit is checked again on what
        // really arrived. On this and the read error above, `text` keeps a partial content that
        // must not be used.
        if (text.size() > limit) {  // it grew while we read
            why = TooLarge(limit);
            ::close(fd);
            return FileRead::Odd;
        }
    }
    ::close(fd);
    return FileRead::Read;
}

std::string TemporaryPrefix(const fs::path& target) { return target.filename().string() + ".tmp"; }

// With the prefix "save.json.tmp", the name "save.json.tmp.412.3.77" leaves "412.3.77"; the number
// ends at a dot, so the result is 412. "save.json.tmp.41x" gives 0 because the number ends at
// neither a dot nor the end, and a number too big for long gives 0 as well.
long TemporaryOwner(std::string_view fileName, std::string_view prefix) {
    if (fileName.substr(0, prefix.size()) != prefix || fileName.size() < prefix.size() + 2 || fileName[prefix.size()] != '.')
        return 0;
    std::string_view rest = fileName.substr(prefix.size() + 1);
    long pid = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    return ec == std::errc() && end != rest.data() && (end == rest.data() + rest.size() || *end == '.') ? pid : 0;
}

bool WriteFileAtomically(const fs::path& target, std::string_view text, std::string& error) {
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    static std::atomic<unsigned> count{0};
    static std::minstd_rand names(static_cast<unsigned>(::getpid()));  // not the game's random source
    const std::string prefix = TemporaryPrefix(target);
    fs::path temp;
    int fd = -1;
    int openError = 0;
    // O_EXCL refuses a name that is already taken, and only that case (EEXIST) is worth another
    // name; other errors end the loop at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = directory / (prefix + "." + std::to_string(::getpid()) + "." + std::to_string(++count) + "." +
                            std::to_string(names() % 1000000));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        openError = errno;
        if (fd < 0 && openError != EEXIST) break;
    }
    if (fd < 0) {
        error = WriteError("create", temp, openError);
        return false;
    }
    // The message is built first, because close and unlink may change errno.
    auto fail = [&](const char* what) {
        error = WriteError(what, temp, errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    size_t done = 0;
    // A write may take fewer bytes than asked for, so each round goes on from `done`.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno, so one is supplied for the message.
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return fail("write");
        done += static_cast<size_t>(n);
    }
    // Flushed before the rename; otherwise a power cut could leave the target's name on a file
    // whose contents never reached the disk.
    if (::fsync(fd) != 0) return fail("flush");
    // Does not go through `fail`, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        error = WriteError("close", temp, errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename swaps the files in one step only within one file system, which is why the
    // temporary file lies in the target's folder.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = "cannot replace " + target.string() + ": " + ErrorText(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // So that the rename itself survives a power cut.
    int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target is already replaced here, so the result is true whether or not the folder can be
    // flushed.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace platform
