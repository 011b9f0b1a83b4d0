#pragma once
// Makes a change of the race place read as movement: when the place label's number changes it
// pops (a quick grow and settle) and takes a colour for a moment, green for a place gained and
// red for one lost, then goes back to its own colour. It only watches the label's text, so the
// standings rule stays where it is.
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Label;
}

namespace game {

class PlaceLabelMotion : public platform::Component {
public:
    platform::Ref<platform::Label> label;
    platform::Color gainColor{0.3f, 1.0f, 0.45f, 1.0f};
    platform::Color lossColor{1.0f, 0.35f, 0.3f, 1.0f};
    float popScale = 1.35f;
    float popSeconds = 0.3f;
    float colourSeconds = 0.8f;

    void Start() override;
    void LateUpdate() override;

    // 1 for a place gained, -1 for one lost, 0 while no change is showing.
    int Trend() const { return timer_ > 0.0f ? trend_ : 0; }

private:
    int lastPlace_ = 0;
    int trend_ = 0;
    float timer_ = 0.0f;
    platform::Color restColor_ = platform::Color::white();
};

}  // namespace game
