#pragma once
// The UI canvas and the loading overlay as a scene editor would hold them: every menu, race
// and end-screen object the GameManager names, wired into its fields, with each control
// calling its GameManager operation; and the overlay (its own canvas, drawn on top) with its
// backdrop, radial circle, loading text and tips.
//
// Layout is against the portrait reference 1080 x 1920. Three groups are drawn inside a
// holder scaled 3x so that the GameManager's own numbers apply to them as they stand: the
// race progress bar (markers at local X -148 .. 148), the settings panel (anchored X 65
// shown, -77 hidden) and the drag hint's finger (anchored X 60 .. -60).
#include <string>
#include <vector>

namespace game {
class FlightHint;
class FlightSlowMotion;
class GameManager;
class LoadingScreen;
}  // namespace game

namespace platform {
class Button;
class GameObject;
class Scene;
}  // namespace platform

namespace scene {

struct CanvasObjects {
    platform::GameObject* canvas = nullptr;         // GameManager's `theCanvas`
    platform::GameObject* loadingCanvas = nullptr;  // GameManager's `theLoadingScreen`
    game::LoadingScreen* loadingScreen = nullptr;
    platform::Button* pauseButton = nullptr;        // on the race display
    platform::Button* resumeButton = nullptr;       // on the pause screen
    platform::Button* flagMenuClose = nullptr;
    std::vector<platform::Button*> flagChoices;     // one per flag, in flag order
    std::vector<platform::Button*> cameraViewChoices;  // normal, close, far, fps
    game::FlightHint* flightHint = nullptr;
    game::FlightSlowMotion* flightSlowMotion = nullptr;
};

// The string-table keys of the tips shown on the loading overlay once the player has played.
const std::vector<std::string>& LoadingTipKeys();

// Builds both canvases and sets the UI fields of `gm` (its objects stay as saved by the
// editor: the menu without its start control, which the level builder shows, and the
// loading overlay up).
CanvasObjects BuildCanvas(platform::Scene& scene, game::GameManager& gm);

}  // namespace scene
