#include "platform/services/DataFiles.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/services/SafeFile.h"

namespace platform {
namespace {

DataFiles::Reader& InstalledReader() {
    static DataFiles::Reader reader;
    return reader;
}

// The deepest nesting of lists and objects outside strings, counted without recursion.
int Nesting(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// "line 3, column 14" of the byte at `offset` (0-based).
std::string Place(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    size_t column = lineStart == std::string::npos || offset == 0 ? offset + 1 : offset - lineStart;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

void DataFiles::SetReader(Reader reader) { InstalledReader() = std::move(reader); }

std::optional<std::string> DataFiles::Read(const std::string& path, size_t limit, std::string& error) {
    if (const Reader& reader = InstalledReader()) {
        std::optional<std::string> text = reader(path);
        if (!text) error = path + ": cannot be read";
        else if (text->size() > limit) error = path + ": larger than " + std::to_string(limit) + " bytes";
        else return text;
        return std::nullopt;
    }
    std::string text, why;
    switch (ReadRegularFile(path, limit, text, why)) {
    case FileRead::Read:
        return text;
    case FileRead::Missing:
        error = path + ": no such file";
        break;
    case FileRead::Odd:
    case FileRead::Unreadable:
        error = path + ": " + why;
        break;
    }
    return std::nullopt;
}

std::optional<nlohmann::json> DataFiles::ParseJson(const std::string& text, const std::string& name, std::string& error,
                                                   bool allowComments) {
    if (Nesting(text) > maxNesting) {
        error = name + ": nested deeper than " + std::to_string(maxNesting) + " lists or objects";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text, nullptr, true, allowComments);
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann says "[json.exception.parse_error.101] parse error at line 1, column 2: what";
        // keep the what, with our own place (e.byte is 1-based, the byte it stopped at).
        std::string what = e.what();
        size_t column = what.find("column ");
        size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
        if (colon != std::string::npos) what = what.substr(colon + 2);
        error = name + ": not valid JSON at " + Place(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + what;
    } catch (const nlohmann::json::exception& e) {
        error = name + ": not valid JSON: " + e.what();
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> DataFiles::List(const std::string& directory, std::string& error) {
    std::vector<std::string> names;
    if (InstalledReader()) {
        std::optional<std::string> index = Read(directory + "/index.txt", maxIndexBytes, error);
        if (!index) return std::nullopt;
        std::istringstream lines(*index);
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Only plain names: an index never points outside its folder.
            if (!line.empty() && line.find('/') == std::string::npos && line != "." && line != "..")
                names.push_back(line);
        }
    } else {
        // Everything but folders: a FIFO or a link to a device is listed, so that reading it
        // says what is wrong with it instead of leaving it out without a word.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
            std::error_code typeError;
            if (!entry.is_directory(typeError)) names.push_back(entry.path().filename().string());
        }
        if (ec) {
            error = directory + ": cannot list the folder (" + ec.message() + ")";
            return std::nullopt;
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
