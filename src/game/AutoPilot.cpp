#include "game/AutoPilot.h"

#include <cmath>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "runners/FingerSteering.h"
#include "runners/PlayerScript.h"
#include "track/Lane.h"
#include "track/RunnerLayers.h"
#include "track/TrackPath.h"

using platform::Input;
using platform::Mathf;
using platform::Vector2;
using platform::Vector3;
using Steering = runners::FingerSteering;  // the player's runner takes the bot's drags by it

namespace game {

namespace {

// The finger drags between these fractions of the screen's width.
constexpr float leftEdge = 0.08f;
constexpr float rightEdge = 0.92f;

constexpr float lookAhead = 70.0f;     // what the bot plans for along the road
constexpr float runnerRadius = 0.45f;  // the capsule's
constexpr float laneStep = 0.5f;
constexpr int laneCount = 17;          // -4 .. 4

bool IsHazard(int layer) { return layer == track::LayerObstacle || layer == track::LayerWall; }
bool IsWanted(int layer) { return layer == track::LayerSmallTrampoline || layer == track::LayerPowerup; }

}  // namespace

void AutoPilot::Start() {
    if (!player) player = GetComponent<runners::PlayerScript>();
    Input::SetSource(this);
}

void AutoPilot::OnDestroy() {
    if (Input::source() == this) Input::SetSource(nullptr);
}

void AutoPilot::Pump() {
    if (!isActiveAndEnabled()) return;
    if (tapDown_) {
        // The second half of a tap: the release over the control clicks it.
        Input::PointerUp(tapFinger, tapAt_);
        tapDown_ = false;
        return;
    }
    if (manager) PumpScreens(*manager);
    if (tapDown_) return;

    runners::PlayerScript* runner = player.get();
    if (runner && runner->superSpeed && !sawSuperSpeed_) superSince_ = platform::Time::timeAsDouble();
    sawSuperSpeed_ = runner && runner->superSpeed;
    const track::RaceState* race = runner ? runner->race : nullptr;
    const bool racing = race && race->raceStarted && !race->isPaused && !runner->finishedRace && !runner->inWater;
    if (!racing) {
        Release();
        return;
    }
    Steer(*runner);
}

void AutoPilot::PumpScreens(GameManager& gm) {
    const Screen now = gm.IsEndScreenShown() ? Screen::EndScreen : (gm.IsMenuOpen() ? Screen::Menu : Screen::None);
    const double t = platform::Time::unscaledTime();
    if (now != screen_) {
        screen_ = now;
        screenSince_ = t;
    }
    if (screen_ == Screen::None || t - screenSince_ < screenDelay) return;

    const platform::GameObject* control = nullptr;
    if (screen_ == Screen::Menu) control = gm.startButton.get();
    else if (gm.continueButton && gm.continueButton->activeInHierarchy()) control = gm.continueButton.get();
    else control = gm.restartButton.get();
    Release();
    Tap(control);
    screenSince_ = t;  // if the screen is still up two seconds from now, tap again
}

bool AutoPilot::Tap(const platform::GameObject* control) {
    if (!control || !control->activeInHierarchy()) return false;
    const auto* rect = control->GetComponent<platform::RectTransform>();
    if (!rect) return false;
    tapAt_ = rect->ScreenRect().center();
    Input::PointerDown(tapFinger, tapAt_);
    tapDown_ = true;
    return true;
}

Vector2 AutoPilot::SteerPoint() const {
    // Somewhere in the lower middle of the screen that no control covers, so the drag is
    // the runner's and not the UI's.
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    const float heights[] = {0.3f, 0.45f, 0.2f, 0.6f, 0.12f};
    for (float fraction : heights) {
        const Vector2 p{w * 0.5f, h * fraction};
        if (!platform::UiSystem::Raycast(p)) return p;
    }
    return {w * 0.5f, h * 0.3f};
}

void AutoPilot::Release() {
    if (!fingerDown_) return;
    Input::PointerUp(steerFinger, finger_);
    fingerDown_ = false;
}

void AutoPilot::MoveFingerBy(float dx, float sixtiethDrag) {
    if (std::fabs(dx) < 0.25f) return;
    const float w = static_cast<float>(platform::Screen::width());
    float x = finger_.x + dx;
    if (x < w * leftEdge || x > w * rightEdge) {
        // Out of screen to drag on: lift the finger and put it down in the middle again. A
        // drag longer than a sixtieth of a second takes (a long frame's) first goes as far as
        // the screen allows: the frames after it may be as long, and lifting costs two.
        const float edge = Mathf::Clamp(x, w * leftEdge, w * rightEdge);
        if (std::fabs(dx) <= sixtiethDrag || std::fabs(edge - finger_.x) < 0.25f) {
            Release();
            return;
        }
        x = edge;
    }
    finger_.x = x;
    Input::PointerMove(steerFinger, finger_);
}

void AutoPilot::Steer(runners::PlayerScript& runner) {
    const track::TrackPath* path = runner.pathway.get();
    if (!path || !runner.character) return;
    if (!fingerDown_) {
        finger_ = SteerPoint();
        Input::PointerDown(steerFinger, finger_);
        fingerDown_ = true;
        return;
    }
    // The frame the drag goes into, in sixtieths of a second.
    const float sixtieths = platform::Time::deltaTime() / platform::Time::fixedDeltaTime;
    if (runner.inAir) {
        const float most = Steering::maxAirTurn * sixtieths;
        MoveFingerBy(Mathf::Clamp(ChooseTurn(*path, runner), -most, most) / Steering::airDegreesPerPixel,
                     Steering::maxAirTurn / Steering::airDegreesPerPixel);
        return;
    }
    const float current = runner.character->transform().LocalPosition().y;
    if (--scanCountdown_ <= 0) {
        target_ = ChooseOffset(*path, runner.distanceTravelled, current, runner.currentSpeed, runner.superSpeed);
        scanCountdown_ = 3;
    }
    const float most = Steering::maxGroundMove * sixtieths;
    const float step = Mathf::Clamp(target_ - current, -most, most);
    MoveFingerBy(step / Steering::groundUnitsPerPixel, Steering::maxGroundMove / Steering::groundUnitsPerPixel);
}

float AutoPilot::ChooseOffset(const track::TrackPath& path, float distance, float currentOffset, int speed,
                              bool superSpeed) {
    // Score lanes across the road: stay near where the runner is, keep off the very edge,
    // pay heavily for a hazard in the lane soon, earn for a pickup or trampoline in it.
    float score[laneCount];
    for (int i = 0; i < laneCount; ++i) {
        const float lane = -4.0f + laneStep * static_cast<float>(i);
        score[i] = -0.08f * std::fabs(lane - currentOffset) - (std::fabs(lane) > 3.5f ? 0.3f : 0.0f);
    }

    const Vector3 centre = path.PointAtDistance(distance + lookAhead * 0.5f, platform::EndOfPathMode::Stop);
    const int mask = track::MaskOf(track::LayerSmallTrampoline, track::LayerObstacle, track::LayerPowerup,
                                     track::LayerWall);
    const int count = platform::Physics::OverlapSphereNonAlloc(centre, lookAhead * 0.5f + 10.0f, found_, maxFound, mask);
    const int lo = std::max(0, path.GetPointIndexAtDistance(distance - 5.0f, platform::EndOfPathMode::Stop));
    const int hi = std::min(path.VertexCount(),
                            path.GetPointIndexAtDistance(distance + lookAhead + 10.0f, platform::EndOfPathMode::Stop) + 2);
    // How far ahead a hazard matters: a second and a half of running, and never under 12 m.
    const float hazardRange = std::max(12.0f, 1.5f * static_cast<float>(speed));

    for (int k = 0; k < count; ++k) {
        const platform::Collider* c = found_[k];
        const int layer = c->gameObject()->layer;
        if (IsHazard(layer) && superSpeed) continue;  // super speed goes straight through
        const platform::Bounds b = c->bounds();
        const track::PointAndDistance on = path.GetClosestPointAndDistanceOnPathWithLimits(b.center, lo, hi);
        const float ahead = on.distance - distance;
        if (ahead < 0.5f || ahead > lookAhead) continue;
        const Vector3 right = path.RotationAtDistance(on.distance, platform::EndOfPathMode::Stop) * Vector3::up();
        const float across = Vector3::Dot(b.center - on.point, right);
        const float halfWidth = std::fabs(b.extents.x * right.x) + std::fabs(b.extents.z * right.z);
        if (IsHazard(layer)) {
            if (ahead > hazardRange) continue;
            const float reach = halfWidth + runnerRadius + 0.35f;
            const float weight = 10.0f + 10.0f * (1.0f - ahead / hazardRange);
            for (int i = 0; i < laneCount; ++i) {
                const float lane = -4.0f + laneStep * static_cast<float>(i);
                if (std::fabs(lane - across) < reach) score[i] -= weight;
            }
        } else if (IsWanted(layer)) {
            const float reach = std::max(halfWidth - 0.2f, 0.3f);
            const float weight = 3.0f * (1.0f - ahead / lookAhead) + (layer == track::LayerPowerup ? 0.5f : 0.0f);
            for (int i = 0; i < laneCount; ++i) {
                const float lane = -4.0f + laneStep * static_cast<float>(i);
                const float off = std::fabs(lane - across);
                if (off < reach) score[i] += weight * (1.0f - 0.3f * off / reach);  // its middle is surest
            }
        }
    }

    int best = 0;
    for (int i = 1; i < laneCount; ++i)
        if (score[i] > score[best]) best = i;
    // Keep the present target unless another lane is clearly better, so the runner does not
    // wobble between two equal lanes.
    const int kept = Mathf::Clamp(static_cast<int>(std::lround((target_ + 4.0f) / laneStep)), 0, laneCount - 1);
    if (score[kept] >= score[best] - 0.25f) best = kept;
    return Mathf::Clamp(-4.0f + laneStep * static_cast<float>(best), -track::laneHalfWidth, track::laneHalfWidth);
}

float AutoPilot::PredictedTravel(const runners::PlayerScript& runner, float seconds) const {
    // The runner's own ramp, frame by frame: one unit every second frame toward its top speed,
    // which falls back to its ceiling when super speed ends (3.5 s after the pickup).
    const double now = platform::Time::timeAsDouble();
    const float superLeft = runner.superSpeed ? static_cast<float>(std::max(0.0, superSince_ + 3.5 - now)) : 0.0f;
    int speed = runner.currentSpeed;
    int tick = runner.speedTickCount;
    float travelled = 0.0f;
    const int frames = static_cast<int>(std::ceil(seconds * 60.0f));
    for (int f = 0; f < frames; ++f) {
        const float t = static_cast<float>(f) / 60.0f;
        const int top = runner.superSpeed && t >= superLeft ? runner.maxSpeed : runner.topSpeed;
        if (speed != top) {
            if (tick < runner.speedTick) {
                ++tick;
            } else {
                speed += speed < top ? 1 : -1;
                tick = 0;
            }
        }
        travelled += static_cast<float>(speed) / 60.0f;
    }
    return std::max(travelled, 0.0f);
}

bool AutoPilot::RoadWithin(const track::TrackPath& path, const runners::PlayerScript& runner, Vector3 from, float flightTime) const {
    // From a launch at `from` the next flight covers about its time at the runner's ceiling;
    // it can come down on the road only if the road crosses that circle.
    const float reach = flightTime * static_cast<float>(std::max(runner.maxSpeed, 1));
    const int first = std::max(0, path.GetPointIndexAtDistance(runner.distanceTravelled, platform::EndOfPathMode::Stop));
    const int last = std::min(path.VertexCount() - 1,
                              path.GetPointIndexAtDistance(runner.distanceTravelled + 1000.0f, platform::EndOfPathMode::Stop) + 1);
    float nearest = 1e9f;
    float farthest = 0.0f;
    for (int i = first; i <= last; ++i) {
        const Vector3 v = path.Vertex(i);
        const float d = Vector3{v.x - from.x, 0.0f, v.z - from.z}.magnitude();
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
    }
    return nearest < reach * 0.85f && farthest > reach;
}

float AutoPilot::ChooseTurn(const track::TrackPath& path, const runners::PlayerScript& runner) {
    const platform::Transform& t = runner.transform();
    const Vector3 pos = t.Position();
    Vector3 forward = t.Forward();
    forward.y = 0.0f;
    if (forward.sqrMagnitude() < 1e-6f) return 0.0f;

    // Seconds until the body comes down to a height, from its height and climb (the flight
    // clock without a body).
    const float g = -platform::Physics::gravity().y;
    auto secondsTo = [&](float height) {
        if (!runner.rb || g <= 0.0f)
            return runner.countTime ? std::max(runner.totalJumpTime - runner.timer, 0.1f) : 1.0f;
        const float vy = runner.rb->velocity().y;
        const float drop = std::max(pos.y - height, 0.0f);
        return (vy + std::sqrt(vy * vy + 2.0f * g * drop)) / g;
    };
    auto flat = [&pos](Vector3 p) { return Vector3{p.x - pos.x, 0.0f, p.z - pos.z}; };

    // A big trampoline that the flight reaches as it comes down launches the runner again:
    // aim at it, but only when the distance left matches, since a turn cannot stretch a flight.
    Vector3 aim;
    bool aimed = false;
    const float roadReach = PredictedTravel(runner, secondsTo(0.0f));
    const int count = platform::Physics::OverlapSphereNonAlloc(pos, roadReach + 20.0f, found_, maxFound,
                                                              track::MaskOf(track::LayerBigTrampoline));
    float bestMiss = 1e9f;
    for (int k = 0; k < count; ++k) {
        const platform::Bounds b = found_[k]->bounds();
        const Vector3 to = flat(b.center);
        const float reach = PredictedTravel(runner, secondsTo(b.max().y));
        const float miss = std::fabs(to.magnitude() - reach);
        const float slack = std::min(b.extents.x, b.extents.z) * 0.7f;
        if (miss < slack && miss < bestMiss && Vector3::Dot(to.normalized(), forward.normalized()) > 0.3f &&
            RoadWithin(path, runner, b.center, 5.8f)) {
            bestMiss = miss;
            aim = b.center;
            aimed = true;
        }
    }
    const float reach = roadReach;

    if (!aimed) {
        // Otherwise the farthest road point, from where the runner took off, whose straight-line
        // distance is what the flight still covers: the landing is then on the road, and a
        // curve in between is cut.
        const int first = std::max(0, path.GetPointIndexAtDistance(runner.distanceTravelled, platform::EndOfPathMode::Stop));
        const int last = std::min(path.VertexCount() - 1,
                                  path.GetPointIndexAtDistance(runner.distanceTravelled + 700.0f, platform::EndOfPathMode::Stop) + 1);
        float previous = flat(path.Vertex(first)).magnitude();
        float nearest = previous;
        aim = path.Vertex(first);
        Vector3 nearestPoint = aim;
        for (int i = first + 1; i <= last; ++i) {
            const Vector3 v = path.Vertex(i);
            const float d = flat(v).magnitude();
            if ((previous - reach) * (d - reach) <= 0.0f && previous != d) {
                aim = Vector3::Lerp(path.Vertex(i - 1), v, (reach - previous) / (d - previous));
                aimed = true;
            }
            if (d < nearest) {
                nearest = d;
                nearestPoint = v;
            }
            previous = d;
        }
        // No crossing: all the road left is nearer (aim at its end) or all of it farther (get close).
        if (!aimed) aim = previous < reach ? path.Vertex(last) : nearestPoint;
    }

    const Vector3 toAim = flat(aim);
    if (toAim.sqrMagnitude() < 1e-4f) return 0.0f;
    const float angle = std::atan2(Vector3::Cross(forward, toAim).y, Vector3::Dot(forward, toAim)) * Mathf::Rad2Deg;
    return std::fabs(angle) < 0.3f ? 0.0f : angle;
}

}  // namespace game
