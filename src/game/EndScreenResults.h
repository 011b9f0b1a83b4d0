#pragma once
// The end screen's result, as a finished racer shows it: the player's place and the top three
// with their names and flags. A place of the three that nobody has finished in yet shows as
// still raced for (no name, no flag), and the list is refreshed while the screen stays up.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Image;
class Label;
}  // namespace platform

namespace game {

class GameManager;

class EndScreenResults : public platform::Component {
public:
    struct Row {
        platform::Ref<platform::GameObject> root;
        platform::Ref<platform::Label> name;
        platform::Ref<platform::Image> flag;
        platform::Ref<platform::Image> highlight;  // marks the player's own row
    };
    platform::Ref<GameManager> gameManager;
    platform::Ref<platform::Label> placeNumber;  // the player's place, or the eliminated text
    std::array<Row, 3> podium;

    // Fills the panel from the race as it stands (the end screen calls it as it opens).
    void Show();
    void LateUpdate() override;
    // While the panel is up it names the field, so the AI runners' own labels step back: around
    // the podium they would pile up over the board and each other. The player's label stays.
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetFieldLabelsHidden(bool hidden);
    float refreshIn_ = 0.0f;
};

}  // namespace game
