#pragma once
// What every runner is, the player's and the AI's alike: the race state the standings and the
// pacing read, the body and the model it moves, and the motion both kinds share — the speed
// ramp, the ground step along the path, the lean, the ground pin, the shadow, the launch, the
// landing back on the path, the fall into the water, the obstacle stumble, super speed and the
// finish standing. PlayerScript and ComputerScript derive from it and add what is their own:
// touch steering and the camera for the player, the sideways decisions and flight targets for
// the AI. Found on a runner's object by GetComponent<Runner>().
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/path/EndOfPathMode.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineComponent.h"
#include "platform/visual/Sprite.h"
#include "runners/TriggerSweep.h"
#include "track/RaceState.h"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
class BoxCollider;
class Camera;
class CapsuleCollider;
class Collider;
class ModelRenderer;
class Rigidbody;
class SpriteRenderer;
class TextRenderer;
class TrailRenderer;
}  // namespace platform

namespace track {
class RaceCalls;
class Track;
class TrackPath;
}  // namespace track

namespace runners {

class Runner : public platform::RoutineComponent {
public:
    using GameObjectRef = platform::Ref<platform::GameObject>;
    using ClipPtr = std::shared_ptr<platform::AudioClip>;

    // ---- The race it runs in, handed over by the scene builder ----
    track::RaceState* race = nullptr;

    // ---- Path and speeds ----
    platform::Ref<track::TrackPath> pathway;  // the live track's path
    platform::EndOfPathMode end = platform::EndOfPathMode::Stop;
    int speedFactor = 0;  // m/s; pacing: top speed = speedFactor + place (set by the scene from its settings)
    int maxSpeed = 15;
    int topSpeed = 0;      // what the ramp climbs or falls toward
    int speedTick = 1;     // frames the ramp waits between steps
    int speedTickCount = 0;
    int currentSpeed = 0;  // metres a second along the path
    float distanceTravelled = 0.0f;
    float jumpForce = 0.0f;

    // ---- Race state ----
    bool inAir = false;
    bool inWater = false;  // in the water or otherwise out of the race
    bool superSpeed = false;
    bool justLaunched = false;
    bool justBumped = false;
    bool finishedRace = false;
    int position = 1;  // place in the standings
    int finishPosition = 0;
    // Level with an earlier runner of the list for the lead: place 1, but no crown.
    bool sharesLeadWithEarlier = false;

    // ---- Body, model and lean ----
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<platform::Animator> anim;
    GameObjectRef character;  // the model; its local Y is the sideways offset
    platform::Ref<platform::ModelRenderer> smr;
    GameObjectRef rightTest;  // probes either side of the model
    GameObjectRef leftTest;
    float previousXPos = 0.0f;
    int rotationClick = 0;
    float changeX = 0.0f;

    // ---- Effects, label and sounds ----
    GameObjectRef shadow;
    float shadowScaleFactor = 0.0f;  // per metre of height; a tuning value, set by the scene
    float shadowOffset = 0.0f;       // m; a tuning value, set by the scene
    GameObjectRef magicPoof;
    GameObjectRef electricParticles;
    GameObjectRef trampolineSplash;
    GameObjectRef hitParticles;
    GameObjectRef crown;
    GameObjectRef emojiBubble;
    platform::Ref<platform::SpriteRenderer> emojiIcon;
    platform::Ref<platform::SpriteRenderer> flag;
    platform::Ref<platform::TextRenderer> myName;
    platform::Ref<platform::TrailRenderer> trailRend;
    platform::Ref<platform::Camera> mainCam;
    platform::RoutineHandle speedCoroutine;
    platform::Ref<platform::AudioSource> audioSource;
    ClipPtr land;
    ClipPtr speedup;
    ClipPtr stepHit;
    ClipPtr punch;
    ClipPtr splash;

    // What differs between the two kinds where the shared steps meet.
    struct Kind {
        bool swingsToPath;           // ground motion by spherical (AI) or straight (player) interpolation
        float shadowMinRadius;       // the sphere cast under a flying runner
        int shadowMask;
        float ripplesHeight;         // the water ripples left where the runner fell in
    };
    // What a trampoline does to a runner: its splash, and the launch impulse as a factor of jumpForce.
    struct TrampolineLaunch {
        platform::Vector3 splashScale;
        platform::Vector3 splashPosition;
        float forceFactor;
    };

    // Called by GameManager.
    float GetCurrentDistance() const { return distanceTravelled; }
    void EnableName();

    // The vertex window a landing searches, from the lowest and highest marker index found:
    // a narrow one (10 vertices or fewer) is widened by 5 on each side, within 1 .. vertexCount.
    struct VertexWindow {
        int lo = 0;
        int hi = 0;
        bool operator==(const VertexWindow&) const = default;
    };
    static VertexWindow LandingWindow(int lo, int hi, int vertexCount);

    // The first part the scene left unset, by its field's name; empty when the runner is fully
    // wired. The scene builder checks every runner once and fails loudly, so the frame steps
    // trust these references.
    virtual std::string_view MissingPart() const;

    // The distance along the track of a runner's object; 0 for an object without a runner.
    static float DistanceOf(const platform::GameObject* runner);

protected:
    explicit Runner(const Kind& kind);

    // Whoever runs the race, for the few calls a runner makes into the game; nullptr when
    // nobody listens.
    track::RaceCalls* Game() const { return race ? race->calls : nullptr; }
    track::Track* LiveTrack() const;  // the live track, or nullptr

    // ---- Frame steps ----
    // One unit toward topSpeed every (speedTick + 1) sixtieths of a second: SpeedRamp in
    // Update for what of the frame's real time CatchUpRamp has not already ramped, a fixed
    // step's worth at a time, in the later steps of a long frame.
    void SpeedRamp();
    void CatchUpRamp();
    // Along the path at the current speed, the runner's own sideways move, upright, lean.
    void GroundStep(float dt);
    void Lean(float dt);
    void UpdateShadow();
    // On the ground the body stays at road height and still: the path moves it.
    void GroundPin();
    // The name label turned to face the camera, `up` its up.
    void FaceLabel(platform::Vector3 up);

    // Where the runner's body (its capsule's centre) is at the start of a frame, and the thin
    // triggers its motion in the frame carried it through without a touch, handed to
    // OnTriggerEnter in the order it met them, as touches would be. A crossing that turns the
    // runner's course (a launch, a wall, the water, the finish) ends the frame's motion there:
    // what lay beyond was never reached.
    platform::Vector3 SweepOrigin();
    void SweepThinTriggers(platform::Vector3 from);

    // The kind's own part of the ground step, after the path moved the runner `dt` seconds on.
    virtual void FollowPath(float follow) { (void)follow; }
    virtual void SteerOnGround(float dt) = 0;

    // The fixed steps of a long frame. The first step of a frame meets the runner where the
    // last Update left it; each later one meets it where its flight has come to by then, as
    // frames of one step each would: FixedUpdate flies the time of the step before, and the
    // frame's Update the rest. True on such a later step, whose time it counts in caughtUp_.
    bool CatchUpStep();
    // What Update has left of the frame once the fixed steps caught up: all of it but
    // caughtUp_ in the air (flown_ of it in flight), all but flown_ on the ground (and, for an
    // AI runner, but what its steps drove). Update clears both when it is done.
    float caughtUp_ = 0.0f;
    float flown_ = 0.0f;

    // ---- Responses both kinds share ----
    void ShowTrampolineSplash(const TrampolineLaunch& launch);
    // Into the air off a trampoline: the impulse, the launch lock, the falling pose.
    void LaunchBody(const TrampolineLaunch& launch);
    // The model back to the middle of the road in `centreTime` seconds (upright at once off a
    // small trampoline), the trampoline's bounce, gravity on.
    void LeaveTrampoline(platform::GameObject& trampoline, bool big, float centreTime);
    // A landing: back onto the path at the closest point, the model keeping its place across
    // the road (`sideBias` is taken off that offset), the rolling pose, gravity off.
    // The markers within `markerRadius` bound the search, so a loop of the road passing nearby
    // is not taken for the place of the landing. False without a path (nothing moved).
    bool LandOnPath(float markerRadius, float sideBias);
    virtual void LandOnTrack() = 0;
    platform::Routine SwitchJustLaunched();
    // Into the water: behind every runner still racing, in the order they fell; sinks.
    void SinkInWater();
    void SplashInWater();
    // Out of the race where it stopped (a surface that knocks runners out).
    void KnockOutBody();
    // Stumbles unless at super speed; false when the obstacle did nothing.
    bool Stumble();
    // A powerup: super speed begins (a second one restarts its period), the effects show.
    void BeginSuperSpeed(platform::GameObject& powerup);
    virtual platform::Routine ActivateSuperSpeed(float delay) = 0;
    // Super speed ends: back to the pacing top speed, effects off.
    void EndSuperSpeed();
    static constexpr int superSpeedTop = 60;
    // The finish line: the next finishing place, the podium board, the end of the path, the
    // runner's standing spot (its present place without one). Returns the spot.
    platform::Vector3 TakeFinishPlace();
    // The finishing pose: out of the air, running slowly, the model upright.
    void FinishPose();
    // Place = 1 + runners strictly further along; levels share the better place.
    void CountPlace(const std::vector<platform::GameObject*>& allRunners);

    // Shared by a race's set-up and the AI's teleport: nothing moving, the ramp from rest, no
    // lean, no super speed.
    void ResetMotion();
    // Racing flags cleared, a dynamic body, the pose `pose` (running for "Run"), the shadow.
    void BackOnTheRoad(std::string_view pose);

    // ---- Helpers ----
    const track::TrackPath* Path() const;  // own pathway, else the race's
    void StopBody();                        // no velocity, no spin
    void SetAnimPose(bool falling, bool rolling);
    void PlayOneShot(const ClipPtr& clip, float volume = 1.0f);
    static void Restart(const GameObjectRef& object);
    static void SetTrailEmitting(const platform::Ref<platform::TrailRenderer>& trail, bool emitting);
    // Path vertex indices of the track markers within a radius, sorted ascending.
    const std::vector<int>& MarkersWithin(float radius);
    // Colliders on the masked layers within a radius of the runner, into queryHits_.
    int OverlapAround(float radius, int layerMask);
    // Fixed steps the physics world has taken: what counts in steps where a frame used to
    // count (one step a frame at sixty frames a second).
    static int64_t PhysicsSteps();

    std::vector<platform::Collider*> queryHits_;  // reused by the sphere queries
    std::vector<int> markerIndices_;

private:
    void RampTick();
    void RampTicksDue();
    // The runners of a standings list, looked up once rather than at every count: a pass
    // counts each runner against all the others. An entry whose runner is gone, or whose
    // object has none, is looked up again at the next count.
    struct Rival {
        const platform::GameObject* object = nullptr;
        platform::Ref<Runner> runner;
    };
    const Runner* RivalAt(size_t i, const platform::GameObject* object);
    std::vector<Rival> rivals_;

    Kind kind_;
    int64_t steppedFrame_ = -1;  // the frame of the last fixed step seen
    float rampClock_ = 0.0f;  // ramp ticks due, carried between frames
    float rampedAhead_ = 0.0f;  // real time of this frame CatchUpRamp ramped
    int64_t leanedAtStep_ = -1;  // the fixed step of the last lean
    TriggerSweep sweep_;
    platform::Ref<platform::CapsuleCollider> body_;
};

}  // namespace runners
