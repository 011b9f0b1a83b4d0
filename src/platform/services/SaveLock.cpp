/*
 * Lets one process at a time own a save folder by holding flock on a lock file, and lets another
 * process ask for it through a request file. TryTake creates the lock object and the destructor
 * gives the lock up. A process that wants the folder calls AskForHandOver, the owner notices
 * through HandOverAsked, and the asker can take the lock once the owner's object is gone. Both
 * files hold a process id, which Holder reads.
 */
#include "platform/services/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace fs = std::filesystem;
namespace {

// The owner's process id as it wrote it into the lock file, for messages.
std::string Holder(int fd) {
    char buffer[32] = {};
    ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    // Text other than digits gives an empty string: "412\n" becomes "412", while "41x" becomes "".
    std::string text = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text.find_first_not_of("0123456789") == std::string::npos ? text : std::string();
}

}  // namespace

SaveLock::SaveLock(fs::path directory, int fd) : request_(directory / requestName), fd_(fd) {}

SaveLock::~SaveLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

std::unique_ptr<SaveLock> SaveLock::TryTake(const fs::path& directory, std::string& why, Refusal* refusal) {
    Refusal unused;
    Refusal& said = refusal ? *refusal : unused;
    // Set in advance, so that only the branch for a held lock has to change it. It means something
    // only when nullptr is returned.
    said = Refusal::Unavailable;
    std::error_code ec;
    // An error is not looked at here, because the open below then fails and gives the reason.
    fs::create_directories(directory, ec);
    const fs::path file = directory / lockName;
    // The lock belongs to the open file, so a child program that inherited the descriptor would
    // keep it held; O_CLOEXEC prevents that.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        why = "cannot open " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = file.string() + " is not a regular file";
        ::close(fd);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since Holder and close may change errno.
        int e = errno;
        std::string holder = Holder(fd);
        ::close(fd);
        if (e == EWOULDBLOCK) said = Refusal::HeldElsewhere;
        why = e == EWOULDBLOCK ? "the save in " + directory.string() + " is in use by another copy of the game" +
                                     (holder.empty() ? std::string() : " (process " + holder + ")")
                               : "cannot lock " + file.string() + ": " + std::strerror(e);
        return nullptr;
    }
    // Ours now: say who holds it, and forget requests meant for an earlier owner.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, since "412\n" written over "98765\n" would leave "412\n5\n", which Holder
    // rejects. A failure only costs the number in messages; ownership rests on flock.
    [[maybe_unused]] bool written = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) > 0;
    // Done only once the lock is held; earlier, a refused attempt would delete a request meant for
    // the running owner.
    fs::remove(directory / requestName, ec);
    return std::unique_ptr<SaveLock>(new SaveLock(directory, fd));
}

bool SaveLock::AskForHandOver(const fs::path& directory, std::string& error) {
    const fs::path file = directory / requestName;
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    bool ok = ::write(fd, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size());
    if (!ok) error = "cannot write " + file.string() + ": " + std::strerror(errno);
    ::close(fd);
    return ok;
}

void SaveLock::WithdrawRequest(const fs::path& directory) {
    std::error_code ec;
    // A request that does not exist is no error, so this may be called at any time.
    fs::remove(directory / requestName, ec);
}

bool SaveLock::HandOverAsked() const {
    struct stat st {};
    if (::lstat(request_.c_str(), &st) != 0) return false;
    int fd = ::open(request_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    const std::string asker = Holder(fd);
    ::close(fd);
    const long pid = asker.empty() ? 0 : std::strtol(asker.c_str(), nullptr, 10);
    // Signal 0 sends nothing and only tests whether the process exists. Just ESRCH proves it gone;
    // EPERM means it runs under another user, so the request stands. A request without a readable
    // number gives pid 0 and counts as well, which covers a file that was created but not yet
    // written.
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
        std::error_code ec;
        fs::remove(request_, ec);  // the asker is gone: nobody would take the save
        return false;
    }
    return true;
}

}  // namespace platform
