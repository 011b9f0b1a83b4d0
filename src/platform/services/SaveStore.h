#pragma once
// The player's saved progress and settings: typed values by key in one JSON file (save.json)
// in a directory given by the app (its per-user data folder, or --save-dir).
//
// - Loading never fails: a missing file gives defaults; an empty, truncated, non-JSON file or
//   one whose top level is not an object is moved aside as save.json.corrupt (logged) and
//   defaults are used. A single value of a kind the store does not keep (null, a list, an
//   object) is dropped with a log line and the rest is kept; the original file is copied aside
//   as save.json.corrupt first.
// - Saving writes save.json.tmp in the same directory, flushes it to the disk and renames it
//   over save.json, so an interrupted save leaves the previous file intact.
// - A Get whose stored value has another type returns the default (an int is read as a float,
//   a whole float as an int); HasKey still says the key exists.
// - With autoSave on (the default) every Set/Delete writes the file at once; turn it off to
//   batch several changes and call Save().
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class SaveStore {
public:
    static constexpr const char* fileName = "save.json";

    explicit SaveStore(std::filesystem::path directory);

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

    // Writes the file if anything changed since the last save. False (logged) when the file
    // could not be written; the previous file is then still there.
    bool Save();

    bool autoSave = true;
    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& directory() const { return directory_; }

private:
    void Load();
    void MoveAside(const char* why);
    void Changed();
    const nlohmann::json* Find(std::string_view key) const;

    std::filesystem::path directory_;
    std::filesystem::path path_;
    nlohmann::json values_ = nlohmann::json::object();
    bool dirty_ = false;
};

}  // namespace platform
