/*
 * Fills the path with items at random spacings, after removing what an earlier run left.
 * CreateObstacles walks along the path and hands each distance to PlaceItem, which rolls the kind
 * of item and lets Place position the copy. previousSpawnType carries the last kind over to the
 * next item, so neither trampolines nor powerups come twice in a row.
 */
#include "track/ObstacleScript.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "track/TrackPath.h"

using namespace platform;

namespace track {

void ObstacleScript::ClearObstacles() {
    // Place sets no tag, so the templates must carry "Obstacle" for their copies to be found here.
    for (GameObject* o : scene().FindGameObjectsWithTag("Obstacle")) scene().DestroyImmediate(o);
}

void ObstacleScript::CreateObstacles() {
    ClearObstacles();
    currentDistance = startDistance;
    previousSpawnType = 0;
    GameObject* pathObject = scene().FindWithTag("Path");
    pathway = pathObject ? pathObject->GetComponent<TrackPath>() : nullptr;
    if (!pathway || pathway->VertexCount() == 0) {
        Log::Error("Create Obstacles: no object tagged \"Path\" with a path");
        return;
    }
    float total = pathway->ClosestDistanceAlongPath(pathway->Vertex(pathway->VertexCount() - 1));
    Log::Info("Total Distance = " + std::to_string(total));
    // With a length of 1000 and a largest spacing of 90 the limit is 820; the last step starts
    // below it, so the last item stays short of 910.
    endDistance = total - 2.0f * obstacleSpacingMax;
    while (currentDistance < endDistance) {
        currentDistance += Random::Range(obstacleSpacingMin, obstacleSpacingMax);
        PlaceItem(currentDistance);
    }
}

GameObject* ObstacleScript::Place(const Template& item, float distance, float height, float offset) {
    GameObject* copy = scene().Instantiate(item);
    // The rotation comes first because the offset below runs along the copy's rotated up axis.
    copy->transform().SetRotation(pathway->RotationAtDistance(distance, EndOfPathMode::Loop));
    copy->transform().SetPosition(pathway->PointAtDistance(distance, EndOfPathMode::Loop));
    Vector3 p = copy->transform().Position();
    copy->transform().SetPosition({p.x, height, p.z});
    copy->transform().SetPosition(copy->transform().Position() + copy->transform().Up().normalized() * offset);
    return copy;
}

void ObstacleScript::PlaceItem(float d) {
    // Clears the roll, and only after Place, which still needs the tilted up axis for its offset.
    auto upright = [](GameObject* o) {
        Vector3 e = o->transform().EulerAngles();
        o->transform().SetEulerAngles({e.x, e.y, 0.0f});
    };
    // Up to 39 is an obstacle, 40 to 79 a trampoline, above that a powerup. After a trampoline the
    // roll repeats until it leaves that range; after a powerup it is redrawn from 0 to 79.
    // Obstacles may repeat.
    int r = Random::Range(0, 100);
    if (previousSpawnType >= 1) {
        if (r >= 40 && r <= 79 && previousSpawnType == 2) {
            while (r >= 40 && r <= 79) r = Random::Range(0, 100);
        } else if (r >= 80 && previousSpawnType == 3) {
            r = Random::Range(0, 79);
        }
    }
    if (r <= 39) {
        int u = Random::Range(0, 2);
        if (u == 2) {
            for (float side : {-2.3f, 2.3f}) {
                GameObject* o = Place(obstaclePrefab, d, 0.19f, side);
                o->transform().SetLocalScale({1.0f, 0.75f, 1.0f});
                upright(o);
            }
        } else {
            upright(Place(obstaclePrefab, d, 0.19f, u == 0 ? 1.3f : -1.3f));
        }
        previousSpawnType = 1;
    } else if (r <= 79) {
        int u = Random::Range(0, 2);
        upright(Place(trampolinePrefab, d, 0.0f, u == 0 ? 2.3f : (u == 1 ? -2.3f : 0.0f)));
        previousSpawnType = 2;
    } else {
        GameObject* o = Place(powerupPrefab, d, 0.8f, Random::Range(-2.5f, 2.5f));
        // Faces the world's forward rather than along the path.
        o->transform().SetEulerAngles({powerupPrefab.rotation.eulerAngles().x, 0.0f, 0.0f});
        previousSpawnType = 3;
    }
}

}  // namespace track
