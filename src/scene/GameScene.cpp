#include "scene/GameScene.h"

#include "platform/core/Scene.h"

namespace scene {

void BuildGameScene(platform::Scene& scene, const GameSceneOptions& /*options*/) {
    scene.CreateGameObject("GameManager");
}

}  // namespace scene
