#pragma once
// The player's runner as a scene editor would hold it: the shared runner body with a
// PlayerScript, its camera rig `theCamera` (CameraOrbit) carrying the main camera and the speed
// streaks, the look-ahead marker `advancedTarget`, and the landing marker (a root object, since
// it lies in the world where the runner will come down).
//
// Object tree (names as made):
//   Player                 the runner body (RunnerBody.h) + PlayerScript
//   +- theCamera           CameraOrbit; local (-5, 0, -14), Euler (0, 25, 90): 5 m above and
//   |  |                   14 m behind the runner, looking down at the road
//   |  +- mainCam          Camera tagged "MainCamera", local Euler (-15, 0, 0)
//   |     +- speedStreaks  ScreenEffects (inactive)
//   +- advancedTarget      moved along the path ahead of the runner
//   LandingTarget          LandingTarget + SpriteRenderer lying flat (inactive)
//   +- arrows              the arrows bobbing down onto the marker

#include "platform/core/Vector3.h"
#include "platform/path/EndOfPathMode.h"

namespace platform {
class Camera;
class GameObject;
class Scene;
}  // namespace platform

namespace content {
class GameClips;
}

namespace runners {
class CameraOrbit;
class LandingTarget;
class PlayerScript;
}  // namespace runners

namespace track {
struct RaceState;
}  // namespace track

namespace scene {

class Tuning;

// The editor values of the player's runner; data/tuning.json "player" and "camera" override them.
struct PlayerRigSettings {
    // "player"
    platform::EndOfPathMode end = platform::EndOfPathMode::Stop;
    int speedFactor = 16;                  // m/s: top speed = speedFactor + place
    float jumpForce = 2.1f * 9.81f;        // N s: with mass 1 and gravity 9.81, a 4.2 s small-trampoline flight
    float shadowScaleFactor = 0.04f;       // blob growth per metre of height
    float shadowOffset = 0.05f;            // m above the road
    float advancedTargetDistance = 25.0f;  // m ahead the camera aims halfway to
    float landingYOffset = 0.15f;          // m above the landing point
    float landingSize = 2.0f;              // m across the marker's picture at scale 1
    // "camera"
    float FOVTrack = 60.0f;  // degrees, vertical
    float FOVAir = 68.0f;    // degrees
    platform::Vector3 rigPosition{-5.0f, 0.0f, -14.0f};  // m, in the runner's frame
    platform::Vector3 rigEuler{0.0f, 25.0f, 90.0f};      // degrees
    platform::Vector3 cameraEuler{-15.0f, 0.0f, 0.0f};   // degrees, inside the rig
    float nearClipPlane = 0.3f;                          // m
    float farClipPlane = 1200.0f;                        // m
};

// Reads the "player" and "camera" sections; missing keys keep their defaults, a wrong value is
// logged and ignored.
PlayerRigSettings ReadPlayerRigSettings(Tuning& tuning);

// Everything BuildPlayerRig made.
struct PlayerRig {
    platform::GameObject* root = nullptr;  // GameManager's `Player`
    runners::PlayerScript* player = nullptr;
    platform::GameObject* theCamera = nullptr;
    runners::CameraOrbit* orbit = nullptr;
    platform::Camera* mainCam = nullptr;
    platform::GameObject* speedStreaks = nullptr;
    platform::GameObject* advancedTarget = nullptr;
    platform::GameObject* landingTarget = nullptr;
    runners::LandingTarget* landing = nullptr;
};

// Builds the rig at the origin. The runner's clips come from `clips` (an empty set: silent); the
// runner and its landing marker run in `race`.
PlayerRig BuildPlayerRig(platform::Scene& scene, const PlayerRigSettings& settings, const content::GameClips& clips,
                         track::RaceState& race);

}  // namespace scene
