#include "scene/Tuning.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/services/DataFiles.h"

namespace scene {
namespace {

const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

void WrongType(std::string_view sectionName, const char* key, const char* wanted) {
    platform::Log::Warning("tuning.json: \"" + std::string(sectionName) + "." + key + "\" is not " + wanted +
                           "; keeping the default");
}

}  // namespace

Tuning Tuning::Load(const std::filesystem::path& file) {
    std::optional<std::string> text = platform::DataFiles::Read(file.string());
    if (!text) {
        platform::Log::Warning("tuning.json: cannot read " + file.string() + "; using the built-in values");
        return {};
    }
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false, true);
    if (root.is_discarded() || !root.is_object()) {
        platform::Log::Error("tuning.json: " + file.string() + " is not a JSON object; using the built-in values");
        return {};
    }
    return FromJson(std::move(root));
}

Tuning Tuning::FromJson(nlohmann::json root) {
    Tuning t;
    if (root.is_object()) t.root_ = std::move(root);
    return t;
}

const nlohmann::json& Tuning::Section(std::string_view name) const {
    auto it = root_.find(name);
    if (it == root_.end() || !it->is_object()) return EmptyObject();
    return *it;
}

bool ReadInt(const nlohmann::json& section, std::string_view sectionName, const char* key, int& value) {
    auto it = section.find(key);
    if (it == section.end()) return false;
    if (!it->is_number_integer()) {
        WrongType(sectionName, key, "a whole number");
        return false;
    }
    value = it->get<int>();
    return true;
}

bool ReadFloat(const nlohmann::json& section, std::string_view sectionName, const char* key, float& value) {
    auto it = section.find(key);
    if (it == section.end()) return false;
    if (!it->is_number()) {
        WrongType(sectionName, key, "a number");
        return false;
    }
    value = it->get<float>();
    return true;
}

bool ReadBool(const nlohmann::json& section, std::string_view sectionName, const char* key, bool& value) {
    auto it = section.find(key);
    if (it == section.end()) return false;
    if (!it->is_boolean()) {
        WrongType(sectionName, key, "true or false");
        return false;
    }
    value = it->get<bool>();
    return true;
}

bool ReadStrings(const nlohmann::json& section, std::string_view sectionName, const char* key,
                 std::vector<std::string>& value) {
    auto it = section.find(key);
    if (it == section.end()) return false;
    bool ok = it->is_array() && !it->empty();
    if (ok)
        for (const auto& e : *it) ok = ok && e.is_string();
    if (!ok) {
        WrongType(sectionName, key, "a non-empty list of strings");
        return false;
    }
    value = it->get<std::vector<std::string>>();
    return true;
}

GameManagerSettings GameManagerSettingsFromJson(const nlohmann::json& gameManager, const nlohmann::json& level) {
    GameManagerSettings s;
    ReadBool(gameManager, "gameManager", "overrideTrack", s.overrideTrack);
    ReadInt(gameManager, "gameManager", "overrideTrackNumber", s.overrideTrackNumber);
    ReadBool(gameManager, "gameManager", "overrideRace", s.overrideRace);
    ReadInt(gameManager, "gameManager", "overrideRaceNumber", s.overrideRaceNumber);
    if (ReadInt(gameManager, "gameManager", "cameraView", s.cameraView) && (s.cameraView < 0 || s.cameraView > 3)) {
        platform::Log::Warning("tuning.json: \"gameManager.cameraView\" must be 0 to 3; using 0 (normal)");
        s.cameraView = 0;
    }
    ReadStrings(gameManager, "gameManager", "winWords", s.winWords);

    GameManagerSettings defaults;
    ReadFloat(level, "level", "obstacleSpacingMin", s.obstacleSpacingMin);
    ReadFloat(level, "level", "obstacleSpacingMax", s.obstacleSpacingMax);
    ReadFloat(level, "level", "startDistance", s.startDistance);
    // The spawn walk needs a positive gap, the smaller bound first.
    if (!(s.obstacleSpacingMin > 0.0f) || !(s.obstacleSpacingMax >= s.obstacleSpacingMin)) {
        platform::Log::Warning("tuning.json: \"level.obstacleSpacingMin/Max\" must be positive with min <= max; "
                               "using the built-in spacing");
        s.obstacleSpacingMin = defaults.obstacleSpacingMin;
        s.obstacleSpacingMax = defaults.obstacleSpacingMax;
    }
    return s;
}

}  // namespace scene
