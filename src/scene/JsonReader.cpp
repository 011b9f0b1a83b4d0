/*
 * Reads single values out of parsed JSON, checks them and gives the caller's fallback in place of
 * a wrong one. The keyed getters share one path: build the dotted field name, mark it as asked
 * for, look the key up, and record a problem if the value found has the wrong type or range. The
 * problem list and the set of asked names grow over the reader's life, so ok() speaks for what has
 * been read so far, and Unread() makes sense only after the last getter has run. Looking a key up
 * in a value that is not an object finds nothing, so it counts as missing.
 */
#include "scene/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace scene {
namespace {

using json = nlohmann::json;

// A bound as a reader writes it: "4.5", "20000", "-1e+30".
std::string Text(double v) {
    // A stream's default six significant digits keep bounds short: 4.5 stays "4.5" where
    // std::to_string gives "4.500000", and 1000000 becomes "1e+06".
    std::ostringstream out;
    out << v;
    return out.str();
}

// For example, 0.05 to 60 with "a number" gives "expected a number from 0.05 to 60".
std::string Expected(Range range, const char* kind) {
    return std::string("expected ") + kind + " from " + Text(range.min) + " to " + Text(range.max);
}

// The value as a double when it is a finite JSON number within `range`.
bool InRange(const json& v, Range range, double& out) {
    if (!v.is_number()) return false;
    // `out` is overwritten even when the range then refuses the value, so callers may use it only
    // after true.
    out = v.get<double>();
    return std::isfinite(out) && out >= range.min && out <= range.max;
}

}  // namespace

void JsonReader::Fail(const std::string& field, const std::string& what) {
    // A file full of mistakes is reported by its first few.
    constexpr size_t kMaxProblems = 32;
    // Later problems are dropped without a mark; ok() and error() do not suffer, as the first one
    // is kept.
    if (problems_.size() < kMaxProblems) problems_.push_back(file_ + ": " + field + ": " + what);
}

// Unread spells its names the same way to match them, so a change here must be made there too.
std::string JsonReader::Field(const std::string& parent, const char* key) {
    return parent.empty() ? std::string(key) : parent + "." + key;
}

std::string JsonReader::Index(const std::string& field, size_t i) { return field + "[" + std::to_string(i) + "]"; }

float JsonReader::NumberValue(const json& v, const std::string& field, Range range, float fallback) {
    double d = 0.0;
    // Tested apart from the range, so that a string and a number out of bounds get different
    // messages.
    if (!v.is_number()) {
        Fail(field, "expected a number");
        return fallback;
    }
    if (!InRange(v, range, d)) {
        Fail(field, Expected(range, "a number"));
        return fallback;
    }
    return static_cast<float>(d);
}

// Checks no type; that is left to the caller. The pointer leads into `j`, so it is valid only
// while that document lives unchanged.
const nlohmann::json* JsonReader::Find(const json& j, const char* key, const std::string& parent) {
    Asked(Field(parent, key));
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

float JsonReader::Number(const json& j, const char* key, float fallback, const std::string& parent, Range range) {
    std::string field = Field(parent, key);
    Asked(field);
    auto it = j.find(key);
    // A key present with null is not missing: it goes on to NumberValue and is refused as no
    // number.
    if (it == j.end()) return fallback;
    return NumberValue(*it, field, range, fallback);
}

int JsonReader::Integer(const json& j, const char* key, int fallback, const std::string& parent, Range range) {
    std::string field = Field(parent, key);
    Asked(field);
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    // Checked as a wide number before narrowing, so 4294967297 is refused rather than read as 1.
    double d = 0.0;
    // A number written with a decimal point is no integer to the parser, so 3 passes and 3.0 is
    // refused.
    if (!it->is_number_integer() || !InRange(*it, range, d)) {
        Fail(field, Expected(range, "a whole number"));
        return fallback;
    }
    // Exact as long as the caller's range lies within int.
    return static_cast<int>(it->get<std::int64_t>());
}

bool JsonReader::Bool(const json& j, const char* key, bool fallback, const std::string& parent) {
    std::string field = Field(parent, key);
    Asked(field);
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    // Only a JSON true or false passes; 1 and "true" are refused.
    if (!it->is_boolean()) {
        Fail(field, "expected true or false");
        return fallback;
    }
    return it->get<bool>();
}

std::string JsonReader::String(const json& j, const char* key, const std::string& fallback, const std::string& parent) {
    std::string field = Field(parent, key);
    Asked(field);
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_string()) {
        Fail(field, "expected a string");
        return fallback;
    }
    return it->get<std::string>();
}

std::vector<std::string> JsonReader::Strings(const json& j, const char* key, const std::vector<std::string>& fallback,
                                             const std::string& parent) {
    std::string field = Field(parent, key);
    Asked(field);
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    // Emptiness needs its own test, because all_of is true for an empty list.
    bool ok = it->is_array() && !it->empty() && std::all_of(it->begin(), it->end(), [](const json& e) { return e.is_string(); });
    if (!ok) {
        Fail(field, "expected a non-empty list of strings");
        return fallback;
    }
    return it->get<std::vector<std::string>>();
}

platform::Color JsonReader::ColorValue(const json& j, const char* key, platform::Color fallback, const std::string& parent) {
    std::string field = Field(parent, key);
    Asked(field);
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    return ParseColor(*it, field, fallback);
}

platform::Color JsonReader::ParseColor(const json& v, const std::string& field, platform::Color fallback) {
    constexpr Range unit{0.0, 1.0};
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Length and digits are checked first, so stoul gets exactly six hex digits: "#ff7b2e"
        // passes, "#fff" fails on its length.
        if (s.size() == 7 && s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
            return platform::Color::Hex(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] comes out opaque; a fourth entry overwrites it.
        double c[4] = {0, 0, 0, 1};
        bool ok = true;
        for (size_t i = 0; i < v.size(); ++i) ok = ok && InRange(v[i], unit, c[i]);
        if (ok) return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), static_cast<float>(c[3])};
    }
    Fail(field, "expected a colour \"#rrggbb\" or [r, g, b] from 0 to 1");
    return fallback;
}

// There is no fallback parameter: a refused value comes back as a default Vector3, and only the
// recorded problem tells it from a real point.
platform::Vector3 JsonReader::Vec(const json& v, const std::string& field, Range range, float y) {
    if (!v.is_array() || (v.size() != 2 && v.size() != 3)) {
        Fail(field, "expected [x, z] or [x, y, z]");
        return {};
    }
    double c[3] = {0, 0, 0};
    for (size_t i = 0; i < v.size(); ++i)
        if (!InRange(v[i], range, c[i])) {
            Fail(field, Expected(range, "coordinates"));
            return {};
        }
    // The second of two numbers is z: [3, 8] with `y` 0.5 becomes (3, 0.5, 8). The caller's `y` is
    // not checked against the range.
    if (v.size() == 2) return {static_cast<float>(c[0]), y, static_cast<float>(c[1])};
    return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])};
}

platform::Vector3 JsonReader::Vec3(const json& v, const std::string& field, Range range) {
    // Turns the two-number form away first, so Vec never fills in a height here.
    if (!v.is_array() || v.size() != 3) {
        Fail(field, "expected [x, y, z]");
        return {};
    }
    return Vec(v, field, range);
}

// `required` matters only for a missing key; a value of the wrong kind is a problem even when the
// key is optional.
const nlohmann::json* JsonReader::Member(const json& j, const char* key, const std::string& parent, bool required,
                                         bool (json::*isKind)() const noexcept, const char* expected) {
    std::string field = Field(parent, key);
    Asked(field);
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) Fail(field, "missing");
        return nullptr;
    }
    if (!((*it).*isKind)()) {
        Fail(field, expected);
        return nullptr;
    }
    return &*it;
}

const nlohmann::json* JsonReader::Array(const json& j, const char* key, const std::string& parent, bool required,
                                        size_t maxCount) {
    const json* list = Member(j, key, parent, required, &json::is_array, "expected a list");
    // A list that is too long is refused whole, not cut; exactly `maxCount` entries still pass.
    if (list && list->size() > maxCount) {
        Fail(Field(parent, key), std::to_string(list->size()) + " entries; at most " + std::to_string(maxCount));
        return nullptr;
    }
    return list;
}

const nlohmann::json* JsonReader::Object(const json& j, const char* key, const std::string& parent, bool required) {
    return Member(j, key, parent, required, &json::is_object, "expected an object");
}

// A top-level key nobody asked for is listed once, without its inner keys. Having asked for
// "props.powerupRotateTime" does not count as asking for "props": the section itself must be
// marked too, or it is listed. Objects nested deeper and entries of lists are not searched.
std::vector<std::string> JsonReader::Unread(const json& root) const {
    std::vector<std::string> out;
    if (!root.is_object()) return out;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        if (!asked_.count(key)) {
            out.push_back(key);
            continue;
        }
        if (!it->is_object()) continue;
        for (auto inner = it->begin(); inner != it->end(); ++inner)
            if (!asked_.count(key + "." + inner.key())) out.push_back(key + "." + inner.key());
    }
    return out;
}

}  // namespace scene
