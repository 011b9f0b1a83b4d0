#pragma once
// The player's saved progress and settings: typed values by key in one JSON file (save.json)
// in a directory given by the app (its per-user data folder, or --save-dir).
//
// - Loading never fails and never loses what was readable. A missing file gives defaults.
//   A file that cannot be used as a whole (not a regular file, over maxFileBytes, empty, cut
//   off, not one JSON object) is moved aside as a backup (below), logged, and defaults are used.
//   A file that cannot be opened or read (its permissions, an I/O error) is not corrupt: it is
//   logged, left alone, defaults are used and nothing is written over it this session.
// - Single bad values go and the rest stays; the original is kept as a backup and one line
//   lists what changed: a value that is not JSON (NaN, 1e400) or is nested deeper than
//   maxNesting, a string over maxStringBytes, a key the schema declares with another type or a
//   number out of its range (clamped), invalid UTF-8 or a lone surrogate in a string (replaced
//   by U+FFFD), and what goes beyond maxKeys, maxKeyBytes or maxValueBytes.
// - Keys the game does not know (a newer version's) are kept as they were, of any JSON kind.
// - Backups are named save.json.<UTC time>-<n>.corrupt; the newest keptBackups stay, a new one
//   is always made before the oldest goes, and none is ever written over.
// - Saving writes a new, uniquely named temporary file (created exclusively, never through a
//   link) in the same directory, flushes it to the disk and renames it over save.json, so an
//   interrupted save leaves the previous file intact. Temporary files left by a killed save are
//   removed at load; a temporary file of a live process other than this one is never touched.
// - With a SaveLock the store owns the folder (one game at a time); HandOverIfAsked lets
//   another copy take the save over.
// - A Get of an undeclared key whose stored value has another type returns the default (an int
//   is read as a float, a whole float as an int); HasKey still says the key exists.
// - With autoSave on (the default) every Set/Delete writes the file at once, except inside a
//   Transaction: the changes that belong together (an end screen's progress) go out in one write.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/services/SaveLock.h"

namespace platform {

// What a key the game keeps must hold. Numbers outside [min, max] are clamped, both on load and
// on Set, so a counter saturates at its top instead of overflowing.
struct SaveKeyRule {
    enum class Kind { Int, Float, String, Bool };
    Kind kind = Kind::Int;
    double min = 0.0;
    double max = 0.0;

    static SaveKeyRule Int(int lo, int hi) { return {Kind::Int, double(lo), double(hi)}; }
    static SaveKeyRule Float(float lo, float hi) { return {Kind::Float, lo, hi}; }
    static SaveKeyRule String() { return {Kind::String, 0.0, 0.0}; }
    static SaveKeyRule Bool() { return {Kind::Bool, 0.0, 0.0}; }
};
using SaveSchema = std::map<std::string, SaveKeyRule, std::less<>>;

class SaveStore {
public:
    static constexpr const char* fileName = "save.json";
    // A real save is a few hundred bytes. A file up to maxFileBytes is read key by key (so one
    // huge value costs only itself); what is kept stays within the other bounds, so a written
    // file is always far below it.
    static constexpr size_t maxFileBytes = 4 * 1024 * 1024;
    static constexpr size_t maxKeys = 256;
    static constexpr size_t maxKeyBytes = 128;
    static constexpr size_t maxStringBytes = 4096;
    // A kept value of another version as the file holds it once written, and all of them.
    static constexpr size_t maxValueBytes = 16 * 1024;
    static constexpr size_t maxKeptBytes = 256 * 1024;
    static constexpr int maxNesting = 16;
    static constexpr size_t keptBackups = 3;

    // `lock`, when given, is the folder's (SaveLock::TryTake), held while the store lives.
    explicit SaveStore(std::filesystem::path directory, SaveSchema schema = {}, std::unique_ptr<SaveLock> lock = nullptr);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);  // non-finite values are refused (logged)
    void SetString(std::string_view key, std::string_view value);
    void SetBool(std::string_view key, bool value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file if anything changed since the last save (inside a Transaction: at its
    // end). False (logged) when the file could not be written; the previous file is then still
    // there and the changes go out with the next save.
    bool Save();

    // Holds the writes of the changes made while it lives and writes them at once at its end
    // (or at Commit); transactions nest, the outermost one writes.
    class Transaction {
    public:
        explicit Transaction(SaveStore& store);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();
        bool Commit();

    private:
        SaveStore* store_;
    };

    bool autoSave = true;
    // Runs after each successful write of the file (the browser build syncs its storage).
    std::function<void()> afterWrite;

    // When another copy of the game has asked for the save (SaveLock): writes what has changed,
    // lets go of the lock and writes nothing more; true from then on. Cheap enough for every
    // frame (it looks for the request once every handOverCheckCalls calls).
    bool HandOverIfAsked();
    // The same at once, whether asked or not (the web page's hand-over between tabs).
    void HandOver();
    bool handedOver() const { return handedOver_; }
    static constexpr int handOverCheckCalls = 30;

    // False when the file was there but unreadable, or the save was handed over: the store
    // then never writes over it.
    bool writable() const { return !writeBlocked_; }
    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& directory() const { return directory_; }

private:
    void Load();
    void RemoveStaleTemporaries();
    void MoveAside(const std::string& why);
    void KeepCopyAside(const std::string& text);
    std::filesystem::path NewBackupPath() const;
    void PruneBackups();
    void Changed();
    void Put(std::string_view key, nlohmann::json value);
    const nlohmann::json* Find(std::string_view key) const;
    const SaveKeyRule* Rule(std::string_view key) const;

    std::filesystem::path directory_;
    std::filesystem::path path_;
    SaveSchema schema_;
    nlohmann::json values_ = nlohmann::json::object();
    bool dirty_ = false;
    bool writeBlocked_ = false;
    bool blockedSaid_ = false;
    int transactions_ = 0;
    std::unique_ptr<SaveLock> lock_;
    bool handedOver_ = false;
    int handOverCountdown_ = 0;
};

}  // namespace platform
