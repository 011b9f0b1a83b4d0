// The AI runner template and its tuning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "content/GameClips.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "platform/visual/TrailRenderer.h"
#include "runners/AICollider.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"
#include "scene/PlayerRig.h"
#include "scene/RunnerTemplate.h"
#include "scene/Tuning.h"
#include "track/RaceState.h"

using namespace platform;

namespace {

// Checks an instantiated copy and not just the template, because the references are wired when the
// template builds its object.
TEST(RunnerTemplate, ACopyIsAWiredAIRunner) {
    // Locals are destroyed in reverse order, so race has to be declared before scene for the
    // runners' race pointers to stay valid until the scene is gone.
    track::RaceState race;  // outlives the scene's runners
    Scene scene;
    const content::GameClips& clips = content::GameClips::Shared();
    const Template prefab = scene::MakeRunnerPrefab({}, clips, race);
    EXPECT_EQ(prefab.name, "RunnerPrefab");
    GameObject* copy = scene.Instantiate(prefab, {3, 0, 7}, Quaternion::identity());
    auto* cpu = copy->GetComponent<runners::ComputerScript>();
    ASSERT_NE(cpu, nullptr);
    EXPECT_EQ(cpu->race, &race);
    EXPECT_EQ(copy->tag, "Runner");
    // Every editor reference is set (what the scene editor guarantees).
    EXPECT_TRUE(cpu->character && cpu->rb && cpu->shadow && cpu->magicPoof && cpu->electricParticles &&
                cpu->rightTest && cpu->leftTest && cpu->myName && cpu->trampolineSplash && cpu->trailRend &&
                cpu->trailRendPushed && cpu->anim && cpu->smr && cpu->crown && cpu->flag && cpu->emojiBubble &&
                cpu->emojiIcon && cpu->hitParticles && cpu->audioSource && cpu->detectionColliders);
    // One renderer wired into both fields would pass the check above, so the two trails are also
    // compared with each other.
    EXPECT_NE(cpu->trailRend.get(), cpu->trailRendPushed.get());
    // Each sound is matched with the clip of its own name, which catches two swapped fields that a
    // null check would let through.
    EXPECT_EQ(cpu->land, clips.Get("land"));
    EXPECT_EQ(cpu->speedup, clips.Get("speedup"));
    EXPECT_EQ(cpu->stepHit, clips.Get("stepHit"));
    EXPECT_EQ(cpu->punch, clips.Get("punch"));
    EXPECT_EQ(cpu->splash, clips.Get("splash"));
    // GameManager hands out texture indices 0 to 6.
    ASSERT_GE(cpu->textures.size(), 7u);
    // Seven entries make index 6 valid; the loop then rejects a null texture at any index, also
    // beyond the seventh.
    for (const TexturePtr& t : cpu->textures) EXPECT_TRUE(t);
    EXPECT_EQ(cpu->GetComponentsInChildren<runners::AICollider>().size(), 3u);
}

// Reads a good section, then a bad one, then follows the good values into an instantiated runner.
TEST(RunnerTemplate, TuningOverridesTheDefaultsAndBadValuesAreKeptOut) {
    std::vector<std::string> warnings;
    Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    const auto good = nlohmann::json::parse(R"({"end": "Loop", "speedFactor": 13, "jumpForce": 19.5,
        "shadowScaleFactor": 0.03, "detectorWidth": 2.5})");
    scene::Tuning goodFile = scene::Tuning::FromJson({{"computer", good}});
    const scene::RunnerPrefabSettings s = scene::ReadRunnerPrefabSettings(goodFile);
    EXPECT_EQ(s.end, EndOfPathMode::Loop);
    EXPECT_EQ(s.speedFactor, 13);
    EXPECT_FLOAT_EQ(s.jumpForce, 19.5f);
    EXPECT_FLOAT_EQ(s.shadowScaleFactor, 0.03f);
    EXPECT_FLOAT_EQ(s.detectorWidth, 2.5f);
    // Has to come before the bad section is read, because both reads add to the same list.
    EXPECT_TRUE(warnings.empty());

    // Three different mismatches: a word that is no end mode, text for a number and an array for a
    // number. Each gives one warning, hence the 3 below.
    const auto bad = nlohmann::json::parse(R"({"end": "Sideways", "speedFactor": "fast", "jumpForce": [1]})");
    scene::Tuning badFile = scene::Tuning::FromJson({{"computer", bad}});
    const scene::RunnerPrefabSettings d = scene::ReadRunnerPrefabSettings(badFile);
    // Comparing with a default-constructed struct keeps the test valid when a default is retuned.
    const scene::RunnerPrefabSettings defaults;
    EXPECT_EQ(d.end, defaults.end);
    EXPECT_EQ(d.speedFactor, defaults.speedFactor);
    EXPECT_FLOAT_EQ(d.jumpForce, defaults.jumpForce);
    EXPECT_EQ(warnings.size(), 3u);
    // The sink holds a reference to the local warnings, so it must be removed before the function
    // returns.
    Log::SetSink(nullptr);

    // The copy carries the values.
    track::RaceState race;  // outlives the scene's runners
    Scene scene;
    // Built from s, the settings of the good section, so the checks below trace 13 and 19.5 from
    // the JSON to the component.
    GameObject* copy = scene.Instantiate(scene::MakeRunnerPrefab(s, content::GameClips::Shared(), race), {}, Quaternion::identity());
    auto* cpu = copy->GetComponent<runners::ComputerScript>();
    EXPECT_EQ(cpu->end, EndOfPathMode::Loop);
    EXPECT_EQ(cpu->speedFactor, 13);
    EXPECT_FLOAT_EQ(cpu->jumpForce, 19.5f);
}

// Clears one reference at a time, checks the message and puts the reference back, so that each
// message can name only the part just removed.
TEST(RunnerTemplate, AMissingPartStopsTheSceneNamingRunnerAndPart) {
    track::RaceState race;  // outlives the scene's runners
    Scene scene;
    const content::GameClips& clips = content::GameClips::Shared();
    scene::PlayerRig rig = scene::BuildPlayerRig(scene, {}, clips, race);
    const Template computer = scene::MakeRunnerPrefab({}, clips, race);
    // An empty string means nothing is missing. This baseline shows that the later messages come
    // from the parts cleared on purpose.
    EXPECT_EQ(scene::MissingRunnerPart(scene, *rig.player, computer), "");
    EXPECT_TRUE(scene.FindObjectsOfType<runners::ComputerScript>().empty()) << "the checked copy is gone again";

    rig.player->anim = nullptr;
    EXPECT_EQ(scene::MissingRunnerPart(scene, *rig.player, computer), "the player's runner has no anim");
    // The old pointer was not kept, so the animator is looked up in the rig again.
    rig.player->anim = rig.root->GetComponentInChildren<Animator>(true);
    rig.player->landingTarget = nullptr;
    EXPECT_EQ(scene::MissingRunnerPart(scene, *rig.player, computer), "the player's runner has no landingTarget");
    rig.player->landingTarget = rig.landingTarget;

    Template unwired = computer;
    // Wraps the normal build function and clears one reference on the finished object. The lambda
    // owns a copy of the original function, so computer itself stays fully wired.
    unwired.build = [inner = computer.build](Scene& s) {
        GameObject* o = inner(s);
        o->GetComponent<runners::ComputerScript>()->detectionColliders = nullptr;
        return o;
    };
    // The player's parts are all back by now, so the check gets as far as the template and names
    // it by its prefab name.
    EXPECT_EQ(scene::MissingRunnerPart(scene, *rig.player, unwired),
              "the AI runner template RunnerPrefab has no detectionColliders");
}

}  // namespace
