#pragma once
// data/tuning.json: the values a scene editor would hold, one section per object. Each
// builder reads its own section; this file reads the file and the GameManager's section.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace scene {

class Tuning {
public:
    // A missing file or one that does not parse is logged and gives empty sections (every
    // builder then keeps its defaults): a bad tuning file never stops the game.
    static Tuning Load(const std::filesystem::path& file);
    static Tuning FromJson(nlohmann::json root);

    // The section, or an empty object when it is missing or not an object.
    const nlohmann::json& Section(std::string_view name) const;
    const nlohmann::json& root() const { return root_; }

private:
    nlohmann::json root_ = nlohmann::json::object();
};

// Reads `key` of `section` into `value` when it is there with a fitting type; a value of the
// wrong type is logged (naming the section and key) and the default kept.
bool ReadInt(const nlohmann::json& section, std::string_view sectionName, const char* key, int& value);
bool ReadFloat(const nlohmann::json& section, std::string_view sectionName, const char* key, float& value);
bool ReadBool(const nlohmann::json& section, std::string_view sectionName, const char* key, bool& value);
bool ReadStrings(const nlohmann::json& section, std::string_view sectionName, const char* key,
                 std::vector<std::string>& value);

// The GameManager's editor values: "gameManager" (overrides, camera view, win words) and the
// level builder's spacing in "level".
struct GameManagerSettings {
    bool overrideTrack = false;
    int overrideTrackNumber = 1;
    bool overrideRace = false;
    int overrideRaceNumber = 1;
    int cameraView = 0;  // camView: normal 0, close 1, far 2, fps 3
    std::vector<std::string> winWords{"Awesome!", "Amazing!", "Fantastic!", "Great Run!", "Superb!"};
    float obstacleSpacingMin = 55.0f;
    float obstacleSpacingMax = 85.0f;
    float startDistance = 110.0f;
};

GameManagerSettings GameManagerSettingsFromJson(const nlohmann::json& gameManager, const nlohmann::json& level);

}  // namespace scene
