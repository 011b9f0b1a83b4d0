#pragma once
// The player's runner. Moves itself along the track path every frame (the ramp, the flight
// clock, ground motion, touch steering, flight, shadow, label, camera follow), reacts to
// trigger volumes and collisions, takes its place in the standings and shows emojis.
// Twin of ComputerScript: same names, the differences are the player's own guards and
// constants. GameManager sets it up before every race and starts it at the end of the countdown.
//
// Split by concern: PlayerScript.cpp (frame step, Setup, pacing), PlayerScriptFlight.cpp
// (flight, landing marker, camera routines, super speed), PlayerScriptTriggers.cpp,
// PlayerScriptCollisions.cpp, PlayerScriptFinish.cpp (places, finish, emojis).
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/path/EndOfPathMode.h"
#include "platform/routine/Routine.h"
#include "platform/visual/Sprite.h"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
class Camera;
class Collider;
class ModelRenderer;
class Rigidbody;
class SpriteRenderer;
class TextRenderer;
class TrailRenderer;
struct Collision;
enum class HapticType;
}  // namespace platform

namespace track {
class TrackPath;
}  // namespace track

class CameraOrbit;
class LandingTarget;

class PlayerScript : public platform::Component {
public:
    using GameObjectRef = platform::Ref<platform::GameObject>;
    using ClipPtr = std::shared_ptr<platform::AudioClip>;

    PlayerScript();

    // Fields in the order the scene editor lists them.
    platform::Ref<track::TrackPath> pathway;  // the live track's path
    platform::EndOfPathMode end = platform::EndOfPathMode::Stop;
    int speedFactor = 15;
    int maxSpeed = 15;
    float FOVTrack = 60.0f;
    float FOVAir = 70.0f;
    int topSpeed = 0;
    int speedTick = 1;
    int currentSpeed = 0;
    float distanceTravelled = 0.0f;
    GameObjectRef character;
    bool inAir = false;
    platform::Ref<platform::Rigidbody> rb;
    float jumpForce = 0.0f;
    GameObjectRef theCamera;
    platform::Ref<platform::Camera> mainCam;
    GameObjectRef shadow;
    float shadowScaleFactor = 0.05f;
    float shadowOffset = 0.05f;
    GameObjectRef magicPoof;
    GameObjectRef electricParticles;
    GameObjectRef rightTest;
    GameObjectRef leftTest;
    int position = 1;
    bool sharesLeadWithEarlier = false;  // level in the lead with a runner before it in the list
    platform::Ref<platform::TextRenderer> myName;
    GameObjectRef trampolineSplash;
    platform::Ref<platform::TrailRenderer> trailRend;
    GameObjectRef advancedTarget;
    int speedTickCount = 0;
    float startTouchX = 0.0f;
    bool justLaunched = false;
    platform::Ref<platform::Animator> anim;
    bool inWater = false;
    bool superSpeed = false;
    float previousXPos = 0.0f;
    int rotationClick = 0;
    float changeX = 0.0f;
    bool finishedRace = false;
    int finishPosition = 0;
    bool justBumped = false;
    bool finishSensorTriggered = false;
    platform::RoutineHandle speedCoroutine;
    platform::RoutineHandle emojiCoroutine;
    GameObjectRef landingTarget;
    float totalJumpTime = 0.0f;
    float timer = 0.0f;
    bool countTime = false;
    float camMoveFactor = 1.0f;
    float advancedTargetDistance = 20.0f;
    platform::Ref<platform::ModelRenderer> smr;
    GameObjectRef crown;
    GameObjectRef speedStreaks;
    GameObjectRef emojiBubble;
    platform::Ref<platform::SpriteRenderer> emojiIcon;
    platform::Ref<platform::SpriteRenderer> flag;
    GameObjectRef hitParticles;
    platform::Ref<platform::AudioSource> audioSource;
    ClipPtr land;
    ClipPtr speedup;
    ClipPtr stepHit;
    ClipPtr punch;
    ClipPtr splash;
    ClipPtr confetti;
    ClipPtr win;

    // Engine hooks.
    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    // Called by GameManager.
    void Setup();
    void StartRace();
    void UpdateSpeed();
    void AdjustSpeed(int newSpeed);
    float GetCurrentDistance() const { return distanceTravelled; }
    void EnableName();
    // One standings pass: place = 1 + runners strictly further along.
    void GetRunnerPosition(const std::vector<platform::GameObject*>& allRunners);

    // Called by an AI runner's wall crash nearby: laughs at half of them.
    void DisplayLaughEmoji();
    // The player's form of the emoji pop-up: a newer one replaces the one showing.
    void ShowEmoji(const platform::SpritePtr& sprite);

    // Scheduled by name after a launch.
    void ShowTarget();
    // Scheduled by name by FinishSequence.
    void PlayWinSound();

    // Timed routines (started by name).
    platform::Routine SwitchJustLaunched();
    platform::Routine SwitchJustBumped();
    platform::Routine ActivateSuperSpeed(float delay);
    platform::Routine ActivateOrbitCam(float delay, float speed);
    platform::Routine BackToTrackCamView(float delay, float time);
    platform::Routine FinishEmojiDisplay(float delay);
    platform::Routine ShowContinueButton(float delay, bool didWin);

    // The completion callback of the finish tween sequence.
    void FinishSequence();

    // The vertex window a landing searches, from the lowest and highest marker index found:
    // a narrow one (10 vertices or fewer) is widened by 5 on each side, within 1 .. vertexCount.
    struct VertexWindow {
        int lo = 0;
        int hi = 0;
        bool operator==(const VertexWindow&) const = default;
    };
    static VertexWindow LandingWindow(int lo, int hi, int vertexCount);

private:
    // Frame steps, in the order Update runs them.
    void SpeedRamp();
    void SnapToPath();
    void GroundStep(float dt);
    void FlightStep(float dt);
    void TouchSteering(bool airborne);
    void Lean(float dt);
    void UpdateShadow();
    void GroundPin();
    void FaceLabel();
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

    // Collision responses.
    void LandOnTrack();
    void Bump(platform::GameObject& other);
    void KnockedOut();

    void PlayOneShot(const ClipPtr& clip, float volume = 1.0f);
    void PlayHaptic(platform::HapticType type) const;  // unless vibration is off
    void Restart(const GameObjectRef& object);
    void SetTrailEmitting(bool emitting);
    void SetNameShown(bool shown);
    void SetFlagShown(bool shown);
    void AfterPlaceCount(int oldPosition);
    void StopLandingTarget();
    void TweenCameraTo(platform::Vector3 euler, platform::Vector3 position, float time);
    CameraOrbit* Orbit() const;
    LandingTarget* Landing() const;

    platform::Ref<CameraOrbit> orbit_;      // on theCamera, found when the component starts
    platform::Ref<LandingTarget> landing_;  // on landingTarget
    std::vector<int> markerIndices_;        // reused by each landing's marker search
};
