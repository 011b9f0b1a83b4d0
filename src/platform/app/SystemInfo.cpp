// The device's per-user data folder and preferred languages, from SDL.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include <SDL.h>

#include "platform/app/App.h"
#include "platform/services/DataFiles.h"

namespace platform {

std::string PrefPath(const std::string& organisation, const std::string& application) {
    char* p = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    // An empty string tells the caller that SDL could give no folder.
    if (!p) return {};
    std::string path(p);
    // SDL allocated the path, so it goes back through SDL_free once copied.
    SDL_free(p);
    return path;
}

void ReadDataThroughSdl() {
    DataFiles::SetReader([](const std::string& path) -> std::optional<std::string> {
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (!file) return std::nullopt;
        std::optional<std::string> text;
        Sint64 size = SDL_RWsize(file);
        if (size >= 0) {
            std::string bytes(static_cast<size_t>(size), '\0');
            // Only a complete read counts: a short one gives nullopt, while an empty file reads 0
            // of 0 bytes and gives an empty string.
            if (SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size()) text = std::move(bytes);
        }
        SDL_RWclose(file);
        return text;
    });
}

std::vector<std::string> PreferredLanguages() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // The list ends with an entry whose language is null.
    for (SDL_Locale* l = locales; l->language; ++l) {
        std::string code;
        for (const char* c = l->language; *c && code.size() < 2; ++c)
            code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
        // Regions collapse and the order of preference stays: en_US, en_GB, de_DE gives en, de.
        if (code.size() == 2 && std::find(out.begin(), out.end(), code) == out.end()) out.push_back(code);
    }
    SDL_free(locales);
    return out;
}

}  // namespace platform
