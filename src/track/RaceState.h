#pragma once
// The race as the runners and the props see it, as a plain value: whether it runs, the places
// and distances the standings and the finish share, the settings it is played under and the
// effects a runner sets off. Whoever runs the race owns one (the game's is the GameManager's)
// and hands it to each runner and prop when they are set up; `calls` is the way back into the
// game for the few things a runner asks of it.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/visual/Sprite.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace track {

class RaceCalls;
class TrackPath;

// The standings' leading slots: the distance travelled by the runner in each of places 1 to 4,
// as this frame's count put them (the catch-up pace and the progress bar read them).
struct LeaderDistances {
    float firstPosition = 0.0f;
    float secondPosition = 0.0f;
    float thirdPosition = 0.0f;
    float fourthPosition = 0.0f;
};

struct RaceState {
    // The camera view choice; the numbers are what the menu's view buttons pass.
    enum class camView { normal = 0, close = 1, far = 2, fps = 3 };

    // ---- The race, set at run time ----
    bool raceStarted = false;
    bool isPaused = false;
    camView cameraView = camView::normal;
    int finishedPosition = 0;      // runners that crossed the finish line this race
    float totalDistance = 0.0f;    // length of the live track's path
    LeaderDistances leaders;
    float waterPosDistance = 0.1f;  // distance given to the next runner falling into water
    platform::Ref<TrackPath> pathway;  // the live track's path

    // ---- Progress and settings it is played under ----
    int trackLevel = 1;        // keeps growing past the number of track templates
    int trackLevelActual = 1;  // the template in use (track wrap rule)
    bool vibrateOff = false;
    bool soundOff = false;

    // ---- Effects the runners set off ----
    platform::Ref<platform::GameObject> nameGenObject;  // the runners' names
    platform::Ref<platform::GameObject> waterSplash;
    platform::Template waterRipplesPrefab;
    std::vector<platform::SpritePtr> emojisEvil;
    std::vector<platform::SpritePtr> emojisHappy;
    std::vector<platform::SpritePtr> emojisHit;
    std::vector<platform::SpritePtr> emojisLaugh;
    std::vector<platform::SpritePtr> emojisTease;

    // ---- What a runner asks of whoever runs the race; nullptr: nobody listens ----
    RaceCalls* calls = nullptr;
};

}  // namespace track
