#pragma once
// A small race scene for AI runner tests: a small race of the test's own, a
// hairpin test track (600 m straight north, a U-turn of radius 40 to the east, 300 m back
// south, 80 m beside the first straight) with its road surface on layer 9 and a track marker every 100 m on layer 15, a main
// camera, and the real AI runner template. Frames are exactly 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/anim/Animator.h"
#include "content/GameClips.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/path/VertexPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/NameGenerator.h"
#include "platform/services/Resources.h"
#include "platform/tween/Tween.h"
#include "platform/visual/Camera.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/ParticleSystem.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "platform/visual/TrailRenderer.h"
#include "runners/ComputerScript.h"
#include "scene/RunnerTemplate.h"
#include "track/Lane.h"
#include "track/SmallRace.h"
#include "track/TrackMarker.h"
#include "track/TrackPath.h"

namespace computer_test {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLeg = 600.0f;
constexpr float kTurnRadius = 40.0f;
constexpr float kBackLegEnd = 300.0f;  // the return straight ends level with z 300
constexpr float kRoadHalfWidth = track::laneHalfWidth;

class ComputerFixture : public ::testing::Test {
protected:
    // The race outlives the scene whose runners and props hold it.
    tracktest::SmallRace smallRace;
    track::RaceState& race = smallRace.state;
    Scene scene;
    track::TrackPath* path = nullptr;
    Template prefab;

    void SetUp() override {
        Random::InitState(20240601);
        race.trackLevel = 1;
        race.emojisEvil = Resources::LoadSprites("Textures/emojis/evil");
        race.emojisTease = Resources::LoadSprites("Textures/emojis/tease");
        race.emojisHappy = Resources::LoadSprites("Textures/emojis/happy");
        race.emojisHit = Resources::LoadSprites("Textures/emojis/hit");
        race.emojisLaugh = Resources::LoadSprites("Textures/emojis/laugh");
        GameObject* names = scene.CreateGameObject("NameGenerator");
        names->AddComponent<NameGenerator>();
        race.nameGenObject = names;
        GameObject* splash = scene.CreateGameObject("waterSplash");
        splash->SetActive(false);
        race.waterSplash = splash;
        race.waterRipplesPrefab = Template{"ripples", [](Scene& s) {
                                              GameObject* o = s.CreateGameObject("ripples");
                                              o->tag = "Ripple";
                                              return o;
                                          }};

        GameObject* cam = scene.CreateGameObject("mainCam");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        cam->transform().SetPosition({0, 10, -30});

        BuildTrack();
        race.pathway = path;
        race.totalDistance = path->length();
        prefab = scene::MakeRunnerPrefab(scene::RunnerPrefabSettings{}, content::GameClips::Shared(), race);
    }

    // The hairpin: straight north, a half circle to the east, straight back south.
    void BuildTrack() {
        std::vector<Vector3> points;
        for (float z = 0; z < kLeg; z += 2.0f) points.push_back({0, 0, z});
        const int arc = 64;
        for (int i = 0; i <= arc; ++i) {
            const float a = Mathf::PI * static_cast<float>(i) / arc;
            points.push_back({kTurnRadius - kTurnRadius * std::cos(a), 0, kLeg + kTurnRadius * std::sin(a)});
        }
        for (float z = kLeg - 2.0f; z >= kBackLegEnd; z -= 2.0f) points.push_back({2 * kTurnRadius, 0, z});

        GameObject* holder = scene.CreateGameObject("Path");
        holder->tag = "Path";
        path = holder->AddComponent<track::TrackPath>();
        path->SetVertexPath(VertexPath::FromPoints(points, false, PathSpace::XZ));

        // The road: a ribbon 9 m wide along the path at height 0.
        std::vector<Vector3> vertices;
        std::vector<uint32_t> indices;
        for (int i = 0; i < path->VertexCount(); ++i) {
            const Vector3 v = path->Vertex(i);
            const Vector3 n = path->Normal(i);
            vertices.push_back(v - n * kRoadHalfWidth);
            vertices.push_back(v + n * kRoadHalfWidth);
            if (i > 0) {
                const uint32_t b = static_cast<uint32_t>(2 * i);
                indices.insert(indices.end(), {b - 2, b, b - 1, b - 1, b, b + 1});
            }
        }
        GameObject* road = scene.CreateGameObject("road");
        road->layer = 9;
        road->AddComponent<MeshCollider>()->SetMesh(vertices, indices);

        for (float d = 100.0f; d < path->length(); d += 100.0f) AddMarker(d);
    }

    void AddMarker(float distance) {
        GameObject* m = scene.CreateGameObject("marker");
        m->layer = 15;
        m->transform().SetPosition(path->PointAtDistance(distance, EndOfPathMode::Stop));
        m->AddComponent<SphereCollider>(1.0f)->SetIsTrigger(true);
        m->AddComponent<track::TrackMarker>()->myPointIndex = path->GetPointIndexAtDistance(distance, EndOfPathMode::Stop);
    }

    // An AI runner copied from the template at (x, any height, z) and set up, as GameManager does.
    runners::ComputerScript* Spawn(Vector3 at, int textureIndex = 0) {
        GameObject* o = scene.Instantiate(prefab, at, Quaternion::identity());
        auto* cpu = o->GetComponent<runners::ComputerScript>();
        cpu->pathway = path;
        cpu->Setup(textureIndex);
        return cpu;
    }
    // An AI runner anywhere on the track: set up at the start, then moved to `distance` with its
    // model `offset` across the road, standing still. (Set-up only searches the start area.)
    runners::ComputerScript* Place(float distance, float offset = 0.0f) {
        runners::ComputerScript* cpu = Spawn({0, 0, 10});
        cpu->TeleportTo(distance);
        cpu->StopAllRoutines();
        cpu->justTeleported = false;
        cpu->currentSpeed = 0;
        Transform& ct = cpu->character->transform();
        const Vector3 lp = ct.LocalPosition();
        ct.SetLocalPosition({lp.x, offset, lp.z});
        return cpu;
    }
    // A box volume on a layer (trigger or solid), static.
    GameObject* Volume(int layer, Vector3 center, Vector3 size, bool trigger = true) {
        GameObject* o = scene.CreateGameObject("volume");
        o->layer = layer;
        o->transform().SetPosition(center);
        o->AddComponent<BoxCollider>(size)->SetIsTrigger(trigger);
        return o;
    }

    void StartRace(std::initializer_list<runners::ComputerScript*> runners) {
        race.raceStarted = true;
        for (runners::ComputerScript* r : runners) r->StartRace();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

    static float OffsetOf(const runners::ComputerScript& r) { return r.character->transform().LocalPosition().y; }
};

}  // namespace computer_test
