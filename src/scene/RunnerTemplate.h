#pragma once
// The AI runner template, `RunnerPrefab` of the GameManager: the shared runner body with a
// ComputerScript, its body textures and its three look-ahead detectors (AICollider) under
// `detectionColliders`. The detectors ride on their own kinematic body, so what they touch
// reaches them and not the runner. GameManager copies it once per start position.
#include <string>

#include "platform/core/Template.h"
#include "platform/path/EndOfPathMode.h"
#include "runners/ComputerSkills.h"

namespace content {
class GameClips;
}
namespace platform {
class Scene;
}
namespace runners {
class PlayerScript;
}  // namespace runners
namespace track {
struct RaceState;
}  // namespace track

namespace scene {

// The editor values of the template; data/tuning.json "computer" overrides them.
struct RunnerPrefabSettings {
    platform::EndOfPathMode end = platform::EndOfPathMode::Stop;
    int speedFactor = 15;            // m/s: top speed = speedFactor + place
    float jumpForce = 2.1f * 9.81f;  // N s: with mass 1, a 4.2 s small-trampoline flight
    float shadowScaleFactor = 0.04f; // blob growth per metre of height
    float shadowOffset = 0.05f;      // m above the road
    // Detector volumes across the track: each `detectorWidth` wide, `detectorLength` long (m).
    float detectorWidth = 3.0f;
    float detectorLength = 4.0f;
    float detectorHeight = 2.0f;
    runners::ComputerSkills skills;
};

class Tuning;

// Reads the "computer" section of the tuning file; missing keys keep their defaults, a wrong
// value is logged and ignored.
RunnerPrefabSettings ReadRunnerPrefabSettings(Tuning& tuning);

// The template. The runner's clips are taken from `clips` (an empty set: a silent runner).
// Every copy runs in `race`, which outlives the template and its copies.
platform::Template MakeRunnerPrefab(const RunnerPrefabSettings& settings, const content::GameClips& clips,
                                    track::RaceState& race);

// What the game's runners lack: the player's runner and a copy of the AI template (made in
// `scene` and removed again) are checked part by part. Empty when both are fully wired, else
// a message naming the runner and its first missing part.
std::string MissingRunnerPart(platform::Scene& scene, const runners::PlayerScript& player, const platform::Template& computer);

}  // namespace scene
