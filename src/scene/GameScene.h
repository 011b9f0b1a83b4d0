#pragma once
// Assembles the game scene from data/: what a scene editor would hold.
#include <string>

namespace platform {
class Scene;
}

namespace scene {

struct GameSceneOptions {
    std::string dataDir;
};

// Builds the game scene into an empty scene.
void BuildGameScene(platform::Scene& scene, const GameSceneOptions& options);

}  // namespace scene
