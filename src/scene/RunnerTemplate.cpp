/*
 * Builds the AI runner's template from tuning values and checks that runners are fully wired. The
 * settings are read first, then stored inside the template's build function together with the
 * clips and the race; each run of that function makes a new runner body, adds the AI component and
 * wires it, then hangs three trigger boxes on a separate body under the root. The check goes the
 * other way: it makes one copy, asks its component for a missing part and removes the copy again.
 */
#include "scene/RunnerTemplate.h"

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "content/GameClips.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Resources.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "platform/visual/TrailRenderer.h"
#include "runners/AICollider.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"
#include "scene/CollisionLayers.h"
#include "scene/RunnerBody.h"
#include "scene/Tuning.h"

using namespace platform;

namespace scene {


// Starts from the struct's defaults and lays the file's values over them, each numeric one with
// its permitted range. The detector sizes start at 0.1 and not at 0, so a box cannot become flat.
RunnerPrefabSettings ReadRunnerPrefabSettings(Tuning& tuning) {
    RunnerPrefabSettings s;
    constexpr Range chance{0, 10};
    tuning.Read("computer", "end", s.end);
    tuning.Read("computer", "speedFactor", s.speedFactor, {1, 100});
    tuning.Read("computer", "jumpForce", s.jumpForce, {0, 200});
    tuning.Read("computer", "shadowScaleFactor", s.shadowScaleFactor, {0, 1});
    tuning.Read("computer", "shadowOffset", s.shadowOffset, {0, 1});
    tuning.Read("computer", "detectorWidth", s.detectorWidth, {0.1, 50});
    tuning.Read("computer", "detectorLength", s.detectorLength, {0.1, 50});
    tuning.Read("computer", "detectorHeight", s.detectorHeight, {0.1, 50});
    tuning.Read("computer", "startSpeedMin", s.skills.startSpeedMin, {0, 60});
    tuning.Read("computer", "startSpeedMax", s.skills.startSpeedMax, {0, 60});
    tuning.Read("computer", "smartChance", s.skills.smartChance, chance);
    tuning.Read("computer", "airChance", s.skills.airChance, chance);
    tuning.Read("computer", "superAirChance", s.skills.superAirChance, chance);
    // The ranges above judge each value alone: a minimum of 20 and a maximum of 12 both pass 0 to
    // 60. Both are replaced together, because one file value beside one default could still be in
    // the wrong order. Equal values are accepted.
    if (s.skills.startSpeedMax < s.skills.startSpeedMin) {
        platform::Log::Warning("tuning.json: computer.startSpeedMin must not exceed startSpeedMax; using the built-in start speeds");
        runners::ComputerSkills defaults;
        s.skills.startSpeedMin = defaults.startSpeedMin;
        s.skills.startSpeedMax = defaults.startSpeedMax;
    }
    return s;
}

Template MakeRunnerPrefab(const RunnerPrefabSettings& settings, const content::GameClips& clips, track::RaceState& race) {
    Template t;
    t.name = "RunnerPrefab";
    // `settings` and the five looked-up clips are stored by value, so the function can run after
    // the caller's objects are gone. `race` is stored as an address, so the runners it makes share
    // one race state.
    t.build = [settings, race = &race, land = clips.Get("land"), speedup = clips.Get("speedup"), stepHit = clips.Get("stepHit"),
               punch = clips.Get("punch"), splash = clips.Get("splash")](Scene& scene) {
        const std::vector<TexturePtr>& bodies = Resources::LoadTextures("Textures/bodies");
        RunnerBodySettings bodySettings;
        bodySettings.name = "Runner";
        // The first texture is only the starting look; the whole list goes to the component below.
        // With no textures found, nullptr leaves the model in its own colours.
        bodySettings.bodyTexture = bodies.empty() ? nullptr : bodies.front();
        const RunnerBody body = BuildRunnerBody(scene, bodySettings);

        auto* cpu = body.root->AddComponent<runners::ComputerScript>();
        cpu->race = race;
        WireRunnerBody(*cpu, body);
        // Set by hand because WireRunnerBody leaves this trail out; the lines after it fill in
        // what belongs to the AI runner alone.
        cpu->trailRendPushed = body.trailRendPushed;
        cpu->end = settings.end;
        cpu->speedFactor = settings.speedFactor;
        cpu->skills = settings.skills;
        cpu->jumpForce = settings.jumpForce;
        cpu->shadowScaleFactor = settings.shadowScaleFactor;
        cpu->shadowOffset = settings.shadowOffset;
        cpu->textures = bodies;
        cpu->land = land;
        cpu->speedup = speedup;
        cpu->stepHit = stepHit;
        cpu->punch = punch;
        cpu->splash = splash;

        // The look-ahead detectors: left, centre and right across the road, on their own
        // kinematic body so that what they touch reaches them and not the runner. The holder
        // takes the path's frame (local Y to the right, local X down) when the runner places
        // it ahead; until then it waits a few metres in front.
        GameObject* holder = scene.CreateGameObject("detectionColliders", body.root);
        holder->layer = LayerDetector;
        holder->transform().SetLocalPosition({0, 0, 9.0f});
        auto* holderBody = holder->AddComponent<Rigidbody>();
        holderBody->SetIsKinematic(true);
        holderBody->SetUseGravity(false);
        // The width is also the spacing, so the boxes meet edge to edge: at 3 m they cover -4.5 to
        // -1.5, -1.5 to 1.5 and 1.5 to 4.5 across.
        const float w = settings.detectorWidth;
        const struct {
            const char* name;
            runners::WhichCollider type;
            float across;
        } detectors[] = {
            {"LeftCollider", runners::WhichCollider::LeftCollider, -w},
            {"CenterCollider", runners::WhichCollider::CenterCollider, 0.0f},
            {"RightCollider", runners::WhichCollider::RightCollider, w},
        };
        for (const auto& d : detectors) {
            GameObject* o = scene.CreateGameObject(d.name, holder);
            o->layer = LayerDetector;
            // Local X points down, so the negative offset lifts the box by half its height: at a
            // height of 2 its centre is 1 m above the holder. The box size below follows the same
            // axes: height, width, length.
            o->transform().SetLocalPosition({-settings.detectorHeight * 0.5f, d.across, 0});
            auto* box = o->AddComponent<BoxCollider>(Vector3{settings.detectorHeight, w, settings.detectorLength});
            box->SetIsTrigger(true);
            o->AddComponent<runners::AICollider>(d.type);
        }
        cpu->detectionColliders = holder;
        return body.root;
    };
    return t;
}

// The player is checked first, and a gap there returns at once without making a copy of the
// template.
std::string MissingRunnerPart(Scene& scene, const runners::PlayerScript& player, const Template& computer) {
    if (const std::string_view part = player.MissingPart(); !part.empty())
        return "the player's runner has no " + std::string(part);
    GameObject* copy = scene.Instantiate(computer, {}, Quaternion::identity());
    const auto* cpu = copy ? copy->GetComponent<runners::ComputerScript>() : nullptr;
    std::string missing;
    // A failed instantiation and a copy without the AI component end in the same message. The text
    // is put together before the copy is destroyed, since `part` is only a view of characters held
    // elsewhere.
    if (!cpu)
        missing = "the AI runner template " + computer.name + " makes no AI runner";
    else if (const std::string_view part = cpu->MissingPart(); !part.empty())
        missing = "the AI runner template " + computer.name + " has no " + std::string(part);
    if (copy) scene.DestroyImmediate(copy);
    return missing;
}

}  // namespace scene
