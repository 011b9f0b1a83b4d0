/*
 * Writes the layout as one compact JSON object, its items and markers in the order they were
 * placed.
 */
#include "game/LevelLayout.h"

#include <nlohmann/json.hpp>

namespace game {

std::string LevelLayout::ToJsonLine() const {
    nlohmann::ordered_json j;
    j["event"] = "level";
    j["totalDistance"] = totalDistance;
    j["levelSeed"] = levelSeed;
    auto& jsonItems = j["items"] = nlohmann::ordered_json::array();
    for (const PlacedItem& i : items) {
        jsonItems.push_back(nlohmann::ordered_json{{"template", i.templateName},
                             {"distance", i.distance},
                             {"offset", i.offset},
                             {"height", i.height},
                             {"position", {i.position.x, i.position.y, i.position.z}},
                             {"euler", {i.euler.x, i.euler.y, i.euler.z}}});
    }
    // ordered_json keeps its members in a vector, so adding this key may move the earlier ones:
    // jsonItems must be filled before this line and not used after it.
    auto& jsonMarkers = j["markers"] = nlohmann::ordered_json::array();
    for (const PlacedMarker& m : markers)
        jsonMarkers.push_back(nlohmann::ordered_json{{"distance", m.distance}, {"label", m.label}, {"pointIndex", m.pointIndex}});
    return j.dump();
}

}  // namespace game
