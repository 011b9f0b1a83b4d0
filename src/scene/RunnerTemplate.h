#pragma once
// The AI runner template, `RunnerPrefab` of the GameManager: the shared runner body with a
// ComputerScript, its body textures and its three look-ahead detectors (AICollider) under
// `detectionColliders`. The detectors ride on their own kinematic body, so what they touch
// reaches them and not the runner. GameManager copies it once per start position.
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Template.h"
#include "platform/path/EndOfPathMode.h"

namespace content {
class GameClips;
}

namespace scene {

// The editor values of the template; data/tuning.json "computer" overrides them.
struct RunnerPrefabSettings {
    platform::EndOfPathMode end = platform::EndOfPathMode::Stop;
    int speedFactor = 15;
    float jumpForce = 2.1f * 9.81f;  // with mass 1: a 4.2 s small-trampoline flight
    float shadowScaleFactor = 0.04f;
    float shadowOffset = 0.05f;
    // Detector volumes across the track: each `detectorWidth` wide, `detectorLength` long.
    float detectorWidth = 3.0f;
    float detectorLength = 4.0f;
    float detectorHeight = 2.0f;
};

// Reads the "computer" section of the tuning file; missing keys keep their defaults, a value
// of the wrong type is logged and ignored.
RunnerPrefabSettings RunnerPrefabSettingsFromJson(const nlohmann::json& computer);

// The template. The runner's clips are taken from `clips` (an empty set: a silent runner).
platform::Template MakeRunnerPrefab(const RunnerPrefabSettings& settings, const content::GameClips& clips);

}  // namespace scene
