#include "game/PlaceLabelMotion.h"

#include <algorithm>
#include <charconv>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"

namespace game {

namespace {
// The label's number, or 0 when it shows something else (the eliminated text).
int PlaceOf(const std::string& text) {
    int place = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), place);
    // The whole text must be a number: "12" gives 12, while "3rd" gives 0.
    return ec == std::errc() && end == text.data() + text.size() ? place : 0;
}
}  // namespace

void PlaceLabelMotion::Start() {
    if (label) restColor_ = label->color;
}

void PlaceLabelMotion::LateUpdate() {
    platform::Label* l = label.get();
    if (!l) return;
    int place = PlaceOf(l->text());
    // While the label is off its number is taken over silently, so showing it again does not pop.
    if (!l->enabled()) {
        lastPlace_ = place;
        timer_ = 0.0f;
    } else if (place != lastPlace_) {
        // A 0 on either side means there was no number to compare with, so only the stored place
        // changes.
        if (place > 0 && lastPlace_ > 0) {
            trend_ = place < lastPlace_ ? 1 : -1;
            timer_ = std::max(popSeconds, colourSeconds);
        }
        lastPlace_ = place;
    }
    float elapsed = std::max(popSeconds, colourSeconds) - timer_;
    // The pop: up at once, back to rest with an ease-out over popSeconds.
    float scale = 1.0f;
    // With popScale 1.35 and popSeconds 0.3, at 0.15 seconds t is 0.5 and the scale is 1.0875.
    if (timer_ > 0.0f && elapsed < popSeconds) {
        float t = 1.0f - elapsed / popSeconds;
        scale = 1.0f + (popScale - 1.0f) * t * t;
    }
    l->transform().SetLocalScale({scale, scale, 1.0f});
    // The colour fades back over colourSeconds.
    float k = timer_ > 0.0f ? std::clamp(1.0f - elapsed / colourSeconds, 0.0f, 1.0f) : 0.0f;
    const platform::Color& mark = trend_ > 0 ? gainColor : lossColor;
    l->color = platform::Color(restColor_.r + (mark.r - restColor_.r) * k, restColor_.g + (mark.g - restColor_.g) * k,
                               restColor_.b + (mark.b - restColor_.b) * k, restColor_.a);
    // Counted down last, so the frame of the change shows the full pop and colour.
    timer_ = std::max(0.0f, timer_ - platform::Time::deltaTime());
}

}  // namespace game
