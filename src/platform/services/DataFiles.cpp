/*
 * Serves whole files and folder listings from one of two sources, chosen afresh on each call: the
 * installed reader if there is one, else the disk. The reader sits in one function-local static
 * that the whole program shares, so installing it before the first read keeps every read on the
 * same source.
 */
#include "platform/services/DataFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

DataFiles::Reader& InstalledReader() {
    static DataFiles::Reader reader;
    return reader;
}

std::optional<std::string> ReadFromDisk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return buffer.str();
}

}  // namespace

void DataFiles::SetReader(Reader reader) { InstalledReader() = std::move(reader); }

std::optional<std::string> DataFiles::Read(const std::string& path) {
    const Reader& reader = InstalledReader();
    return reader ? reader(path) : ReadFromDisk(path);
}

std::optional<std::vector<std::string>> DataFiles::List(const std::string& directory, std::string& error) {
    std::vector<std::string> names;
    if (InstalledReader()) {
        std::optional<std::string> index = Read(directory + "/index.txt");
        if (!index) {
            error = directory + "/index.txt cannot be read";
            return std::nullopt;
        }
        std::istringstream lines(*index);
        std::string line;
        while (std::getline(lines, line)) {
            // getline strips only the '\n', so an index saved with CRLF line ends would otherwise
            // give names ending in '\r' that match no file.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Only plain names: an index never points outside its folder.
            if (!line.empty() && line.find('/') == std::string::npos && line != "." && line != "..")
                names.push_back(line);
        }
    } else {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(directory, ec))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        // A folder that cannot be opened gives an end iterator, so the loop body is skipped and
        // the failure shows up here.
        if (ec) {
            error = directory + ": cannot list the folder (" + ec.message() + ")";
            return std::nullopt;
        }
    }
    // Directory iteration has no fixed order and an index may be in any order; sorting makes both
    // sources agree.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
