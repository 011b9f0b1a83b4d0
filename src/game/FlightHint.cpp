#include "game/FlightHint.h"

#include <algorithm>
#include <cmath>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/services/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/visual/Camera.h"
#include "platform/visual/TextRenderer.h"
#include "runners/PlayerScript.h"
#include "track/TrackPath.h"

using platform::Rect;
using platform::Vector2;
using platform::Vector3;

namespace game {

namespace {
// The hint's arrow tip sits this far (canvas units) from the marker, and the hint stays this
// far inside the screen's edges.
constexpr float kFromMarker = 40.0f;
constexpr float kEdgeMargin = 30.0f;
constexpr float kClearGap = 10.0f;  // left around what the hint keeps clear of
// The player's label as the hint keeps clear of it, around the name's anchor (canvas units of
// a 1920-high canvas: the name at its largest, the flag over it and the player's pointer).
constexpr float kLabelHalfWidth = 160.0f;
constexpr float kLabelBelow = 40.0f;
constexpr float kLabelAbove = 150.0f;
constexpr float kNameHalfWidth = 110.0f;
constexpr float kNameHalfHeight = 30.0f;
// Where the runner comes down this far (metres) beside the road's middle, the hand shows the
// way there; within the nearer distance it rests again. The gap between them keeps the hand
// from flickering on the edge.
constexpr float kShowBeyond = 2.0f;
constexpr float kRestWithin = 1.0f;
constexpr float kRoadAhead = 450.0f;  // the longest flight's reach, for the road's search
// The hand's slide along its row (canvas units) and its rhythm (real seconds, so that slow time
// does not slow the lesson).
constexpr float kSlide = 110.0f;
constexpr float kHeadX = 150.0f;
constexpr float kHeadStep = 13.0f;
constexpr float kSlideSeconds = 0.8f;
constexpr float kHoldSeconds = 0.35f;
// The arrow under the bubble, from its widest step to the tip.
constexpr float kArrowBase = 56.0f;
constexpr float kArrowStep = 15.0f;
constexpr float kArrowHalfWidth = 36.0f;

float Overlap(const Rect& a, const Rect& b) {
    float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
    float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

}  // namespace

int FlightHint::Landings() const {
    GameManager* gm = gameManager.get();
    return gm && gm->saveStore ? gm->saveStore->GetInt(landingsKey, 0) : landingsToLearn;
}

bool FlightHint::Teaching() const { return Landings() < landingsToLearn; }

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
    bool show = inAir && markerShown && !gm->race.isPaused && Teaching();
    if (!show) direction_ = 0;
    if (hint->activeSelf() != show) hint->SetActive(show);
    if (!show) return;
    direction_ = WayToTheRoad(*player);
    if (auto* rect = hint->GetComponent<platform::RectTransform>()) Place(*rect, *player);
    SlideHand();
}

int FlightHint::WayToTheRoad(const runners::PlayerScript& player) const {
    const track::TrackPath* path = player.pathway.get();
    if (!path) return 0;
    // Where the runner comes down as it flies now (the marker glides after it), and the road
    // ahead of the take-off.
    const Vector3 landing = player.LandingPoint();
    const int lo = std::max(0, path->GetPointIndexAtDistance(player.distanceTravelled, platform::EndOfPathMode::Stop));
    const int hi = std::min(path->VertexCount() - 1,
                            path->GetPointIndexAtDistance(player.distanceTravelled + kRoadAhead, platform::EndOfPathMode::Stop) + 1);
    if (hi <= lo) return 0;
    const track::PointAndDistance nearest = path->GetClosestPointAndDistanceOnPathWithLimits(landing, lo, hi);
    const Vector3 from = player.transform().Position();
    auto flat = [&from](Vector3 p) { return Vector3{p.x - from.x, 0.0f, p.z - from.z}; };
    Vector3 off = nearest.point - landing;
    off.y = 0.0f;
    const float miss = off.magnitude();
    if (miss < (direction_ == 0 ? kShowBeyond : kRestWithin)) return 0;

    // A turn cannot make the flight longer or shorter: the landing moves on a circle around the
    // runner. The way is toward the nearest place where the road crosses that circle, or, where
    // it never does, toward the road's middle nearest to the landing.
    Vector3 forward = flat(landing);
    const float reach = forward.magnitude();
    if (reach < 1e-3f) return 0;
    forward = forward * (1.0f / reach);
    auto turnTo = [&forward](Vector3 to) {
        return std::atan2(Vector3::Cross(forward, to).y, Vector3::Dot(forward, to));
    };
    float best = turnTo(flat(nearest.point));
    bool crossed = false;
    float previous = flat(path->Vertex(lo)).magnitude();
    for (int i = lo + 1; i <= hi; ++i) {
        const Vector3 v = path->Vertex(i);
        const float d = flat(v).magnitude();
        if ((previous - reach) * (d - reach) <= 0.0f && previous != d) {
            const Vector3 crossing = Vector3::Lerp(path->Vertex(i - 1), v, (reach - previous) / (d - previous));
            const float turn = turnTo(flat(crossing));
            if (!crossed || std::fabs(turn) < std::fabs(best)) best = turn;
            crossed = true;
        }
        previous = d;
    }
    // A drag to the right turns the flight right (clockwise seen from above).
    return best >= 0.0f ? 1 : -1;
}

bool FlightHint::ToCanvas(Vector3 world, const platform::RectTransform& rect, Vector2& out) const {
    GameManager* gm = gameManager.get();
    runners::PlayerScript* player = gm->GetPlayerScript();
    platform::Camera* camera = player->mainCam ? player->mainCam.get() : platform::Camera::main();
    platform::Canvas* canvas = rect.canvas();
    float width = static_cast<float>(platform::Screen::width()), height = static_cast<float>(platform::Screen::height());
    if (!camera || !canvas || height <= 0.0f) return false;
    const platform::Transform& eye = camera->transform();
    Vector3 local = platform::Quaternion::Inverse(eye.Rotation()) * (world - eye.Position());
    if (local.z <= 0.1f) return false;
    float focal = height * 0.5f / std::tan(camera->fieldOfView * 0.5f * platform::Mathf::Deg2Rad);
    out = canvas->ScreenToCanvas({width * 0.5f + local.x / local.z * focal, height * 0.5f + local.y / local.z * focal});
    return true;
}

// By the marker as the camera sees it, kept on screen and clear of what the player reads: over
// the marker, or beside where the place number would be covered, or under the marker when the
// player's label (or the top of the screen) leaves no room over it. The arrow stays on the
// marker wherever the bubble goes.
void FlightHint::Place(platform::RectTransform& rect, const runners::PlayerScript& player) {
    GameManager* gm = gameManager.get();
    platform::Canvas* canvas = rect.canvas();
    if (!canvas) return;
    Vector2 point;
    // A marker behind the camera: the hint waits at the bottom, where the marker will come in.
    if (!ToCanvas(player.landingTarget->transform().Position(), rect, point)) point = {canvas->size().x * 0.5f, 0.0f};

    // What the hint must leave readable, in canvas units, and how much covering each costs.
    std::array<Rect, 5> keepClear{};
    // The race display stays whole before the room around the label does; the name counts most.
    std::array<float, 5> cost{4.0f, 4.0f, 4.0f, 4.0f, 4.0f};
    size_t kept = 0;
    auto keep = [&](const platform::GameObject* o, Vector2 shown) {
        if (!o || !o->activeInHierarchy()) return;
        const auto* r = o->GetComponent<platform::RectTransform>();
        if (!r) return;
        const Rect s = r->ScreenRect();
        const Vector2 a = canvas->ScreenToCanvas(s.min()), b = canvas->ScreenToCanvas(s.max());
        const Vector2 c = (a + b) * 0.5f;
        const Vector2 half{std::min(b.x - a.x, shown.x) * 0.5f + kClearGap, std::min(b.y - a.y, shown.y) * 0.5f + kClearGap};
        keepClear[kept++] = Rect(c.x - half.x, c.y - half.y, 2.0f * half.x, 2.0f * half.y);
    };
    constexpr Vector2 whole{1e9f, 1e9f};
    if (const platform::Label* place = gm->playerPosition.get(); place && place->enabled()) {
        // The number itself, not its wide box: digits are about 0.6 of the font size across.
        const float digits = static_cast<float>(std::max<size_t>(place->text().size(), 1));
        keep(place->gameObject(), {digits * 0.62f * place->fontSize + 20.0f, 0.85f * place->fontSize});
    }
    keep(gm->progressBar.get(), whole);
    keep(gm->pauseButton.get(), whole);
    Vector2 label;
    if (player.myName && player.myName->enabled() && ToCanvas(player.myName->transform().Position(), rect, label)) {
        // The name with the flag and the pointer over it; where the marker lies right by the
        // label the hint covers the flag sooner than the name.
        cost[kept] = 1.0f;
        keepClear[kept++] = Rect(label.x - kLabelHalfWidth, label.y - kLabelBelow, 2.0f * kLabelHalfWidth,
                                 kLabelBelow + kLabelAbove);
        cost[kept] = 20.0f;
        keepClear[kept++] = Rect(label.x - kNameHalfWidth, label.y - kNameHalfHeight, 2.0f * kNameHalfWidth,
                                 2.0f * kNameHalfHeight);
    }

    const Vector2 size = canvas->size();
    const Vector2 extent = rect.sizeDelta;
    const float half = extent.x * 0.5f;
    const float lowest = half + kEdgeMargin, highest = size.x - half - kEdgeMargin;
    // The arrow reaches the marker from anywhere along the bubble but its rounded ends.
    const float arrowReach = half - kArrowHalfWidth - kEdgeMargin;
    auto tipY = [&](bool below) {
        return below ? std::clamp(point.y - kFromMarker, extent.y + kEdgeMargin, size.y - kEdgeMargin)
                     : std::clamp(point.y + kFromMarker, kEdgeMargin, size.y - extent.y - kEdgeMargin);
    };
    auto covered = [&](bool below, float x) {
        const float y = tipY(below);
        const Rect area(x - half, below ? y - extent.y : y, extent.x, extent.y);
        float sum = 0.0f;
        for (size_t i = 0; i < kept; ++i) sum += cost[i] * Overlap(area, keepClear[i]);
        // Pushed past the marker by the screen's edge, the arrow would point away from it.
        if (below ? y > point.y : y < point.y) sum += 1e12f;
        return sum;
    };
    // Over or under the marker, centred on it or moved along to clear one of the kept places;
    // the least covered wins, staying on its side while that is clear so it does not flicker.
    const float centred = std::clamp(point.x, lowest, highest);
    bool bestBelow = below_;
    float bestX = centred, bestCover = 1e30f, bestMove = 1e30f;
    auto consider = [&](bool below, float x) {
        x = std::clamp(x, std::max(lowest, point.x - arrowReach), std::min(highest, point.x + arrowReach));
        const float cover = covered(below, x) + (below == below_ ? 0.0f : 1.0f);
        const float move = std::fabs(x - centred);
        if (cover < bestCover || (cover == bestCover && move < bestMove)) {
            bestBelow = below;
            bestX = x;
            bestCover = cover;
            bestMove = move;
        }
    };
    for (bool below : {below_, !below_}) {
        consider(below, centred);
        for (size_t i = 0; i < kept; ++i) {
            consider(below, keepClear[i].xMax() + kEdgeMargin + half);
            consider(below, keepClear[i].xMin() - kEdgeMargin - half);
        }
    }
    below_ = bestBelow;
    const float arrowX = std::clamp(point.x - bestX, -arrowReach, arrowReach);
    Arrange(below_, arrowX);
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.pivot = {0.5f, below_ ? 1.0f : 0.0f};
    rect.anchoredPosition = {bestX, tipY(below_)};
}

// The bubble on the far side from the marker and the arrow between, pointing at it from
// `arrowX` along the bubble.
void FlightHint::Arrange(bool below, float arrowX) {
    const float side = below ? 0.0f : 1.0f;  // the bubble's edge of the hint
    if (bubble) {
        bubble->SetAnchors({0.5f, side}, {0.5f, side});
        bubble->pivot = {0.5f, side};
        bubble->anchoredPosition = {0.0f, 0.0f};
    }
    const float tip = below ? 1.0f : 0.0f;  // the arrow's tip edge
    for (int step = 0; step < arrowSteps; ++step) {
        platform::RectTransform* bar = arrow[static_cast<size_t>(step)].get();
        if (!bar) continue;
        bar->SetAnchors({0.5f, tip}, {0.5f, tip});
        const float fromTip = kArrowBase - kArrowStep * static_cast<float>(step);
        bar->anchoredPosition = {arrowX, below ? -fromTip : fromTip};
    }
}

// The hand slides from the middle of its row the way to drag, again and again; it rests in the
// middle, the arrow head gone, once the landing is on the road.
void FlightHint::SlideHand() {
    const float way = static_cast<float>(direction_);
    for (size_t i = 0; i < handArrowHead.size(); ++i) {
        platform::RectTransform* bar = handArrowHead[i].get();
        if (!bar) continue;
        if (bar->gameObject()->activeSelf() != (direction_ != 0)) bar->gameObject()->SetActive(direction_ != 0);
        bar->anchoredPosition.x = way * (kHeadX + kHeadStep * static_cast<float>(i));
    }
    if (!hand) return;
    const float period = kSlideSeconds + kHoldSeconds;
    const float t = static_cast<float>(std::fmod(platform::Time::unscaledTime(), static_cast<double>(period)));
    const float along = std::min(t / kSlideSeconds, 1.0f);
    const float eased = 1.0f - (1.0f - along) * (1.0f - along);
    hand->anchoredPosition.x = direction_ == 0 ? 0.0f : way * kSlide * (2.0f * eased - 1.0f);
    if (platform::Image* image = handImage.get()) {
        // Fades out at the end of its slide, so the jump back to the start is not seen.
        const float fade = direction_ == 0 || t < kSlideSeconds ? 1.0f : 1.0f - (t - kSlideSeconds) / kHoldSeconds;
        image->color.a = std::clamp(fade, 0.0f, 1.0f);
    }
}

}  // namespace game
