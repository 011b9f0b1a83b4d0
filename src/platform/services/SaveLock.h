#pragma once
// One running game per save folder. The copy that owns the save holds an advisory lock (flock)
// on save.lock beside it; the lock goes with the process, so a killed copy never leaves the
// folder locked. Another copy asks for the save by leaving save.takeover beside it: the owner
// sees it (HandOverAsked), writes what it has and lets go; the asker then takes the lock and
// reads the save fresh. (On the web the page holds the browser's lock instead: see
// web/save-lock.js; there every tab has its own file system and this lock always succeeds.)
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class SaveLock {
public:
    static constexpr const char* lockName = "save.lock";
    static constexpr const char* requestName = "save.takeover";

    enum class Refusal {
        HeldElsewhere,  // another copy owns the folder
        Unavailable,    // no lock can be had here (a read-only folder: no copy can write a save)
    };
    // The folder's lock, or nullptr with `why` and `refusal` saying why not.
    static std::unique_ptr<SaveLock> TryTake(const std::filesystem::path& directory, std::string& why,
                                             Refusal* refusal = nullptr);
    // Leaves the request for the save that the owner of `directory` answers, and takes it back
    // (an asker that gave up waiting).
    static bool AskForHandOver(const std::filesystem::path& directory, std::string& error);
    static void WithdrawRequest(const std::filesystem::path& directory);

    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    ~SaveLock();

    // True when another copy, still running, has asked for the save since this one took it
    // (the request of a copy that has since died is cleared).
    bool HandOverAsked() const;

private:
    SaveLock(std::filesystem::path directory, int fd);

    std::filesystem::path request_;
    int fd_ = -1;
};

}  // namespace platform
