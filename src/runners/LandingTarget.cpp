/*
 * Each frame drops a probe through the marker's x and z, rests the marker on the surface it hits,
 * recolours it when that surface changes between water and ground, and turns it level toward the
 * player. Other code supplies x and z; Update only corrects the height. ResetTarget starts the
 * scale and arrow tweens, which run alongside Update until StopTarget kills them and restores the
 * start values for the next flight.
 */
#include "runners/LandingTarget.h"

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "platform/visual/SpriteRenderer.h"
#include "track/RaceCalls.h"
#include "track/RaceState.h"
#include "track/RunnerLayers.h"
#include "track/Track.h"

using platform::Tween;
using platform::Vector3;

namespace runners {

namespace {

constexpr platform::Color WaterColor() { return {255 / 255.0f, 0.0f, 0.0f, 150 / 255.0f}; }
constexpr platform::Color NormalColor() { return {0.0f, 210 / 255.0f, 0.0f, 150 / 255.0f}; }
// On a night track the marker is white: green is lost on its dark road.
constexpr platform::Color NightColor() { return {1.0f, 1.0f, 1.0f, 150 / 255.0f}; }

constexpr float restingScale = 2.5f;
constexpr float bigJumpScale = 3.5f;

}  // namespace

void LandingTarget::Update() {
    platform::Transform& marker = transform();
    Vector3 p = marker.Position();
    // The cast starts at height 50 whatever the marker's own height, so last frame's placement
    // cannot affect it. On a miss, position and colour stay as they were.
    auto hit = platform::Physics::SphereCast({p.x, 50.0f, p.z}, 0.1f, Vector3::down(), 100.0f,
                                             track::MaskOf(track::LayerWater, track::LayerRoad,
                                                             track::LayerBigTrampoline));
    if (hit) {
        marker.SetPosition({p.x, hit->point.y + yOffset, p.z});
        bool overWater = hit->collider && hit->collider->gameObject()->layer == track::LayerWater;
        if (overWater) {
            if (!setRedColor) {
                setRedColor = true;
                if (sr) sr->color = WaterColor();
            }
        } else if (setRedColor) {
            setRedColor = false;
            const track::Track* live = race && race->calls ? race->calls->CurrentTrack() : nullptr;
            if (sr) sr->color = (live && live->theme.night) ? NightColor() : NormalColor();
        }
    }
    if (player) {
        Vector3 own = marker.Position();
        Vector3 runner = player->transform().Position();
        Vector3 toward{runner.x, own.y, runner.z};
        // With the runner straight overhead there is no level direction to face, so the old
        // heading stays.
        if ((toward - own).sqrMagnitude() > 1e-8f) marker.LookAt(toward);
    }
    Vector3 e = marker.EulerAngles();
    marker.SetEulerAngles({90.0f, e.y, 0.0f});
}

void LandingTarget::ResetTarget(float time) {
    platform::Transform& marker = transform();
    // A shorter flight keeps the current scale, which is 2.5 after StopTarget.
    if (time > 5.0f) marker.SetLocalScale({bigJumpScale, bigJumpScale, bigJumpScale});
    setRedColor = false;
    if (arrows)
        Tween::LocalMoveZ(arrows->transform(), -2.0f, 1.0f)
            .SetEase(platform::Ease::Linear)
            .SetLoops(-1, platform::LoopType::Restart);
    // From 2.5 with a time of 2 s, the scale is 1.375 after one second.
    Tween::Scale(marker, 0.25f, time).SetEase(platform::Ease::Linear);
    if (sr) sr->color = NormalColor();
}

void LandingTarget::StopTarget() {
    // Killed first, since a running tween would overwrite the scale set below.
    Tween::Kill(transform());
    if (arrows) {
        Tween::Kill(arrows->transform());
        arrows->transform().SetLocalPosition({0.0f, 0.0f, -6.0f});
    }
    transform().SetLocalScale({restingScale, restingScale, restingScale});
}

}  // namespace runners
