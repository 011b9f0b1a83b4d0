/*
 * Looks up the main camera among the current scene's registered cameras; null without a scene or a
 * match.
 */
#include "platform/visual/Camera.h"

namespace platform {

Camera* Camera::main() {
    if (!Scene::HasCurrent()) return nullptr;
    for (Camera* c : Scene::Current().Registry<Camera>())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

}  // namespace platform
