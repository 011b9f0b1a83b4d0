#pragma once
// The --autoplay bot: plays the player's runner through the same input a finger gives. It
// installs itself as the input's source and pushes raw pointer events at every latch, so the
// runner and the UI see nothing but touches: a drag across the screen to steer on the ground
// (toward small trampolines and pickups, around obstacles and walls) and in the air (toward
// the road), and taps on the menu's start control and the end screen's continue or restart
// control, each two seconds after its screen shows so that a person watching sees it.
// It lives on the player's runner object (the app adds it there and hands it the game).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/input/Input.h"

namespace platform {
class Collider;
}  // namespace platform
namespace track {
class TrackPath;
}  // namespace track

namespace runners {
class PlayerScript;
}  // namespace runners

namespace game {

class GameManager;

class AutoPilot : public platform::Component, public platform::InputSource {
public:
    platform::Ref<runners::PlayerScript> player;  // the runner on this object unless set
    platform::Ref<GameManager> manager;           // whose screens it taps through; none: it only steers
    float screenDelay = 2.0f;            // seconds a screen shows before the bot taps it
    int steerFinger = 0;
    int tapFinger = 1;

    void Start() override;
    void OnDestroy() override;
    void Pump() override;

    // The sideways offset the bot is steering toward (tests and logs).
    float targetOffset() const { return target_; }

    // What a scan of the road ahead decides: the best sideways offset for a runner at
    // `distance` with the model at `currentOffset`. Public for tests.
    float ChooseOffset(const track::TrackPath& path, float distance, float currentOffset, int speed, bool superSpeed);
    // Heading change in degrees that turns a flight toward a big trampoline or the road
    // where the flight comes down (the runner takes at most so much a frame: Steer caps it).
    float ChooseTurn(const track::TrackPath& path, const runners::PlayerScript& runner);

    // Whether a flight of `flightTime` seconds launched at `from` can come down on the road.
    bool RoadWithin(const track::TrackPath& path, const runners::PlayerScript& runner, platform::Vector3 from, float flightTime) const;
    // How far the runner flies in the next `seconds`, its speed ramp included.
    float PredictedTravel(const runners::PlayerScript& runner, float seconds) const;

private:
    enum class Screen { None, Menu, EndScreen };

    void PumpScreens(GameManager& gm);
    void Steer(runners::PlayerScript& runner);
    // `sixtiethDrag`: the longest drag the runner takes in a sixtieth of a second, in pixels.
    void MoveFingerBy(float dx, float sixtiethDrag);
    void Release();
    bool Tap(const platform::GameObject* control);
    platform::Vector2 SteerPoint() const;

    static constexpr int maxFound = 64;
    platform::Collider* found_[maxFound] = {};
    Screen screen_ = Screen::None;
    double screenSince_ = 0.0;
    bool tapped_ = false;
    bool tapDown_ = false;
    platform::Vector2 tapAt_;
    bool fingerDown_ = false;
    bool fingerLifted_ = false;  // lifted this pump to re-centre; goes down again next pump
    platform::Vector2 finger_;
    float target_ = 0.0f;
    int scanCountdown_ = 0;
    bool sawSuperSpeed_ = false;
    double superSince_ = 0.0;  // when the present super speed began, as far as the bot saw
};

}  // namespace game
