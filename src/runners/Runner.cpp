// The runner's shared frame steps (ramp, ground step, lean, shadow, ground pin, label), its
// place count and its small helpers.
#include "runners/Runner.h"

#include <algorithm>
#include <utility>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/visual/Camera.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "platform/visual/TrailRenderer.h"
#include "runners/LeaderCrown.h"
#include "track/RaceCalls.h"
#include "track/RaceState.h"
#include "track/RunnerLayers.h"
#include "track/TrackMarker.h"
#include "track/TrackPath.h"

using platform::Mathf;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

namespace runners {

namespace {

constexpr float followFactor = 10.0f;  // ground motion: the fraction dt x 10 of the way a frame
// Lean starts from upright at each call, so this sets how much of the full tilt shows, not how
// fast it builds up: at 1/60 s a twelfth of it.
constexpr float leanFactor = 5.0f;
// The most colliders one sphere query can return; further ones are left out.
constexpr int queryCapacity = 64;
constexpr size_t rivalCapacity = 32;  // runners a standings list is expected to hold
constexpr float rampTicksPerSecond = 60.0f;
// The upright stance of the model inside the rolled runner frame.
constexpr Vector3 uprightCharacter{0.0f, 0.0f, 90.0f};

}  // namespace

Runner::Runner(const Kind& kind) : kind_(kind) {
    // Resized and not just reserved, because OverlapAround passes size() as the room the query may
    // fill.
    queryHits_.resize(queryCapacity);
    markerIndices_.reserve(queryCapacity);
    rivals_.reserve(rivalCapacity);
}

float Runner::DistanceOf(const platform::GameObject* runner) {
    const Runner* r = runner ? runner->GetComponent<Runner>() : nullptr;
    return r ? r->distanceTravelled : 0.0f;
}

// Parts are tested in the order listed and the first unset one is named. The path, mainCam and the
// clips are not in the list, as a runner may lack them: Path, FaceLabel and PlayOneShot test for
// that. The names are string literals, so the returned view outlives the array.
std::string_view Runner::MissingPart() const {
    const std::pair<std::string_view, bool> parts[] = {
        {"race", race != nullptr}, {"rb", bool(rb)}, {"anim", bool(anim)}, {"character", bool(character)}, {"smr", bool(smr)},
        {"rightTest", bool(rightTest)}, {"leftTest", bool(leftTest)}, {"shadow", bool(shadow)},
        {"magicPoof", bool(magicPoof)}, {"electricParticles", bool(electricParticles)},
        {"trampolineSplash", bool(trampolineSplash)}, {"hitParticles", bool(hitParticles)}, {"crown", bool(crown)},
        {"emojiBubble", bool(emojiBubble)}, {"emojiIcon", bool(emojiIcon)}, {"flag", bool(flag)},
        {"myName", bool(myName)}, {"trailRend", bool(trailRend)}, {"audioSource", bool(audioSource)},
    };
    for (const auto& [name, set] : parts)
        if (!set) return name;
    return {};
}

track::Track* Runner::LiveTrack() const {
    track::RaceCalls* game = Game();
    return game ? game->CurrentTrack() : nullptr;
}

// ---- Frame steps ----

void Runner::SpeedRamp() {
    // The ramp moves in ticks of 1/60 s of real time (a frame of 1/60 s is one tick, a frame of
    // 1/3 s twenty), so it climbs at the same rate at any frame rate and goes on in a pause.
    // With speedTick 1 the speed moves one unit every second tick.
    rampClock_ += (platform::Time::unscaledDeltaTime() - rampedAhead_) * rampTicksPerSecond;
    // The time ramped in advance has now been taken off once; left standing, it would be taken off
    // the next frame as well.
    rampedAhead_ = 0.0f;
    RampTicksDue();
}

void Runner::CatchUpRamp() {
    // A fixed step is a sixtieth of scaled time; the ramp counts real time.
    const float real = platform::Time::fixedDeltaTime / platform::Time::timeScale();
    // With a fixed step of 1/60 s, a time scale of 1 adds one tick and a time scale of 0.5 adds
    // two, because the step then spans 1/30 s of real time.
    rampClock_ += real * rampTicksPerSecond;
    rampedAhead_ += real;
    RampTicksDue();
}

void Runner::RampTicksDue() {
    // The small margin lets a sum such as 0.9995 count as a full tick. The clock then falls
    // slightly below zero, and the next frame makes up the difference.
    const int ticks = static_cast<int>(rampClock_ + 1e-3f);
    rampClock_ -= static_cast<float>(ticks);
    // Ticks left over once topSpeed is reached are dropped, since they are already off the clock.
    // A later change of topSpeed therefore starts at the normal rate and not with a jump.
    for (int i = 0; i < ticks && currentSpeed != topSpeed; ++i) RampTick();
    if (!finishedRace && anim) anim->SetFloat("RunSpeed", static_cast<float>(currentSpeed));
}

// With speedTick 1, the first tick raises the counter to 1 and the second moves the speed and
// clears it. Speeds are whole numbers and move by one, so the ramp meets topSpeed exactly and a
// climb never runs on into the falling branch.
void Runner::RampTick() {
    if (currentSpeed < topSpeed) {
        if (speedTickCount < speedTick) {
            ++speedTickCount;
        } else {
            ++currentSpeed;
            speedTickCount = 0;
        }
    }
    if (currentSpeed > topSpeed) {
        if (speedTickCount < speedTick) {
            ++speedTickCount;
        } else {
            --currentSpeed;
            speedTickCount = 0;
        }
    }
}

void Runner::GroundStep(float dt) {
    Transform& self = transform();
    // At 1/60 s this is a sixth of the way to the path point; from 0.1 s on it is clamped to 1 and
    // the runner lands on the point without overshooting.
    const float follow = Mathf::Clamp01(dt * followFactor);
    // Advanced before the path is sampled, so the runner heads for where it should be at the end
    // of this step. A negative speed after a wall moves it back along the path.
    distanceTravelled += dt * static_cast<float>(currentSpeed);
    if (const track::TrackPath* path = Path()) {
        const Vector3 point = path->PointAtDistance(distanceTravelled, end);
        self.SetPosition(kind_.swingsToPath ? Vector3::Slerp(self.Position(), point, follow)
                                            : Vector3::Lerp(self.Position(), point, follow));
        self.SetRotation(Quaternion::Slerp(self.Rotation(), path->RotationAtDistance(distanceTravelled, end), follow));
        FollowPath(follow);
    }
    SteerOnGround(dt);
    const Vector3 e = self.EulerAngles();
    // Only the heading is kept from the path. The roll of -90 is undone by the model's own 90 in
    // uprightCharacter, which is why the model's local Y points across the road.
    self.SetEulerAngles({0.0f, e.y, -90.0f});
    Lean(dt);
}

bool Runner::CatchUpStep() {
    const int64_t frame = platform::Time::frameCount();
    // The first step of a frame only records the frame number. With three fixed steps in one
    // frame, the second and third return true and caughtUp_ ends at two steps.
    if (frame != steppedFrame_) {
        steppedFrame_ = frame;
        return false;
    }
    caughtUp_ += platform::Time::fixedDeltaTime;
    return true;
}

void Runner::Lean(float dt) {
    Transform& model = character->transform();
    // The sideways offset is sampled every fifth fixed step (every fifth frame at sixty a
    // second, at most once a frame); the tilt is recomputed from upright every time, so it
    // never accumulates.
    const int64_t step = PhysicsSteps();
    // Several calls within one fixed step still redraw the tilt, but they count as one step toward
    // the next sample.
    const bool stepped = step != leanedAtStep_;
    leanedAtStep_ = step;
    if (stepped && rotationClick > 4) {
        const float x = model.LocalPosition().y;
        // Previous minus current, so a move of +0.05 gives -0.05 and a full tilt of -5 degrees. At
        // 1/60 s a twelfth of that is applied, about -0.42 degrees.
        changeX = previousXPos - x;
        previousXPos = x;
        rotationClick = 0;
    }
    model.SetLocalEulerAngles(Vector3::Lerp(uprightCharacter, {changeX * 100.0f, 0.0f, 90.0f}, dt * leanFactor));
    // Also counts the step that has just taken a sample, which is what makes the interval five
    // steps: the counter goes from 1 to 5 before the next one.
    if (stepped) ++rotationClick;
}

void Runner::UpdateShadow() {
    Transform& blob = shadow->transform();
    if (inWater) {
        shadow->SetActive(false);
        return;
    }
    // On the ground the shadow has a fixed size and sits relative to the runner. It is not
    // switched on again here; after a fall into the water BackOnTheRoad does that.
    if (!inAir) {
        blob.SetLocalScale({0.15f, 0.2f, 0.15f});
        blob.SetLocalPosition({0.0f, shadowOffset, 0.0f});
        return;
    }
    if (!shadow->activeSelf()) shadow->SetActive(true);
    const Transform& model = character->transform();
    // The cast is as wide as the shadow was after the previous update, held between the kind's
    // minimum and 1.
    const float radius = Mathf::Clamp(blob.LocalScale().x, kind_.shadowMinRadius, 1.0f);
    auto hit = platform::Physics::SphereCast(model.Position() + Vector3::up(), radius, -model.Up(), 100.0f,
                                             kind_.shadowMask);
    if (!hit) return;  // no surface below: the shadow keeps its last placement
    const float d = hit->distance;
    // Grows with the distance below the model. With a factor of 0.05 and a distance of 10, the
    // scale is 0.5 by 0.6 by 0.5. The lower limits equal the size on the ground, so a low flight
    // does not shrink it.
    blob.SetLocalScale({Mathf::Clamp(d * shadowScaleFactor, 0.15f, 100.0f),
                        Mathf::Clamp(d * 1.2f * shadowScaleFactor, 0.2f, 100.0f),
                        Mathf::Clamp(d * shadowScaleFactor, 0.15f, 100.0f)});
    blob.SetPosition(hit->point + Vector3{0.0f, shadowOffset, 0.0f});
}

void Runner::GroundPin() {
    // Gravity is on only in flight, from LeaveTrampoline to the landing, so its being off marks a
    // runner the path moves.
    if (!rb || rb->useGravity() || inWater) return;
    Transform& self = transform();
    Vector3 p = self.Position();
    if (p.y != 0.0f) {
        p.y = 0.0f;
        self.SetPosition(p);
    }
    StopBody();
}

void Runner::FaceLabel(Vector3 up) {
    if (!myName || !mainCam) return;
    const bool bubbleUp = emojiBubble->activeSelf();
    // A hidden name with a visible emoji bubble still gets turned, since the bubble has to be
    // readable too.
    if (!myName->enabled() && !bubbleUp) return;
    Transform& label = myName->transform();
    const Vector3 away = label.Position() - mainCam->transform().Position();
    // The label's front faces the camera: its forward points away from it, as a sign's does.
    if (away.sqrMagnitude() > 1e-8f) label.SetRotation(Quaternion::LookRotation(away, up));
}

// ---- Standings ----

void Runner::CountPlace(const std::vector<platform::GameObject*>& allRunners) {
    position = 1;
    // Entries may end up beside a different object when the list changes; RivalAt notices that by
    // comparing the object.
    if (rivals_.size() != allRunners.size()) rivals_.resize(allRunners.size());
    for (size_t i = 0; i < allRunners.size(); ++i) {
        const Runner* rival = RivalAt(i, allRunners[i]);
        // Only a strictly greater distance counts, so the runner never counts itself, and
        // distances of 50, 50 and 40 give places 1, 1 and 3. An object without a runner counts as
        // distance 0.
        if ((rival ? rival->distanceTravelled : 0.0f) > distanceTravelled) ++position;
    }
    // Runners level for the lead all have place 1; list order decides which of them is not marked
    // as sharing it.
    sharesLeadWithEarlier = position == 1 && !FirstAmongLevelRunners(gameObject(), distanceTravelled, allRunners);
}

const Runner* Runner::RivalAt(size_t i, const platform::GameObject* object) {
    Rival& rival = rivals_[i];
    if (rival.object == object) {
        // The object matches but its runner may be gone, in which case the lookup below is
        // repeated.
        if (const Runner* r = rival.runner.get()) return r;
    }
    rival.object = object;
    rival.runner = object ? object->GetComponent<Runner>() : nullptr;
    return rival.runner.get();
}

// ---- Set-up ----

void Runner::ResetMotion() {
    Transform& model = character->transform();
    const Vector3 lp = model.LocalPosition();
    // Zero sideways offset puts the model in the middle of the road and agrees with previousXPos
    // below, so the first lean sample shows no false jump.
    model.SetLocalPosition({lp.x, 0.0f, lp.z});
    // Both parts are fetched before the lines that use them, as StopBody does not test rb. The
    // current speed and the distance are left to the caller.
    rb = GetComponent<platform::Rigidbody>();
    anim = GetComponentInChildren<platform::Animator>(true);
    rb->SetUseGravity(false);
    StopBody();
    speedTick = 1;
    speedTickCount = 0;
    rampClock_ = 0.0f;
    previousXPos = 0.0f;
    rotationClick = 0;
    changeX = 0.0f;
    SetActive(magicPoof, false);
    superSpeed = false;
    SetActive(electricParticles, false);
    SetTrailEmitting(trailRend, false);
}

void Runner::BackOnTheRoad(std::string_view pose) {
    finishedRace = false;
    inWater = false;
    rb->SetIsKinematic(false);
    rb->SetCollisionDetectionMode(platform::CollisionDetectionMode::Continuous);
    inAir = false;
    justLaunched = false;
    anim->SetBool("IsRunning", pose == "Run");
    anim->SetBool("IsFalling", false);
    anim->SetBool("IsRolling", false);
    anim->SetBool("IsSwimming", false);
    anim->SetBool("IsDancing", false);
    // The pose is started directly, after the flags have been cleared, so that no leftover falling
    // or swimming flag pulls the animator out of it.
    anim->Play(pose, 0);
    SetActive(shadow, true);
}

void Runner::EnableName() {
    // Both the component and its object are switched on, since either one being off hides the
    // name.
    myName->SetEnabled(true);
    myName->gameObject()->SetActive(true);
}

// ---- Helpers ----

const track::TrackPath* Runner::Path() const {
    if (pathway) return pathway.get();
    if (race && race->pathway) return race->pathway.get();
    return nullptr;
}

void Runner::StopBody() {
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
}

void Runner::SetAnimPose(bool falling, bool rolling) {
    anim->SetBool("IsFalling", falling);
    anim->SetBool("IsRolling", rolling);
}

void Runner::PlayOneShot(const ClipPtr& clip, float volume) {
    if (race && race->soundOff) return;
    if (audioSource && clip) audioSource->PlayOneShot(clip, volume);
}

void Runner::Restart(const GameObjectRef& object) {
    if (!object) return;
    // Switched off first so that an object which is already active goes through activation again
    // and its effect plays from the start.
    object->SetActive(false);
    object->SetActive(true);
}

void Runner::SetTrailEmitting(const platform::Ref<platform::TrailRenderer>& trail, bool emitting) {
    if (trail) trail->emitting = emitting;
}

int Runner::OverlapAround(float radius, int layerMask) {
    // Only the first entries up to the returned count belong to this query; those after it are
    // left over from earlier ones. The next query overwrites the buffer.
    return platform::Physics::OverlapSphereNonAlloc(transform().Position(), radius, queryHits_.data(),
                                                    static_cast<int>(queryHits_.size()), layerMask);
}

int64_t Runner::PhysicsSteps() {
    // Without a scene the count stays at 0, so Lean takes its first call as a step and no later
    // one.
    return platform::Scene::HasCurrent() ? platform::PhysicsWorld::Of(platform::Scene::Current()).stepCount() : 0;
}

const std::vector<int>& Runner::MarkersWithin(float radius) {
    // The returned list is this member, so it holds only until the next call. It is empty when no
    // marker is near.
    markerIndices_.clear();
    const int n = OverlapAround(radius, track::MaskOf(track::LayerTrackMarker));
    for (int i = 0; i < n; ++i) {
        if (auto* marker = queryHits_[static_cast<size_t>(i)]->gameObject()->GetComponent<track::TrackMarker>())
            markerIndices_.push_back(marker->myPointIndex);
    }
    // Sorting puts the lowest index first and the highest last, the two ends that LandingWindow
    // takes.
    std::sort(markerIndices_.begin(), markerIndices_.end());
    return markerIndices_;
}

}  // namespace runners
