#pragma once
// Typed reading of the game's JSON files (track files and data/tuning.json). Every value is
// checked where it enters: a number must be finite and within the range its caller gives, a
// whole number must fit that range before it is narrowed, a list may hold at most so many
// entries. A missing value gives the fallback; a wrong one gives the fallback and a problem
// named by file and field ("01_sunny_lagoon.json: road.halfWidth: expected 4.5 to 50").
// Track files are rejected at their first problem; the tuning file logs each and plays on.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

namespace scene {

// Inclusive bounds of a number read from a file.
struct Range {
    double min;
    double max;
};

class JsonReader {
public:
    using json = nlohmann::json;

    explicit JsonReader(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    bool ok() const { return problems_.empty(); }
    // The first problem, or "" when there is none.
    std::string error() const { return problems_.empty() ? std::string() : problems_.front(); }
    const std::vector<std::string>& problems() const { return problems_; }
    void Fail(const std::string& field, const std::string& what);

    // "parent.key", or "key" at the top.
    static std::string Field(const std::string& parent, const char* key);
    static std::string Index(const std::string& field, size_t i);

    // Optional values: `key` of the object `j`, whose own field name is `parent`.
    const json* Find(const json& j, const char* key, const std::string& parent);  // nullptr when missing
    float Number(const json& j, const char* key, float fallback, const std::string& parent, Range range);
    int Integer(const json& j, const char* key, int fallback, const std::string& parent, Range range);
    bool Bool(const json& j, const char* key, bool fallback, const std::string& parent);
    std::string String(const json& j, const char* key, const std::string& fallback, const std::string& parent);
    // A non-empty list of strings.
    std::vector<std::string> Strings(const json& j, const char* key, const std::vector<std::string>& fallback,
                                     const std::string& parent);
    // "#rrggbb" or [r, g, b(, a)] in 0..1.
    platform::Color ColorValue(const json& j, const char* key, platform::Color fallback, const std::string& parent);
    platform::Color ParseColor(const json& v, const std::string& field, platform::Color fallback);

    // A value itself: [x, z] (at height `y`) or [x, y, z]; each coordinate within `range`.
    platform::Vector3 Vec(const json& v, const std::string& field, Range range, float y = 0.0f);
    platform::Vector3 Vec3(const json& v, const std::string& field, Range range);
    // A number value itself, finite and within `range`.
    float NumberValue(const json& v, const std::string& field, Range range, float fallback);

    // A list of at most `maxCount` entries, or an object; nullptr when missing (a problem if
    // `required`) or of another type.
    const json* Array(const json& j, const char* key, const std::string& parent, bool required, size_t maxCount);
    const json* Object(const json& j, const char* key, const std::string& parent, bool required);

    // The keys of `root` (and of the objects in it, one level down) that nothing asked for:
    // misspelt or stale settings.
    std::vector<std::string> Unread(const json& root) const;

private:
    // Marks a field as asked for, found or not.
    void Asked(const std::string& field) { asked_.insert(field); }
    // The member `key` of `j` after marking it asked for; nullptr when missing (a problem if
    // `required`) or when `isKind` refuses it (a problem named by `expected`).
    const json* Member(const json& j, const char* key, const std::string& parent, bool required,
                       bool (json::*isKind)() const noexcept, const char* expected);

    std::string file_;
    std::vector<std::string> problems_;
    std::set<std::string> asked_;
};

}  // namespace scene
