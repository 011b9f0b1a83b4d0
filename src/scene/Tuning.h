#pragma once
// data/tuning.json: the values a scene editor would hold, one section per object. Each
// settings struct (GameManagerSettings, PlayerRigSettings, RunnerPrefabSettings, PropSettings)
// holds the defaults with their units and reads its own section through the file's Tuning.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Vector3.h"
#include "platform/path/EndOfPathMode.h"
#include "scene/JsonReader.h"

namespace scene {

class Tuning {
public:
    // A missing file or one that does not parse is logged and gives empty sections (every
    // setting then keeps its default): a bad tuning file never stops the game.
    static Tuning Load(const std::filesystem::path& file);
    static Tuning FromJson(nlohmann::json root);

    // The section, or an empty object when it is missing or not an object.
    const nlohmann::json& Section(std::string_view name) const;

    // `key` of `section` into `value` when it is there and fits; a missing key keeps `value`,
    // a wrong one is logged (naming section and key) and keeps it too.
    void Read(const char* section, const char* key, int& value, Range range);
    void Read(const char* section, const char* key, float& value, Range range);
    void Read(const char* section, const char* key, bool& value);
    void Read(const char* section, const char* key, std::vector<std::string>& value);
    void Read(const char* section, const char* key, platform::Vector3& value, Range range);
    void Read(const char* section, const char* key, platform::EndOfPathMode& value);  // "Loop", "Reverse", "Stop"

    // The sections and keys of the file that nothing has read: misspelt or stale settings.
    std::vector<std::string> Unread() const { return reader_.Unread(root_); }

private:
    // Logs the problems met since the last call.
    void LogNew();

    nlohmann::json root_ = nlohmann::json::object();
    JsonReader reader_{"tuning.json"};
    size_t logged_ = 0;
};

// The GameManager's editor values: "gameManager" (overrides, camera view, win words) and the
// level builder's spacing in "level".
struct GameManagerSettings {
    bool overrideTrack = false;
    int overrideTrackNumber = 1;
    bool overrideRace = false;
    int overrideRaceNumber = 1;
    int cameraView = 0;  // camView: normal 0, close 1, far 2, fps 3
    std::vector<std::string> winWords{"Awesome!", "Amazing!", "Fantastic!", "Great Run!", "Superb!"};
    float obstacleSpacingMin = 55.0f;  // m between items the level builder places
    float obstacleSpacingMax = 85.0f;  // m
    float startDistance = 110.0f;      // m of road before the first item
};

GameManagerSettings ReadGameManagerSettings(Tuning& tuning);

}  // namespace scene
