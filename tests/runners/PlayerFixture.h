#pragma once
// A small scene for the player's runner: a small race of the test's own (the race data and a
// record of the calls the runner makes into the game), a straight 2 km track path along +Z, a road box on layer 9 whose
// top is y = 0, and the real player rig. Frames are exactly 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "content/GameClips.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/path/VertexPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Haptics.h"
#include "platform/services/Resources.h"
#include "platform/visual/Camera.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "runners/CameraOrbit.h"
#include "runners/LandingTarget.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"
#include "scene/PlayerRig.h"
#include "scene/RunnerTemplate.h"
#include "track/SmallRace.h"
#include "track/TrackPath.h"

namespace playertest {

constexpr float frame = 1.0f / 60.0f;

inline int Frames(float seconds) { return static_cast<int>(std::lround(seconds * 60.0f)); }

// A finger held on the screen whose place across it is a function of the game's time, as a
// person's is whatever the phone's frame rate: each frame's latch sees it where it is by then.
class TimedFinger : public platform::InputSource {
public:
    explicit TimedFinger(std::function<float(double)> x) : x_(std::move(x)) {}
    void Pump() override {
        const platform::Vector2 at{x_(platform::Time::timeAsDouble()), 800.0f};
        if (!down_) platform::Input::PointerDown(0, at);
        else if (at.x != last_) platform::Input::PointerMove(0, at);
        down_ = true;
        last_ = at.x;
    }

private:
    std::function<float(double)> x_;
    bool down_ = false;
    float last_ = 0.0f;
};

// The frame lengths the game allows, from a sixtieth of a second to the 1/3 s cap; each a
// whole number of fixed steps, and a second a whole number of each.
constexpr float frameLengths[] = {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 20.0f, 1.0f / 15.0f, 0.1f, 1.0f / 3.0f};

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Random::InitState(7);
        platform::Input::SetSource(nullptr);
        platform::Input::Reset();
        platform::Haptics::SetBackend(nullptr);
        platform::Haptics::recorder()->Clear();
        platform::Audio::SetBackend(nullptr);
        platform::Audio::recorder()->Clear();

        race.emojisEvil = platform::Resources::LoadSprites("Textures/emojis/evil");
        race.emojisTease = platform::Resources::LoadSprites("Textures/emojis/tease");
        race.emojisHappy = platform::Resources::LoadSprites("Textures/emojis/happy");
        race.emojisHit = platform::Resources::LoadSprites("Textures/emojis/hit");
        race.emojisLaugh = platform::Resources::LoadSprites("Textures/emojis/laugh");

        platform::GameObject* pathObject = scene.CreateGameObject("Path");
        pathObject->tag = "Path";
        path = pathObject->AddComponent<track::TrackPath>();
        std::vector<platform::Vector3> points;
        for (int i = 0; i <= 1000; ++i) points.push_back({0.0f, 0.0f, 2.0f * static_cast<float>(i)});
        path->SetVertexPath(platform::VertexPath::FromPoints(points, false, platform::PathSpace::XZ));
        race.pathway = path;
        race.totalDistance = path->length();

        road = scene.CreateGameObject("road");
        road->layer = 9;
        road->transform().SetPosition({0.0f, -0.5f, 1000.0f});
        road->AddComponent<platform::BoxCollider>(platform::Vector3{40.0f, 1.0f, 2200.0f});

        rig = scene::BuildPlayerRig(scene, settings, content::GameClips::Shared(), race);
        player = rig.player;
        player->pathway = path;
        rig.root->transform().SetPosition({0.0f, 0.0f, 20.0f});
        player->Setup();
        Step(1);  // start hooks
    }

    void TearDown() override {
        // Leave the process-wide input, haptics and audio records as a fresh test expects them.
        platform::Input::SetSource(nullptr);
        platform::Input::Reset();
        if (auto* haptics = platform::Haptics::recorder()) haptics->Clear();
        if (auto* audio = platform::Audio::recorder()) audio->Clear();
        platform::Time::SetTimeScale(1.0f);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) scene.Frame(frame);
    }
    void StepSeconds(float seconds) { Step(Frames(seconds)); }
    // The runner back on the road at `distance`, facing along it, running steadily at `speed`.
    void RunFrom(float distance, int speed) {
        player->Setup();
        StartRace();
        rig.root->transform().SetPositionAndRotation(path->PointAtDistance(distance, platform::EndOfPathMode::Stop),
                                                     path->RotationAtDistance(distance, platform::EndOfPathMode::Stop));
        player->distanceTravelled = distance;
        player->currentSpeed = player->topSpeed = player->maxSpeed = speed;
    }

    // The countdown's end as GameManager runs it for the player.
    void StartRace() {
        race.raceStarted = true;
        rig.orbit->rotateCamera = false;
        player->StartRace();
    }

    // A trigger volume on a layer, away from the runner (handlers are called directly).
    platform::Collider& MakeTrigger(int layer, platform::Vector3 at = {30.0f, -50.0f, 0.0f}) {
        platform::GameObject* o = scene.CreateGameObject("trigger");
        o->layer = layer;
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<platform::BoxCollider>(platform::Vector3{1.0f, 1.0f, 1.0f});
        box->SetIsTrigger(true);
        return *box;
    }

    // A real AI runner from the runner template at a place on the road; dormant (no frame
    // step) unless asked, so it stays where it is put.
    runners::ComputerScript* MakeAiRunner(platform::Vector3 at, float distance, bool live = false) {
        platform::Template prefab = scene::MakeRunnerPrefab(scene::RunnerPrefabSettings{}, content::GameClips::Shared(), race);
        platform::GameObject* o = scene.Instantiate(prefab, at, platform::Quaternion::Euler(0.0f, 0.0f, -90.0f));
        auto* ai = o->GetComponent<runners::ComputerScript>();
        ai->pathway = path;
        ai->distanceTravelled = distance;
        ai->SetEnabled(live);
        return ai;
    }

    float CharacterY() const { return player->character->transform().LocalPosition().y; }
    size_t HapticCount() const { return platform::Haptics::recorder()->events().size(); }
    size_t SoundCount() const { return platform::Audio::recorder()->playCount(); }

    // The race outlives the scene whose runners and props hold it.
    tracktest::SmallRace smallRace;
    track::RaceState& race = smallRace.state;
    platform::Scene scene;
    scene::PlayerRigSettings settings;
    track::TrackPath* path = nullptr;
    platform::GameObject* road = nullptr;
    scene::PlayerRig rig;
    runners::PlayerScript* player = nullptr;
};

}  // namespace playertest
