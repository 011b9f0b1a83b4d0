#pragma once
// The overlay that covers the game while a level is built: a backdrop, a circle whose radial
// fill grows and shrinks once a second, a loading text and, after the first play, one tip.
// The controller opens it at start-up and at every level reset; the level builder closes it
// when the level is ready, and it hides one second later.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineComponent.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class GameObject;
class Image;
}  // namespace platform

namespace game {

class LoadingScreen : public platform::RoutineComponent {
public:
    platform::Ref<platform::GameObject> loadingOverlay;
    platform::Ref<platform::GameObject> circle;
    platform::Ref<platform::GameObject> loadingText;
    platform::Ref<platform::Image> loadingCircle;
    std::vector<platform::Ref<platform::GameObject>> tips;

    LoadingScreen();

    // `withTip`: one of the tips shows too (once the player has seen at least one end screen).
    void StartLoading(bool withTip);
    void StopLoading();
    void SwitchClockwiseTrue();
    void SwitchClockwiseFalse();
    // Says that the game only waits for a time behind the overlay, so the frames may be spent
    // preparing the 3D view underneath (the renderer draws it once where nobody sees it).
    void SetWaiting(bool waiting);

    bool IsShown() const;
    void Update() override;

private:
    void StartCircle();
    platform::Routine StopLoadingDelayed();

    platform::TweenSequence circleSeq;
};

}  // namespace game
