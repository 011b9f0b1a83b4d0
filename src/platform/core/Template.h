#pragma once
// A template is a registered builder that makes an object tree; Scene::Instantiate copies it.
// Its position and rotation are the template's own pose (used when a copy is made without one).
#include <functional>
#include <string>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace platform {

class GameObject;
class Scene;

struct Template {
    std::string name;
    std::function<GameObject*(Scene&)> build;
    Vector3 position{};
    Quaternion rotation{};

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace platform
