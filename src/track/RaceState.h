#pragma once
// The race as the runners and the props see it: whether it runs, the places and distances the
// standings and the finish share, the settings it is played under, the effects a runner sets
// off, and the few things a runner asks of whoever runs the race (the end screen, the cheers).
// The GameManager is the one race of the game scene and registers itself as `current`; the
// runners and props reach the race only through this, so they never depend on the game flow.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/visual/Sprite.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace track {

class Track;
class TrackPath;

class RaceState {
public:
    // The camera view choice; the numbers are what the menu's view buttons pass.
    enum class camView { normal = 0, close = 1, far = 2, fps = 3 };

    // The race of the running scene; nullptr while none is set up.
    static RaceState* current;

    // ---- The race, set at run time ----
    bool raceStarted = false;
    bool isPaused = false;
    camView cameraView = camView::normal;
    int finishedPosition = 0;      // runners that crossed the finish line this race
    float totalDistance = 0.0f;    // length of the live track's path
    float firstPosition = 0.0f;    // distance of the runner in place 1..4 (standings slots)
    float secondPosition = 0.0f;
    float thirdPosition = 0.0f;
    float fourthPosition = 0.0f;
    float waterPosDistance = 0.1f;  // distance given to the next runner falling into water
    platform::Ref<track::TrackPath> pathway;  // the live track's path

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

    // ---- What a runner asks of the race ----
    virtual track::Track* CurrentTrack() const = 0;  // the live track, or nullptr
    virtual void EndScreen(bool didWin) = 0;          // the player's race is over
    virtual void PlayEndCheers() = 0;                 // the player nears the finish
    virtual void SwitchConfetti(bool state) = 0;
    virtual void ShowPlayerPlace(const std::string& text) = 0;  // the race display's place

protected:
    RaceState() = default;
    ~RaceState() = default;
};

}  // namespace track
