#pragma once
// Shows the state of the settings on the menu: the chosen camera view's control is lit and the
// others dimmed, and the OPTIONS control is lit while the panel is out.
#include <array>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
}

namespace game {

class GameManager;

class SettingsPanelView : public platform::Component {
public:
    platform::Ref<GameManager> gameManager;
    platform::Ref<platform::Image> optionsControl;
    std::array<platform::Ref<platform::Image>, 4> viewChoices;  // normal, close, far, fps
    std::array<platform::Ref<platform::Image>, 4> viewTicks;    // the mark beside the chosen one
    platform::Color chosen{1.0f, 0.55f, 0.1f, 1.0f};
    platform::Color notChosen{0.55f, 0.6f, 0.7f, 1.0f};
    platform::Color optionsClosed{0.15f, 0.5f, 0.95f, 1.0f};
    platform::Color optionsOpen{1.0f, 0.55f, 0.1f, 1.0f};

    void LateUpdate() override;
};

}  // namespace game
