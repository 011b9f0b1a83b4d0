#pragma once
// Teaches steering in the air: on the player's first flights a hint ("drag to steer to the
// marker") stands by the landing marker while it shows, its arrow pointing at the marker, and
// a hand in it slides the way to drag: toward the road where the runner would come down beside
// it, mirrored as the landing crosses the road's middle, and resting once the landing is on the
// road. The hint keeps clear of the place number, the progress bar and the player's own label,
// standing under the marker when above it would cover them. Landings on the road are counted in
// the save store ("FlightHintLandings"); after three the hint is not shown again.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace platform {
class GameObject;
class Image;
class RectTransform;
}  // namespace platform

namespace runners {
class PlayerScript;
}  // namespace runners

namespace game {

class GameManager;

class FlightHint : public platform::Component {
public:
    static constexpr const char* landingsKey = "FlightHintLandings";
    static constexpr int landingsToLearn = 3;
    static constexpr int arrowSteps = 4;

    platform::Ref<GameManager> gameManager;
    platform::Ref<platform::GameObject> hint;       // under the canvas; its pivot is the arrow's tip
    platform::Ref<platform::RectTransform> bubble;  // the text over the hand's row
    platform::Ref<platform::RectTransform> hand;    // slides along the row
    platform::Ref<platform::Image> handImage;
    std::array<platform::Ref<platform::RectTransform>, arrowSteps> arrow;  // widest first, then toward the tip
    std::array<platform::Ref<platform::RectTransform>, 3> handArrowHead;    // the row's arrow head, widest first

    void LateUpdate() override;

    int Landings() const;
    // Still teaching: fewer than three landings on the road so far.
    bool Teaching() const;
    bool IsShown() const;
    // The way the hand shows to drag: 1 right, -1 left, 0 while it rests (the landing is on the
    // road) or the hint is hidden.
    int DragDirection() const { return IsShown() ? direction_ : 0; }
    // Whether the hint stands under the marker (its arrow pointing up) rather than over it.
    bool Below() const { return below_; }

private:
    // The way from where the runner comes down to the road there, with the hand's hysteresis.
    int WayToTheRoad(const runners::PlayerScript& player) const;
    void Place(platform::RectTransform& rect, const runners::PlayerScript& player);
    void Arrange(bool below, float arrowX);
    void SlideHand();
    // A world point as the camera shows it, in canvas units; false behind the camera.
    bool ToCanvas(platform::Vector3 world, const platform::RectTransform& rect, platform::Vector2& out) const;

    bool wasInAir_ = false;
    int direction_ = 0;
    bool below_ = false;
};

}  // namespace game
