#pragma once
// The body every runner shares, the player's and the AI runners': what a scene editor would
// hold under one runner object. The player's rig (PlayerRig.cpp) and the AI runner template
// (RunnerTemplate.cpp) build it, add their runner component to `root` and wire its fields
// from the parts below (WireRunnerBody does the fields the twins share).
//
// Object tree (names as made):
//   <name>                root: tag "Runner", layer 13, Rigidbody (gravity off, continuous
//   |                     collision detection), AudioSource. Frame (0, yaw, -90): local Y
//   |                     points to the runner's right, local X down.
//   +- character          local Euler (0, 0, 90), so it stands upright; its local Y is the
//   |  |                  sideways offset. CapsuleCollider on layer 13, ModelRenderer "runner"
//   |  |                  with the body texture, Animator with the runner graph, WorldLabel
//   |  |                  grouping the name, flag and bubble below.
//   |  +- shadow          ModelRenderer "shadow": a blob about 6.7 m across at scale 1, so the
//   |  |                  ground scale (0.15, 0.2, 0.15) gives a 1 m disc
//   |  +- myName          TextRenderer: the name label, 2.25 above the feet
//   |  |  +- flag        SpriteRenderer (faces the camera) beside the name
//   |  +- crown           ModelRenderer "crown" over the head (inactive)
//   |  +- emojiBubble     SpriteRenderer bubble (inactive)
//   |  |  +- emojiIcon   SpriteRenderer with the emoji
//   |  +- trampolineSplash, magicPoof, electricParticles   ParticleSystems (inactive)
//   |  +- trail, trailPushed                               TrailRenderers (not emitting)
//   +- rightTest, leftTest   probes 1.2 to the runner's right and left
//   +- hitParticles       ParticleSystem "hit", placed in the world at a bump (inactive)
#include <string>

// The part types, complete so that WireRunnerBody can hand them to the runner's handles.
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "platform/visual/Texture.h"
#include "platform/visual/TrailRenderer.h"

namespace platform {
class GameObject;
class WorldLabel;
class Scene;
}  // namespace platform

namespace scene {

struct RunnerBodySettings {
    std::string name = "Runner";
    platform::TexturePtr bodyTexture;  // nullptr: the model's own colours
    int variant = 0;                   // model variant (outfit)
    float capsuleRadius = 0.45f;
    float capsuleHeight = 1.8f;
    // The capsule stands this far above the runner's feet: a runner on the ground (pinned at
    // height 0) is then not in contact with the road every step, while a landing still is.
    float capsuleClearance = 0.05f;
    float probeOffset = 1.2f;          // how far rightTest / leftTest sit to each side
    float nameHeight = 2.25f;
};

// Everything BuildRunnerBody made, for wiring.
struct RunnerBody {
    platform::GameObject* root = nullptr;
    platform::GameObject* character = nullptr;
    platform::GameObject* shadow = nullptr;
    platform::GameObject* rightTest = nullptr;
    platform::GameObject* leftTest = nullptr;
    platform::GameObject* nameLabel = nullptr;  // "myName"
    platform::GameObject* flagObject = nullptr;
    platform::GameObject* crown = nullptr;
    platform::GameObject* emojiBubble = nullptr;
    platform::GameObject* emojiIconObject = nullptr;
    platform::GameObject* trampolineSplash = nullptr;
    platform::GameObject* magicPoof = nullptr;
    platform::GameObject* electricParticles = nullptr;
    platform::GameObject* hitParticles = nullptr;
    platform::GameObject* trailObject = nullptr;
    platform::GameObject* trailPushedObject = nullptr;

    platform::Rigidbody* rb = nullptr;
    platform::Animator* anim = nullptr;
    platform::ModelRenderer* model = nullptr;  // the runner's `smr`
    platform::TextRenderer* myName = nullptr;
    platform::WorldLabel* label = nullptr;  // on `character`: the name, flag and bubble as one group
    platform::SpriteRenderer* flag = nullptr;
    platform::SpriteRenderer* emojiIcon = nullptr;
    platform::TrailRenderer* trailRend = nullptr;
    platform::TrailRenderer* trailRendPushed = nullptr;
    platform::AudioSource* audioSource = nullptr;
};

// Builds the body under `parent` (nullptr: a root object) at the parent's origin.
RunnerBody BuildRunnerBody(platform::Scene& scene, const RunnerBodySettings& settings,
                           platform::GameObject* parent = nullptr);

// Sets the editor fields both runner kinds share from a built body. `Runner` is PlayerScript
// or ComputerScript.
template <class Runner>
void WireRunnerBody(Runner& runner, const RunnerBody& body) {
    runner.character = body.character;
    runner.rb = body.rb;
    runner.shadow = body.shadow;
    runner.magicPoof = body.magicPoof;
    runner.electricParticles = body.electricParticles;
    runner.rightTest = body.rightTest;
    runner.leftTest = body.leftTest;
    runner.myName = body.myName;
    runner.trampolineSplash = body.trampolineSplash;
    runner.trailRend = body.trailRend;
    runner.anim = body.anim;
    runner.smr = body.model;
    runner.crown = body.crown;
    runner.emojiBubble = body.emojiBubble;
    runner.emojiIcon = body.emojiIcon;
    runner.flag = body.flag;
    runner.hitParticles = body.hitParticles;
    runner.audioSource = body.audioSource;
}

}  // namespace scene
