/*
 * Holds the string tables, the chosen language and the set of requested keys in one function-local
 * static that the static methods share. Lookups load the tables on first use, whereas setting a
 * language or a directory reads them again at once. Reading and parsing go through DataFiles, and
 * a table that fails to load ends up empty, so a lookup falls through to the next source.
 */
#include "platform/services/Localization.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/DataFiles.h"

#ifndef SPLASHDASH_DATA_DIR
#define SPLASHDASH_DATA_DIR "data"
#endif

namespace platform {
namespace {

using Table = std::unordered_map<std::string, std::string>;

struct LocalizationState {
    std::filesystem::path directory = std::filesystem::path(SPLASHDASH_DATA_DIR) / "strings";
    std::string language = "en";
    Table english;
    Table local;  // the chosen language's table; empty for English
    bool loaded = false;
    std::set<std::string> asked;
};

LocalizationState& State() {
    static LocalizationState state;
    return state;
}

// Reads one table; false (and logged) when the file is missing or does not parse.
bool ReadTable(const std::filesystem::path& file, Table& out) {
    out.clear();
    std::string error;
    std::optional<std::string> text = DataFiles::Read(file.string(), DataFiles::maxStringTableBytes, error);
    std::optional<nlohmann::json> parsed = text ? DataFiles::ParseJson(*text, file.string(), error) : std::nullopt;
    if (!parsed) {
        Log::Warning("strings: " + error);
        return false;
    }
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) {
        Log::Error("strings: " + file.string() + " is not a string table (expected a JSON object)");
        return false;
    }
    // A value that is not a string is logged and skipped, so one wrong entry does not cost the
    // rest of the table.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.value().is_string())
            out[it.key()] = it.value().get<std::string>();
        else
            Log::Warning("strings: " + file.filename().string() + ": \"" + it.key() + "\" is not a text");
    }
    return true;
}

void LoadTables() {
    LocalizationState& s = State();
    // Set before reading, so a missing table is logged once per load and not retried on every
    // lookup.
    s.loaded = true;
    ReadTable(s.directory / "en.json", s.english);
    // ReadTable clears its output but is not called for English, so without this a switch from
    // "de" to "en" would keep showing German texts.
    s.local.clear();
    if (s.language != "en" && !ReadTable(s.directory / (s.language + ".json"), s.local))
        Log::Warning("strings: using English for language \"" + s.language + "\"");
}

void EnsureLoaded() {
    if (!State().loaded) LoadTables();
}

}  // namespace

std::string Localization::Get(std::string_view key) {
    EnsureLoaded();
    const LocalizationState& s = State();
    std::string k(key);
    // Recorded before the lookup, so KeysAsked also holds keys that no table has. Has does not
    // record.
    State().asked.insert(k);
    if (auto it = s.local.find(k); it != s.local.end()) return it->second;
    if (auto it = s.english.find(k); it != s.english.end()) return it->second;
    return k;
}

bool Localization::Has(std::string_view key) {
    EnsureLoaded();
    std::string k(key);
    return State().local.count(k) > 0 || State().english.count(k) > 0;
}

namespace {
// Only the language letters count: "pt-BR" -> "pt". Anything else (a path, an empty locale)
// is English.
std::string LanguageOf(std::string_view locale) {
    // The result becomes a file name, so it holds only lower-case letters: "es_ES.UTF-8" stops at
    // '_' and gives "es", "../x" stops at once and gives "en", and "english" is too long and gives
    // "en" too.
    std::string lang;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lang.size() < 2 || lang.size() > 3) lang = "en";
    return lang;
}
}  // namespace

void Localization::SetLanguage(std::string_view locale) {
    State().language = LanguageOf(locale);
    LoadTables();
}

void Localization::SetLanguageFrom(const std::vector<std::string>& preferredLocales) {
    std::string chosen = "en";
    for (const std::string& locale : preferredLocales) {
        std::string lang = LanguageOf(locale);
        // Read rather than listed: a phone's packed data folder may have no index to list.
        std::string error;
        // English ends the search without a read: with {"fr", "en", "de"} and no fr.json, the
        // choice is "en" even if de.json exists. The read only shows that the file is there and
        // within the limit; LoadTables parses it afterwards.
        if (lang == "en" ||
            DataFiles::Read((State().directory / (lang + ".json")).string(), DataFiles::maxStringTableBytes, error)) {
            chosen = lang;
            break;
        }
    }
    State().language = chosen;
    LoadTables();
}

std::vector<std::string> Localization::Languages() {
    std::vector<std::string> out;
    std::string error;
    std::optional<std::vector<std::string>> files = DataFiles::List(State().directory.string(), error);
    if (!files) {
        Log::Warning("strings: " + error);
        return out;
    }
    for (const std::string& file : *files) {
        std::filesystem::path name(file);
        if (name.extension() == ".json") out.push_back(name.stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The reference is to the live set, which grows with later Get calls and is emptied by
// ForgetKeysAsked.
const std::set<std::string>& Localization::KeysAsked() { return State().asked; }
void Localization::ForgetKeysAsked() { State().asked.clear(); }

const std::string& Localization::language() { return State().language; }

void Localization::SetDirectory(std::filesystem::path directory) {
    // The language stays as it was chosen earlier; the preferred locales are not tried again
    // against the new folder.
    State().directory = std::move(directory);
    LoadTables();
}

}  // namespace platform
