#pragma once
// Teaches steering in the air: on the player's first flights a short hint ("drag to steer to
// the marker") stands over the landing marker while it shows, with an arrow pointing down at
// it. Landings on the road are counted in the save store ("FlightHintLandings"); after three
// the hint is not shown again.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class RectTransform;
class SaveStore;
}  // namespace platform

namespace game {

class GameManager;

class FlightHint : public platform::Component {
public:
    static constexpr const char* landingsKey = "FlightHintLandings";
    static constexpr int landingsToLearn = 3;

    platform::Ref<GameManager> gameManager;
    platform::Ref<platform::GameObject> hint;  // the bubble with its text and arrow, under the canvas

    void LateUpdate() override;

    int Landings() const;
    bool IsShown() const;

private:
    void Place(platform::RectTransform& rect);
    bool wasInAir_ = false;
};

}  // namespace game
