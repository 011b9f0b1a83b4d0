#pragma once
// Assembles the game scene from data/: what a scene editor would hold. The GameManager with its
// editor values (data/tuning.json), the canvas and loading overlay, the light and environment,
// the name generator, the player's rig, the AI runner template, the track templates
// (data/tracks) and the prop templates, all wired into the GameManager's fields.
#include <memory>
#include <string>

namespace game {
class GameManager;
}  // namespace game

namespace platform {
class SaveStore;
class Scene;
}  // namespace platform

namespace scene {

struct CanvasObjects;
struct PlayerRig;

struct GameSceneOptions {
    std::string dataDir;  // the folder with tuning.json, tracks/ and strings/
    std::string saveDir;  // where the save store keeps its file; must be given
    // The store on saveDir when the caller has made it (holding the folder's lock); else the
    // scene makes one, unlocked.
    std::shared_ptr<platform::SaveStore> saveStore;
};

struct GameScene {
    bool ok = false;
    std::string error;  // why the scene could not be built (no usable track, no save dir)
    game::GameManager* gameManager = nullptr;
    std::shared_ptr<platform::SaveStore> saveStore;
    std::shared_ptr<CanvasObjects> canvas;
    std::shared_ptr<PlayerRig> player;
};

// Builds the game scene into an empty scene. The GameManager wakes as the last object, so
// every reference it holds is set when it takes charge; it starts at the first frame.
GameScene BuildGameScene(platform::Scene& scene, const GameSceneOptions& options);

}  // namespace scene
