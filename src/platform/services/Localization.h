#pragma once
// Display texts by key: string tables data/strings/<lang>.json (one object of key -> text).
// The language comes from the device locale (set by the app; "en" by default). A key missing
// from the language's table falls back to English, then to the key itself. A table that does
// not parse is reported by file name and English is used instead.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class Localization {
public:
    static std::string Get(std::string_view key);
    // "es", "es-ES", "es_ES.UTF-8" all select "es". Loads the tables.
    static void SetLanguage(std::string_view locale);
    static const std::string& language();
    // Where the tables are (default: the data folder's strings/). Reloads.
    static void SetDirectory(std::filesystem::path directory);
    static bool Has(std::string_view key);
};

}  // namespace platform
