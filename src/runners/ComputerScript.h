#pragma once
// An AI runner. Moves itself along the track path every frame like the player's runner (the
// ramp, ground motion by spherical interpolation, lean, shadow, label) and decides for itself
// what the player does with a finger: sideways moves on the ground (at random, or away from
// obstacles and toward pickups that its three look-ahead detectors report), and its heading in
// the air (toward a target chosen at the launch, or back toward the road). Reacts to trigger
// volumes and collisions, takes its place in the standings and shows emojis.
// What it shares with the player's runner lives in Runner.
// GameManager creates the AI runners once from RunnerPrefab, sets them up before every race,
// starts them at the end of the countdown, paces them and pulls laggards back (TeleportTo).
//
// Split by concern: ComputerScript.cpp (frame step, Setup, pacing), ComputerScriptDriving.cpp
// (sideways decisions, flight steering, super speed, teleport), ComputerScriptTriggers.cpp,
// ComputerScriptCollisions.cpp, ComputerScriptFinish.cpp (places, finish, emojis).
#include <vector>

#include "platform/visual/Texture.h"
#include "runners/ComputerSkills.h"
#include "runners/Runner.h"

namespace platform {
struct Collision;
}  // namespace platform

namespace runners {

class ComputerScript : public Runner {
public:
    ComputerScript();

    // The AI's own fields.
    bool smartAI = false;
    bool smartAirAI = false;
    bool smartSuperAirAI = false;
    bool targetLocked = false;
    platform::Vector3 targetPosition{};
    int targetPoint = 0;  // path vertex of the flight target; -1 for a trampoline
    bool justPushed = false;
    bool leftObstacle = false;
    bool centerObstacle = false;
    bool rightObstacle = false;
    bool isMoving = false;
    int startPosition = 0;
    platform::Ref<platform::TrailRenderer> trailRendPushed;
    bool foundTrackAgain = false;
    float rotateBy = 0.0f;  // heading change per flight step, degrees
    bool justTeleported = false;
    GameObjectRef detectionColliders;  // holder of the three AICollider detectors
    ComputerSkills skills;
    float detectionDistance = 9.0f;
    float jumpDetectionDistance = 135.0f;
    float jumpThresholdDistance = 175.0f;
    float reachedPointThreshold = 27.5f;
    std::vector<platform::TexturePtr> textures;  // body textures, picked by Setup

    std::string_view MissingPart() const override;

    // Engine hooks.
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    // Called by GameManager.
    void Setup(int textureIndex);
    void StartRace();
    void UpdateSpeed();
    void AdjustSpeed(int newSpeed);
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
    platform::Routine SwitchJustBumped();
    platform::Routine SwitchJustTeleported();
    platform::Routine ActivateSuperSpeed(float delay) override;
    platform::Routine FinishEmojiDisplay(float delay);

    // The completion callback of the finish tween sequence.
    void FinishSequence();

    // Flags set by the look-ahead detectors (AICollider): 0 left, 1 centre, 2 right.
    void SetObstacleFlag(int side, bool value);

private:
    // Frame steps, in the order Update runs them.
    void SidewaysDecision();
    bool Flying() const;
    bool Driving() const;
    void FlightStep(float dt);
    void FlightToTarget();
    void FlightFindRoad();
    // Runner's hook: the AI decides its own sideways moves.
    void SteerOnGround(float /*dt*/) override { SidewaysDecision(); }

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
    void LandOnTrack() override;
    void Bump(platform::GameObject& other);
    void KnockedOut();

    // Helpers.
    void ResetBody();  // shared first steps of Setup and TeleportTo
    void StopEffects();

    float driven_ = 0.0f;           // of this frame, driven on the ground by its fixed steps
    int64_t decidedAtStep_ = -1;    // the fixed step of the last sideways decision
};

}  // namespace runners
