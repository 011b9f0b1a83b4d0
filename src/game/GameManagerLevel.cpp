// Level construction: turns a bare track copy into a race course, one item per frame.
#include <string>

#include "game/GameManager.h"
#include "game/LoadingScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "props/Balloon.h"
#include "track/Track.h"
#include "track/TrackMarker.h"
#include "track/TrackPath.h"

using platform::EndOfPathMode;
using platform::GameObject;
using platform::Quaternion;
using platform::Random;
using platform::Vector3;

namespace game {

namespace {

// Builds the course over many frames: CreateLevel clears the last race's leftovers, then runs
// SpawnStep until the course is filled, then sets the distance markers and moves the track's own
// decorations into place. Items are positioned by distance along race.pathway, and currentDistance
// is the cursor shared by the item and marker loops. Item choices draw from levelRandom, so the
// order and number of draws are part of what a seed means. Items and markers are also recorded in
// levelLayout, which is handed to onLevelBuilt at the end.
constexpr float kMarkerGap = 100.0f;
constexpr float kNearEndDistance = 250.0f;

// Upright copy of an item: keep the path's pitch and heading, drop its bank.
void StandUpright(GameObject& copy) {
    Vector3 e = copy.transform().EulerAngles();
    copy.transform().SetEulerAngles({e.x, e.y, 0.0f});
}

void SetWorldHeight(GameObject& copy, float height) {
    Vector3 p = copy.transform().Position();
    copy.transform().SetPosition({p.x, height, p.z});
}

// Yaw only: for decorations that stand on the water or lie flat.
void SetYawOnly(GameObject& object, float x) {
    // The heading stays and the caller sets the pitch: 0 leaves the object standing, 90 lays it
    // flat.
    Vector3 e = object.transform().EulerAngles();
    object.transform().SetEulerAngles({x, e.y, 0.0f});
}

}  // namespace

// Puts a copy on the path, sets its height, then shifts it sideways by offset; the sign picks the
// side. Needs obstaclesHolder and race.pathway to be set, and records the final pose in
// levelLayout.
GameObject* GameManager::PlaceObject(const platform::Template& item, float distance, float height, float offset) {
    GameObject* copy = scene().Instantiate(item, obstaclesHolder.get());
    copy->transform().SetRotation(race.pathway->RotationAtDistance(distance, EndOfPathMode::Loop));
    copy->transform().SetPosition(race.pathway->PointAtDistance(distance, EndOfPathMode::Loop));
    SetWorldHeight(*copy, height);
    // After the path rotation the copy's up axis is the path normal, which points across the road.
    Vector3 across = copy->transform().Up().normalized();
    copy->transform().SetPosition(copy->transform().Position() + across * offset);
    // Must follow the sideways shift: dropping the bank turns the up axis away from the road's
    // width, and the offset would then lift the item instead.
    StandUpright(*copy);
    levelLayout.items.push_back({item.name, distance, offset, height, copy->transform().Position(),
                                 copy->transform().EulerAngles()});
    return copy;
}

// Adds one item or group at a random gap after the last. previousSpawnType is 0 before the first
// step, 1 after an obstacle or wall gate, 2 after trampolines and 3 after a powerup. Adding,
// removing or reordering a random draw here changes the rest of the course for the same seed, so a
// friend's code would no longer give the same track.
void GameManager::SpawnStep() {
    currentDistance += Random::Range(obstacleSpacingMin, obstacleSpacingMax);
    const float d = currentDistance;
    int r = Random::Range(0, 100);
    const bool nearEnd = currentDistance >= race.totalDistance - kNearEndDistance;

    // No trampoline group right after a trampoline group or near the end; no powerup right
    // after a powerup. The first step of a level is free.
    if (previousSpawnType >= 1) {
        // Rolls from 35 to 89 are the trampoline band. After a trampoline group, a roll of 50 is
        // drawn again until it falls at 34 or below, or at 90 or above.
        if (r >= 35 && r <= 89 && (previousSpawnType == 2 || nearEnd)) {
            while (r >= 35 && r <= 89) r = Random::Range(0, 100);
        } else if (r >= 90 && previousSpawnType == 3) {
            // The upper bound keeps the new roll below the powerup band, and near the end below
            // the trampoline band as well.
            r = nearEnd ? Random::Range(0, 34) : Random::Range(0, 89);
        }
    }

    if (r <= 34) {
        int c = Random::Range(0, 1);
        int b = Random::Range(0, 1);
        // c picks wall or obstacle and b picks moving or still. Moving ones start on the centre
        // line, while a still wall goes to one side.
        if (c == 1 && b == 1) {
            PlaceObject(wallMovingPrefab, d, 0.01f, 0.0f);
        } else if (c == 1) {
            PlaceObject(wallPrefab, d, 0.01f, Random::Range(0, 1) == 0 ? 2.45f : -2.45f);
        } else if (b == 1) {
            PlaceObject(obstacleMovingPrefab, d, 0.3f, 0.0f);
        } else {
            int u = Random::Range(0, 2);
            if (u == 0) {
                PlaceObject(obstaclePrefab, d, 0.3f, 2.5f);
            } else if (u == 1) {
                PlaceObject(obstaclePrefab, d, 0.3f, -2.5f);
            } else {
                for (float side : {-3.5f, 3.5f}) {
                    GameObject* wide = PlaceObject(obstaclePrefab, d, 0.3f, side);
                    // Scaled after PlaceObject has recorded the item, so levelLayout does not hold
                    // this size.
                    wide->transform().SetLocalScale({1.5f, 1.25f, 2.5f});
                }
            }
        }
        previousSpawnType = 1;
    } else if (r <= 89) {
        int t = Random::Range(0, 5);
        if (t == 0) {
            PlaceObject(trampolinePrefab, d, 0.0f, 3.5f);
            previousSpawnType = 2;
        } else if (t == 1) {
            PlaceObject(trampolinePrefab, d, 0.0f, -3.5f);
            previousSpawnType = 2;
        } else if (t == 2) {
            PlaceObject(trampolinePrefab, d, 0.0f, 3.5f);
            PlaceObject(trampolinePrefab, d, 0.0f, -3.5f);
            previousSpawnType = 2;
        } else {
            // A wall gate: two walls on opposite sides with a trampoline in front.
            float s = Random::Range(0, 1) == 0 ? 2.45f : -2.45f;
            // With d at 500, the trampoline is at 486, the first wall at 500 and the second, on
            // the other side, at 518.
            PlaceObject(wallPrefab, d, 0.01f, s);
            PlaceObject(wallPrefab, d + 18.0f, 0.01f, -s);
            PlaceObject(trampolinePrefab, d - 14.0f, 0.0f, 0.0f);
            previousSpawnType = 1;
        }
    } else {
        PlaceObject(powerupPrefab, d, 1.0f, Random::Range(-3.8f, 3.8f));
        previousSpawnType = 3;
    }
}

void GameManager::PlaceMarker(float distance) {
    GameObject* marker = scene().Instantiate(trackMarkersPrefab, obstaclesHolder.get());
    marker->transform().SetRotation(race.pathway->RotationAtDistance(distance, EndOfPathMode::Loop));
    marker->transform().SetPosition(race.pathway->PointAtDistance(distance, EndOfPathMode::Loop));
    SetWorldHeight(*marker, 0.05f);
    // The cast drops the decimals, giving "300m" rather than "300.000000m".
    std::string label = std::to_string(static_cast<long>(distance)) + "m";
    if (auto* text = marker->GetComponentInChildren<platform::TextRenderer>(true)) text->text = label;
    SetYawOnly(*marker, 90.0f);  // lies flat on the road
    int index = race.pathway->GetPointIndexAtDistance(distance, EndOfPathMode::Loop);
    if (auto* m = marker->GetComponentInChildren<track::TrackMarker>(true)) m->myPointIndex = index;
    levelLayout.markers.push_back({distance, label, index});
}

void GameManager::PlaceDecorations() {
    track::Track* t = CurrentTrack();
    if (!t) return;
    const float length = race.totalDistance;
    // Moves objects the track already has instead of making copies, so they are neither under
    // obstaclesHolder nor listed in levelLayout. Missing ones are skipped.
    auto placeAt = [&](GameObject* object, float distance, float eulerX, float height) {
        if (!object) return;
        object->transform().SetRotation(race.pathway->RotationAtDistance(distance, EndOfPathMode::Loop));
        object->transform().SetPosition(race.pathway->PointAtDistance(distance, EndOfPathMode::Loop));
        SetYawOnly(*object, eulerX);
        SetWorldHeight(*object, height);
    };

    placeAt(t->finishLine.get(), length - 1.0f, 0.0f, -2.49f);
    if (t->finishLine) {
        if (auto* m = t->finishLine->GetComponentInChildren<track::TrackMarker>(true))
            m->myPointIndex = race.pathway->VertexCount() - 1;
    }
    props::ResetBalloons(*t);
    float s = 0.0f;
    // The start line goes 2 past the path point nearest the ninth start position. Without that
    // position s stays 0 and the line stands at 2.
    if (t->startPositions.size() > 8 && t->startPositions[8])
        s = race.pathway->GetClosestPointAndDistanceOnPath(t->startPositions[8]->transform().Position()).distance;
    placeAt(t->startLine.get(), s + 2.0f, 90.0f, 0.03f);
    placeAt(t->startCover.get(), 0.5f, 0.0f, -2.51f);
    placeAt(t->finishSensorBox.get(), length - 100.0f, 0.0f, 0.5f);
}

platform::Routine GameManager::CreateLevel() {
    // Ripples the last race left on the water go one per frame.
    std::vector<GameObject*> ripples = scene().FindGameObjectsWithTag("Ripple");
    // Frames pass between the removals, so a ripple may be gone before its turn; the references
    // are checked again just before each Destroy.
    std::vector<platform::Ref<GameObject>> rippleRefs(ripples.begin(), ripples.end());
    if (!rippleRefs.empty()) {
        co_await platform::NextFrame();
        for (size_t i = 0; i < rippleRefs.size(); ++i) {
            if (rippleRefs[i]) scene().Destroy(rippleRefs[i].get());
            if (i + 1 < rippleRefs.size()) co_await platform::NextFrame();
        }
    }

    if (obstaclesHolder) scene().Destroy(obstaclesHolder.get());
    currentDistance = startDistance;
    previousSpawnType = 0;
    race.totalDistance = race.pathway->length();
    platform::Log::Info("Total Distance = " + std::to_string(race.totalDistance));
    // A step starts below endDistance and adds at most one obstacleSpacingMax, so one full spacing
    // stays free before the end. With a length of 1000 and a maximum of 40, steps stop once 920 is
    // reached and the last lands below 960.
    endDistance = race.totalDistance - 2.0f * obstacleSpacingMax;
    levelLayout.Clear();
    levelLayout.totalDistance = race.totalDistance;
    levelLayout.levelSeed = levelSeed;

    GameObject* holder = scene().CreateGameObject("ObstaclesHolder", trackSpawn.get());
    obstaclesHolder = holder;

    while (currentDistance < endDistance) {
        co_await platform::NextFrame();
        // Opened after the frame wait and closed before the next one. Held across the wait, it
        // would let other code's draws use up levelRandom and change the course.
        platform::Random::StreamScope fromLevelSeed(levelRandom);
        SpawnStep();
    }

    currentDistance = kMarkerGap;
    while (currentDistance < race.totalDistance) {
        co_await platform::NextFrame();
        // No marker in the last 20: on a track of 910, the one at 900 is left out and 800 is the
        // last.
        if (currentDistance <= race.totalDistance - 20.0f) PlaceMarker(currentDistance);
        currentDistance += kMarkerGap;
    }

    {
        platform::Random::StreamScope fromLevelSeed(levelRandom);
        PlaceDecorations();
    }
    // Shown only once the course is complete, so a race cannot be started from this button on a
    // half-built track.
    startButton->SetActive(true);
    ShowChallengeOnMenu();
    loadingScreen->StopLoading();
    if (track::Track* t = CurrentTrack()) {
        for (auto* name : {t->firstName.get(), t->secondName.get(), t->thirdName.get()})
            if (name) name->text.clear();
        for (auto* flag : {t->flag1.get(), t->flag2.get(), t->flag3.get()})
            if (flag) flag->sprite = nullptr;
    }
    if (onLevelBuilt) onLevelBuilt(levelLayout);

    co_await platform::Wait(1.0f);
    // Checked after the wait, so a sound setting changed during that second still counts.
    if (!race.soundOff && audioSourceLooping) {
        audioSourceLooping->clip = menuMusic;
        audioSourceLooping->SetVolume(1.0f);
        audioSourceLooping->Play();
    }
}

}  // namespace game
