#include "game/FlightHint.h"

#include <algorithm>
#include <cmath>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/input/Screen.h"
#include "platform/services/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/visual/Camera.h"
#include "runners/PlayerScript.h"

namespace game {

namespace {
// The hint's arrow tip sits this far (canvas units) above the marker, and the bubble stays
// this far inside the screen's edges.
constexpr float kAboveMarker = 40.0f;
constexpr float kEdgeMargin = 30.0f;
}  // namespace

int FlightHint::Landings() const {
    GameManager* gm = gameManager.get();
    return gm && gm->saveStore ? gm->saveStore->GetInt(landingsKey, 0) : landingsToLearn;
}

bool FlightHint::IsShown() const { return hint && hint->activeSelf(); }

void FlightHint::LateUpdate() {
    GameManager* gm = gameManager.get();
    runners::PlayerScript* player = gm ? gm->GetPlayerScript() : nullptr;
    if (!player || !hint) return;
    bool inAir = gm->race.raceStarted && player->inAir;
    if (wasInAir_ && !inAir && gm->race.raceStarted && !player->inWater && !player->finishedRace) {
        // Down on the road again: one landing more learnt.
        int landings = Landings();
        if (landings < landingsToLearn) {
            gm->saveStore->SetInt(landingsKey, landings + 1);
            gm->saveStore->Save();
        }
    }
    wasInAir_ = inAir;

    bool markerShown = player->landingTarget && player->landingTarget->activeInHierarchy();
    bool show = inAir && markerShown && !gm->race.isPaused && Landings() < landingsToLearn;
    if (hint->activeSelf() != show) hint->SetActive(show);
    if (show)
        if (auto* rect = hint->GetComponent<platform::RectTransform>()) Place(*rect);
}

// Over the marker as the camera sees it, kept on screen.
void FlightHint::Place(platform::RectTransform& rect) {
    GameManager* gm = gameManager.get();
    runners::PlayerScript* player = gm->GetPlayerScript();
    platform::Camera* camera = player->mainCam ? player->mainCam.get() : platform::Camera::main();
    platform::Canvas* canvas = rect.canvas();
    if (!camera || !canvas) return;
    const platform::Transform& eye = camera->transform();
    platform::Vector3 local = platform::Quaternion::Inverse(eye.Rotation()) * (player->landingTarget->transform().Position() - eye.Position());
    float width = static_cast<float>(platform::Screen::width()), height = static_cast<float>(platform::Screen::height());
    if (height <= 0.0f) return;
    float focal = height * 0.5f / std::tan(camera->fieldOfView * 0.5f * platform::Mathf::Deg2Rad);
    // A marker behind the camera: the hint waits at the bottom, where the marker will come in.
    float depth = std::max(local.z, 0.1f);
    platform::Vector2 screen{width * 0.5f + local.x / depth * focal, height * 0.5f + local.y / depth * focal};
    if (local.z <= 0.0f) screen = {width * 0.5f, 0.0f};
    platform::Vector2 point = canvas->ScreenToCanvas(screen);
    platform::Vector2 size = canvas->size();
    platform::Vector2 half = rect.sizeDelta * 0.5f;
    // The rect's pivot is the arrow's tip at its bottom centre.
    float x = std::clamp(point.x, half.x + kEdgeMargin, size.x - half.x - kEdgeMargin);
    float y = std::clamp(point.y + kAboveMarker, kEdgeMargin, size.y - rect.sizeDelta.y - kEdgeMargin);
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.anchoredPosition = {x, y};
}

}  // namespace game
