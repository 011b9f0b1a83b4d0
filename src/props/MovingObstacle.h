#pragma once
// An obstacle whose moving part slides from side to side for the whole race; it can't be burst.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

namespace props {

class MovingObstacle : public platform::Component {
public:
    platform::Ref<platform::GameObject> movingPart;

    void Start() override;
};

}  // namespace props
