#pragma once
// The player's runner. Moves itself along the track path every frame (the ramp, the flight
// clock, ground motion, touch steering, flight, shadow, label, camera follow), reacts to
// trigger volumes and collisions, takes its place in the standings and shows emojis.
// What it shares with the AI runners lives in Runner; this adds touch steering, the camera, the
// landing marker, haptics and the end screen. GameManager sets it up before every race and
// starts it at the end of the countdown.
//
// Split by concern: PlayerScript.cpp (frame step, Setup, pacing), PlayerScriptFlight.cpp
// (flight, landing marker, camera routines, super speed), PlayerScriptTriggers.cpp,
// PlayerScriptCollisions.cpp, PlayerScriptFinish.cpp (places, finish, emojis).
#include <vector>

#include "runners/Runner.h"

namespace platform {
struct Collision;
enum class HapticType;
}  // namespace platform

namespace runners {

class CameraOrbit;
class LandingTarget;

class PlayerScript : public Runner {
public:
    PlayerScript();

    // The player's own fields. Tuning values are set by the scene from its settings
    // (scene/PlayerRig.h), where their defaults live.
    float FOVTrack = 0.0f;  // degrees
    float FOVAir = 0.0f;    // degrees
    GameObjectRef theCamera;
    GameObjectRef advancedTarget;
    float startTouchX = 0.0f;
    bool finishSensorTriggered = false;
    platform::RoutineHandle emojiCoroutine;
    GameObjectRef landingTarget;
    float totalJumpTime = 0.0f;
    float timer = 0.0f;
    bool countTime = false;
    float camMoveFactor = 1.0f;
    float advancedTargetDistance = 0.0f;  // m; a tuning value
    GameObjectRef speedStreaks;
    ClipPtr confetti;
    ClipPtr win;

    std::string_view MissingPart() const override;

    // Engine hooks.
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    // Called by GameManager.
    void Setup();
    void StartRace();
    void UpdateSpeed();
    void AdjustSpeed(int newSpeed);
    // One standings pass: place = 1 + runners strictly further along.
    void GetRunnerPosition(const std::vector<platform::GameObject*>& allRunners);

    // Called by an AI runner's wall crash nearby: laughs at half of them.
    void DisplayLaughEmoji();
    // The player's form of the emoji pop-up: a newer one replaces the one showing.
    void ShowEmoji(const platform::SpritePtr& sprite);

    // Where the flight comes down as the runner flies now: its heading carried on for the
    // flight time left (the landing marker glides toward it).
    platform::Vector3 LandingPoint() const;

    // Scheduled by name after a launch.
    void ShowTarget();
    // Scheduled by name by FinishSequence.
    void PlayWinSound();

    // Timed routines (started by name).
    platform::Routine SwitchJustBumped();
    platform::Routine ActivateSuperSpeed(float delay) override;
    platform::Routine ActivateOrbitCam(float delay, float speed);
    // The end camera: to the view of the podium board and the runner before it, for the
    // screen's shape; false when the track has no podium.
    bool FramePodium(float time);
    static constexpr float kFinishViewPitch = 12.0f;  // degrees down
    static constexpr float kStandingHeight = 2.0f;    // metres: the runner's head over its feet
    platform::Routine BackToTrackCamView(float delay, float time);
    platform::Routine FinishEmojiDisplay(float delay);
    platform::Routine ShowContinueButton(float delay, bool didWin);

    // The completion callback of the finish tween sequence.
    void FinishSequence();

private:
    // Frame steps, in the order Update runs them.
    void SnapToPath();
    bool Flying() const;
    // `dt` seconds of flight, which take `dragShare` of the frame's drag.
    void FlightStep(float dt, float dragShare);
    void PlaceLandingTarget(float dt);
    // Whether the finger moved this frame and its drag since the last sample in pixels, how
    // it turns the flight and moves the model on the ground, and the sample kept for the next.
    bool Dragged(float& dx) const;
    void AirSteering(float dt, float dragShare);
    void GroundSteering(float dt);
    void SampleTouch();
    // Returns false when the frame's update ends here (in the air).
    bool CameraFollow(float dt);
    void SpeedStreaks();

    // Trigger responses, by the layer of what was touched.
    void Launch(platform::GameObject& trampoline, bool big);  // small: layer 8, big: layer 10
    void EnterWater();
    void HitObstacle();
    void TakePowerup(platform::GameObject& powerup);
    void CrossFinishLine();
    void PopBalloon(platform::GameObject& balloon);
    void HitWall(platform::GameObject& wall);
    void EnterFinishSensor();
    void CrowdReveal();

    // Runner's hooks: the look-ahead target follows the path, the finger steers.
    void FollowPath(float follow) override;
    void SteerOnGround(float dt) override;

    // Collision responses.
    void LandOnTrack() override;
    void Bump(platform::GameObject& other);
    void KnockedOut();

    void PlayHaptic(platform::HapticType type) const;  // unless vibration is off
    void SetNameShown(bool shown);
    void SetFlagShown(bool shown);
    void AfterPlaceCount();
    void StopLandingTarget();
    void TweenCameraTo(platform::Vector3 euler, platform::Vector3 position, float time);
    CameraOrbit* Orbit() const;
    LandingTarget* Landing() const;

    bool markerPlaced_ = false;             // the marker has been on its point since ShowTarget
    int placeShown_ = 1;                    // the place the race display shows
    platform::Ref<CameraOrbit> orbit_;      // on theCamera, found when the component starts
    platform::Ref<LandingTarget> landing_;  // on landingTarget
};

}  // namespace runners
