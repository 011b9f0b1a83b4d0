// The level designer's commands against a track file:
//   splashdash-designer create-obstacles TRACK.json [--seed N] [--data-dir DIR]   "Create Obstacles"
//   splashdash-designer clear-obstacles TRACK.json [--data-dir DIR]               "Clear Obstacles"
// --data-dir names the data folder whose tuning.json spaces the obstacles (the game's own by default).
// The placed items (tag "Obstacle") are stored in the file's "obstacles" list, which the game
// shows when it loads the track. Every other field stays as it was; the file is rewritten
// atomically (a new temporary file beside it, flushed and renamed over it), and left untouched
// when anything goes wrong.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>


#include <nlohmann/json.hpp>

#include "content/GameClips.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/services/DataFiles.h"
#include "platform/services/SafeFile.h"
#include "scene/PropTemplates.h"
#include "scene/TrackTemplates.h"
#include "scene/Tuning.h"
#include "track/ObstacleScript.h"

namespace fs = std::filesystem;
using platform::GameObject;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "splashdash-designer: %s\n", message.c_str());
    return 1;
}

const char* kUsage =
    "usage: splashdash-designer create-obstacles TRACK.json [--seed N] [--data-dir DIR]\n"
    "       splashdash-designer clear-obstacles TRACK.json [--data-dir DIR]\n";

// The designer's versions of the game's props: the same objects, tagged "Obstacle".
platform::Template Tagged(platform::Template t, std::string name) {
    auto build = t.build;
    t.name = std::move(name);
    t.build = [build](platform::Scene& s) {
        GameObject* root = build(s);
        root->tag = "Obstacle";
        return root;
    };
    return t;
}

std::string KindOf(const GameObject& o) {
    if (o.name == "Trampoline") return "trampoline";
    if (o.name == "Powerup") return "powerup";
    return "obstacle";
}

nlohmann::ordered_json ItemJson(const GameObject& o) {
    auto v3 = [](platform::Vector3 v) { return nlohmann::ordered_json::array({v.x, v.y, v.z}); };
    nlohmann::ordered_json item;
    item["template"] = KindOf(o);
    item["position"] = v3(o.transform().Position());
    item["rotation"] = v3(o.transform().EulerAngles());
    item["scale"] = v3(o.transform().LocalScale());
    return item;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string_view command = argv[1];
    if (command != "create-obstacles" && command != "clear-obstacles") {
        std::fprintf(stderr, "splashdash-designer: unknown command \"%s\"\n%s", argv[1], kUsage);
        return 2;
    }
    fs::path file = argv[2];
    uint64_t seed = std::random_device{}();
    fs::path dataDir = SPLASHDASH_DATA_DIR;
    for (int i = 3; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--seed" && i + 1 < argc && command == "create-obstacles") {
            char* end = nullptr;
            errno = 0;
            unsigned long long v = std::strtoull(argv[++i], &end, 10);
            if (errno != 0 || *end != '\0' || argv[i][0] == '-' || end == argv[i])
                return Fail(std::string("--seed takes a whole number, not \"") + argv[i] + "\"");
            seed = v;
        } else if (a == "--data-dir" && i + 1 < argc && argv[i + 1][0] != '\0') {
            dataDir = argv[++i];
        } else {
            std::fprintf(stderr, "splashdash-designer: unexpected argument \"%s\"\n%s", argv[i], kUsage);
            return 2;
        }
    }

    // Read as the game reads a track: a FIFO, a device or an oversized file is refused at once.
    std::string error;
    std::optional<std::string> read = platform::DataFiles::Read(file.string(), platform::DataFiles::maxTrackBytes, error);
    if (!read) return Fail(error);
    const std::string text = std::move(*read);
    if (!platform::DataFiles::ParseJson(text, file.string(), error)) return Fail(error);
    // Parsed again keeping the order of the fields, so the rewritten file reads as the designer wrote it.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Fail(file.string() + " is not a JSON object");
    auto track = scene::ParseTrackTemplate(text, file.string(), 1, {}, error);
    if (!track) return Fail(error);

    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    if (command == "create-obstacles") {
        scene::Tuning tuning = scene::Tuning::Load(dataDir / "tuning.json");  // logs and plays on defaults when unreadable
        scene::GameManagerSettings spacing = scene::ReadGameManagerSettings(tuning);
        platform::Random::InitState(seed);
        platform::Scene world;
        world.Instantiate(*track);
        auto props = scene::MakePropTemplates(content::GameClips::Shared(), nullptr, scene::ReadPropSettings(tuning));
        auto* placer = world.CreateGameObject("ObstacleScript")->AddComponent<track::ObstacleScript>();
        placer->obstaclePrefab = Tagged(props.obstacle, "obstacle");
        placer->trampolinePrefab = Tagged(props.trampoline, "trampoline");
        placer->powerupPrefab = Tagged(props.powerup, "powerup");
        placer->obstacleSpacingMin = spacing.obstacleSpacingMin;
        placer->obstacleSpacingMax = spacing.obstacleSpacingMax;
        placer->startDistance = spacing.startDistance;
        placer->CreateObstacles();
        for (GameObject* o : world.FindGameObjectsWithTag("Obstacle")) items.push_back(ItemJson(*o));
    }
    doc["obstacles"] = items;
    // A new temporary file beside the track (never through a planted link), flushed and renamed over it.
    if (!platform::WriteFileAtomically(file, doc.dump(2) + "\n", error)) return Fail(error + "; " + file.string() + " is unchanged");
    std::fprintf(stderr, "%s: %zu obstacles\n", file.c_str(), items.size());
    return 0;
}
