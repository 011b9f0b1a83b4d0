#pragma once
#include <string_view>
// An AI runner. Moves itself along the track path every frame like the player's runner (the
// ramp, ground motion by spherical interpolation, lean, shadow, label) and decides for itself
// what the player does with a finger: sideways moves on the ground (at random, or away from
// obstacles and toward pickups that its three look-ahead detectors report), and its heading in
// the air (toward a target chosen at the launch, or back toward the road). Reacts to trigger
// volumes and collisions, takes its place in the standings and shows emojis.
// Twin of PlayerScript: same names; the differences are the AI's own guards and constants.
// GameManager creates the AI runners once from RunnerPrefab, sets them up before every race,
// starts them at the end of the countdown, paces them and pulls laggards back (TeleportTo).
//
// Split by concern: ComputerScript.cpp (frame step, Setup, pacing), ComputerScriptDriving.cpp
// (sideways decisions, flight steering, super speed, teleport), ComputerScriptTriggers.cpp,
// ComputerScriptCollisions.cpp, ComputerScriptFinish.cpp (places, finish, emojis).
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/path/EndOfPathMode.h"
#include "platform/routine/Routine.h"
#include "platform/visual/Sprite.h"
#include "platform/visual/Texture.h"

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
}  // namespace platform

namespace track {
class TrackPath;
}  // namespace track

class ComputerScript : public platform::Component {
public:
    using GameObjectRef = platform::Ref<platform::GameObject>;
    using ClipPtr = std::shared_ptr<platform::AudioClip>;

    ComputerScript();

    // Fields in the order the scene editor lists them.
    platform::Ref<track::TrackPath> pathway;  // the live track's path
    platform::EndOfPathMode end = platform::EndOfPathMode::Stop;
    int speedFactor = 15;
    int maxSpeed = 15;
    int topSpeed = 0;
    int speedTick = 1;
    bool smartAI = false;
    bool smartAirAI = false;
    bool smartSuperAirAI = false;
    bool targetLocked = false;
    platform::Vector3 targetPosition{};
    int targetPoint = 0;  // path vertex of the flight target; -1 for a trampoline
    int currentSpeed = 0;
    float distanceTravelled = 0.0f;
    GameObjectRef character;  // the model; its local Y is the sideways offset
    bool inAir = false;
    platform::Ref<platform::Rigidbody> rb;
    float jumpForce = 0.0f;
    GameObjectRef shadow;
    float shadowScaleFactor = 0.05f;
    float shadowOffset = 0.05f;
    GameObjectRef magicPoof;
    GameObjectRef electricParticles;
    GameObjectRef rightTest;
    GameObjectRef leftTest;
    bool justPushed = false;
    bool leftObstacle = false;
    bool centerObstacle = false;
    bool rightObstacle = false;
    int speedTickCount = 0;
    bool justLaunched = false;
    platform::Ref<platform::Animator> anim;
    bool inWater = false;
    bool superSpeed = false;
    float previousXPos = 0.0f;
    int rotationClick = 0;
    float changeX = 0.0f;
    bool isMoving = false;
    int position = 1;
    bool sharesLeadWithEarlier = false;  // level in the lead with a runner before it in the list
    bool finishedRace = false;
    int finishPosition = 0;
    int startPosition = 0;
    platform::Ref<platform::TextRenderer> myName;
    GameObjectRef trampolineSplash;
    platform::Ref<platform::TrailRenderer> trailRend;
    platform::Ref<platform::TrailRenderer> trailRendPushed;
    platform::Ref<platform::Camera> mainCam;
    bool foundTrackAgain = false;
    float rotateBy = 0.0f;  // heading change per flight step, degrees
    bool justBumped = false;
    bool justTeleported = false;
    GameObjectRef detectionColliders;  // holder of the three AICollider detectors
    float detectionDistance = 9.0f;
    float jumpDetectionDistance = 135.0f;
    float jumpThresholdDistance = 175.0f;
    float reachedPointThreshold = 27.5f;
    std::vector<platform::TexturePtr> textures;  // body textures, picked by Setup
    platform::Ref<platform::ModelRenderer> smr;
    platform::RoutineHandle speedCoroutine;
    GameObjectRef crown;
    platform::Ref<platform::SpriteRenderer> flag;
    GameObjectRef emojiBubble;
    platform::Ref<platform::SpriteRenderer> emojiIcon;
    GameObjectRef hitParticles;
    platform::Ref<platform::AudioSource> audioSource;
    ClipPtr land;
    ClipPtr speedup;
    ClipPtr stepHit;
    ClipPtr punch;
    ClipPtr splash;

    // Engine hooks.
    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    // Called by GameManager.
    void Setup(int textureIndex);
    void StartRace();
    void UpdateSpeed();
    void AdjustSpeed(int newSpeed);
    float GetCurrentDistance() const { return distanceTravelled; }
    void EnableName();
    // Puts a lagging runner back on the track at a distance along the path.
    void TeleportTo(float distance);
    // One standings pass: place = 1 + runners strictly further along.
    void GetRunnerPosition(const std::vector<platform::GameObject*>& allRunners);

    // Called by the runner that bumped this one (direction: unit vector, world space).
    void GetPushed(platform::Vector3 direction);

    // Emojis: the AI form of the pop-up keeps an emoji that is showing.
    void DisplayLaughEmoji();
    void DisplayTeaseEmoji();
    void ShowEmoji(const platform::SpritePtr& sprite);

    // Scheduled by name: StartRace clears the bump lock 10 s after the start.
    void SwitchOffJustBumped();

    // Tween callbacks: the end of a sideways move and of its follow-up drift.
    void ResetIsMoving();
    void ResetIsMoving2();

    // Timed routines (started by name).
    platform::Routine SwitchJustLaunched();
    platform::Routine SwitchJustBumped();
    platform::Routine SwitchJustTeleported();
    platform::Routine ActivateSuperSpeed(float delay);
    platform::Routine FinishEmojiDisplay(float delay);

    // The completion callback of the finish tween sequence.
    void FinishSequence();

    // Flags set by the look-ahead detectors (AICollider): 0 left, 1 centre, 2 right.
    void SetObstacleFlag(int side, bool value);

private:
    // Frame steps, in the order Update runs them.
    void SpeedRamp();
    void GroundStep(float dt);
    void SidewaysDecision();
    void FlightStep(float dt);
    void FlightToTarget();
    void FlightFindRoad();
    void Lean(float dt);
    void UpdateShadow();
    void GroundPin();
    void FaceLabel();

    // Trigger responses, by the layer of what was touched.
    void Launch(platform::GameObject& trampoline, bool big);
    void ChooseAirTargetSmall();
    void ChooseAirTargetBig();
    void EnterWater();
    void HitObstacle();
    void TakePowerup(platform::GameObject& powerup);
    void CrossFinishLine();
    void PopBalloon(platform::GameObject& balloon);
    void HitWall(platform::GameObject& wall);

    // Collision responses.
    void LandOnTrack();
    void Bump(platform::GameObject& other);
    void KnockedOut();

    // Helpers.
    const track::TrackPath* Path() const;  // own pathway, else the controller's
    void ResetBody();                      // shared first steps of Setup and TeleportTo
    // Shared last steps of Setup and TeleportTo: racing flags cleared, a dynamic body, the pose.
    void BackOnTheRoad(std::string_view pose);
    void StopEffects();
    void PlayOneShot(const ClipPtr& clip, float volume = 1.0f);
    void Restart(const GameObjectRef& object);
    void SetTrailEmitting(const platform::Ref<platform::TrailRenderer>& trail, bool emitting);
    // Colliders on the masked layers within a radius of the runner, into queryHits_.
    int OverlapAround(float radius, int layerMask);
    // Path vertex indices of the track markers (layer 15) within a radius, sorted ascending.
    const std::vector<int>& MarkersWithin(float radius);

    // Reused by the sphere queries: no allocation per query.
    std::vector<platform::Collider*> queryHits_;
    std::vector<int> markerIndices_;
};
