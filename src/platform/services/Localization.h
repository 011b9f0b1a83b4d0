#pragma once
// Display texts by key: string tables data/strings/<lang>.json (one object of key -> text).
// The language comes from the device's preferred locales (set by the app; "en" by default). A key missing
// from the language's table falls back to English, then to the key itself. A table that does
// not parse is reported by file name and English is used instead.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Localization {
public:
    static std::string Get(std::string_view key);
    // "es", "es-ES", "es_ES.UTF-8" all select "es". Loads the tables.
    static void SetLanguage(std::string_view locale);
    // The first of the device's preferred locales (most preferred first) that has a table;
    // English when none has.
    static void SetLanguageFrom(const std::vector<std::string>& preferredLocales);
    // The languages that have a table in the directory ("en", "de", ...), sorted.
    static std::vector<std::string> Languages();
    static const std::string& language();
    // Where the tables are (default: the data folder's strings/). Reloads.
    static void SetDirectory(std::filesystem::path directory);
    static bool Has(std::string_view key);
    // Every key asked for through Get since the start (what the game shows), for the tests
    // that check each is in every table.
    static const std::set<std::string>& KeysAsked();
    static void ForgetKeysAsked();
};

}  // namespace platform
