#include "platform/services/SaveStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/core/Log.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

bool Keepable(const nlohmann::json& v) { return v.is_boolean() || v.is_number() || v.is_string(); }

// Writes all of `text` to `path` and makes it durable before returning true.
bool WriteDurably(const fs::path& path, const std::string& text, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::string("cannot create ") + path.string() + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::string("cannot write ") + path.string() + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = std::string("cannot flush ") + path.string() + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = std::string("cannot close ") + path.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// So that the rename itself survives a power cut.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

SaveStore::SaveStore(fs::path directory) : directory_(std::move(directory)), path_(directory_ / fileName) { Load(); }

void SaveStore::Load() {
    values_ = nlohmann::json::object();
    dirty_ = false;
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;  // first start: defaults

    std::ifstream in(path_, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (!in.good() && !in.eof()) {
        MoveAside("unreadable");
        return;
    }
    nlohmann::json parsed = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (parsed.is_discarded()) {
        MoveAside(buffer.str().empty() ? "empty" : "not valid JSON");
        return;
    }
    if (!parsed.is_object()) {
        MoveAside("not a JSON object");
        return;
    }
    bool droppedAny = false;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        if (Keepable(it.value())) {
            values_[it.key()] = it.value();
        } else {
            Log::Warning("save: dropping \"" + it.key() + "\" from " + path_.string() + ": its value is a " +
                         it.value().type_name());
            droppedAny = true;
        }
    }
    if (droppedAny) {
        // Keep the file as it was for whoever looks into it; the next save writes the rest.
        fs::path aside = path_;
        aside += ".corrupt";
        fs::copy_file(path_, aside, fs::copy_options::overwrite_existing, ec);
    }
}

void SaveStore::MoveAside(const char* why) {
    fs::path aside = path_;
    aside += ".corrupt";
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec)
        Log::Error("save: " + path_.string() + " is " + why + " and could not be moved aside (" + ec.message() +
                   "); starting from defaults");
    else
        Log::Warning("save: " + path_.string() + " is " + why + "; moved it to " + aside.string() +
                     " and starting from defaults");
    values_ = nlohmann::json::object();
}

const nlohmann::json* SaveStore::Find(std::string_view key) const {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? nullptr : &*it;
}

int SaveStore::GetInt(std::string_view key, int defaultValue) const {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_number()) return defaultValue;
    double d = v->get<double>();
    if (v->is_number_integer() || v->is_number_unsigned()) {
        if (v->is_number_unsigned()) {
            auto u = v->get<uint64_t>();
            return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : defaultValue;
        }
        auto i = v->get<int64_t>();
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() ? static_cast<int>(i)
                                                                                             : defaultValue;
    }
    if (std::floor(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
        return static_cast<int>(d);
    return defaultValue;
}

float SaveStore::GetFloat(std::string_view key, float defaultValue) const {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_number()) return defaultValue;
    double d = v->get<double>();
    return std::isfinite(d) && std::abs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d) : defaultValue;
}

std::string SaveStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

bool SaveStore::GetBool(std::string_view key, bool defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

void SaveStore::SetInt(std::string_view key, int value) {
    const nlohmann::json* v = Find(key);
    if (v && v->is_number_integer() && v->get<int64_t>() == value) return;
    values_[std::string(key)] = value;
    Changed();
}

void SaveStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("save: refusing to store a non-finite value under \"" + std::string(key) + "\"");
        return;
    }
    const nlohmann::json* v = Find(key);
    if (v && v->is_number_float() && v->get<double>() == static_cast<double>(value)) return;
    values_[std::string(key)] = static_cast<double>(value);
    Changed();
}

void SaveStore::SetString(std::string_view key, std::string_view value) {
    const nlohmann::json* v = Find(key);
    if (v && v->is_string() && v->get_ref<const std::string&>() == value) return;
    values_[std::string(key)] = std::string(value);
    Changed();
}

void SaveStore::SetBool(std::string_view key, bool value) {
    const nlohmann::json* v = Find(key);
    if (v && v->is_boolean() && v->get<bool>() == value) return;
    values_[std::string(key)] = value;
    Changed();
}

bool SaveStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void SaveStore::DeleteKey(std::string_view key) {
    if (values_.erase(std::string(key)) > 0) Changed();
}

void SaveStore::DeleteAll() {
    if (values_.empty()) return;
    values_ = nlohmann::json::object();
    Changed();
}

void SaveStore::Changed() {
    dirty_ = true;
    if (autoSave) Save();
}

bool SaveStore::Save() {
    if (!dirty_) return true;
    std::error_code ec;
    fs::create_directories(directory_, ec);
    fs::path temp = path_;
    temp += ".tmp";
    // Strings typed by the player may hold invalid UTF-8; replace it rather than fail the save.
    std::string text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (!WriteDurably(temp, text, error)) {
        Log::Error("save: " + error + "; the previous save is kept");
        if (fs::is_regular_file(temp, ec)) fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, path_, ec);
    if (ec) {
        Log::Error("save: cannot replace " + path_.string() + ": " + ec.message() + "; the previous save is kept");
        fs::remove(temp, ec);
        return false;
    }
    SyncDirectory(directory_);
    dirty_ = false;
    return true;
}

}  // namespace platform
