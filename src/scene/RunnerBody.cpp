#include "scene/RunnerBody.h"

#include "content/RunnerAnimator.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Resources.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/ParticleSystem.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "platform/visual/WorldLabel.h"
#include "platform/visual/TrailRenderer.h"
#include "track/RunnerLayers.h"

using namespace platform;

namespace scene {

namespace {


GameObject* Child(Scene& scene, const char* name, GameObject* parent, Vector3 localPosition,
                  Vector3 localEuler = Vector3::zero()) {
    GameObject* o = scene.CreateGameObject(name, parent);
    o->layer = parent->layer;
    o->transform().SetLocalPosition(localPosition);
    o->transform().SetLocalEulerAngles(localEuler);
    return o;
}

// An effect object that starts inactive and plays whenever it is switched on.
GameObject* Effect(Scene& scene, const char* name, GameObject* parent, const char* effect, Color color,
                   int burst, float lifetime, float speed, float size, float gravity) {
    GameObject* o = Child(scene, name, parent, Vector3::zero());
    o->SetActive(false);  // components added to an inactive object wake when it is switched on
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->effect = effect;
    ps->startColor = color;
    ps->burst = burst;
    ps->duration = 0.3f;
    ps->rate = 0.0f;
    ps->startLifetime = lifetime;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->gravity = gravity;
    ps->playOnAwake = true;  // the runners restart an effect by switching its object off and on
    return o;
}

TrailRenderer* Trail(Scene& scene, const char* name, GameObject* parent, Color color, GameObject*& object) {
    object = Child(scene, name, parent, {0, 1.0f, 0});
    auto* trail = object->AddComponent<TrailRenderer>();
    trail->emitting = false;
    trail->time = 0.35f;
    trail->startWidth = 0.7f;
    trail->startColor = color;
    trail->endColor = Color(color.r, color.g, color.b, 0.0f);
    return trail;
}

}  // namespace

RunnerBody BuildRunnerBody(Scene& scene, const RunnerBodySettings& settings, GameObject* parent) {
    RunnerBody body;

    // Root: the runner frame (0, yaw, -90) with the body and the sound.
    GameObject* root = scene.CreateGameObject(settings.name, parent);
    root->tag = "Runner";
    root->layer = track::LayerRunner;
    root->transform().SetLocalEulerAngles({0, 0, -90});
    body.root = root;
    body.rb = root->AddComponent<Rigidbody>();
    body.rb->SetMass(1.0f);
    body.rb->SetUseGravity(false);
    body.rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    // The runner sets its own heading every frame; contacts must not spin it.
    body.rb->SetFreezeRotation(true);
    body.audioSource = root->AddComponent<AudioSource>();
    body.audioSource->spatial = true;  // heard from the camera

    // The model stands upright inside the rolled frame; its local Y is the sideways offset.
    GameObject* character = Child(scene, "character", root, Vector3::zero(), {0, 0, 90});
    body.character = character;
    character->AddComponent<CapsuleCollider>(settings.capsuleRadius, settings.capsuleHeight, 1,
                                             Vector3{0, settings.capsuleClearance + settings.capsuleHeight * 0.5f, 0});
    body.model = character->AddComponent<ModelRenderer>();
    body.model->model = "runner";
    body.model->texture = settings.bodyTexture;
    body.model->variant = settings.variant;
    body.anim = character->AddComponent<Animator>(content::RunnerAnimator());

    // Blob shadow: the runner scales the `shadow` object (0.15 on the ground); the disc under
    // it is 6.5 m across at scale 1, so that gives a 1 m shadow.
    body.shadow = Child(scene, "shadow", character, {0, 0.05f, 0});
    body.shadow->transform().SetLocalScale({0.15f, 0.2f, 0.15f});
    GameObject* blob = Child(scene, "blob", body.shadow, Vector3::zero());
    blob->transform().SetLocalScale({6.5f, 1.0f, 6.5f});
    auto* blobModel = blob->AddComponent<ModelRenderer>();
    blobModel->model = "shadow";
    blobModel->castShadows = false;

    // Name label with its flag above; the runner turns the label toward the camera.
    body.nameLabel = Child(scene, "myName", character, {0, settings.nameHeight, 0});
    body.myName = body.nameLabel->AddComponent<TextRenderer>();
    body.myName->characterSize = 0.45f;
    body.myName->faceCamera = false;
    body.flagObject = Child(scene, "flag", body.nameLabel, {0, 0.5f, 0});
    body.flag = body.flagObject->AddComponent<SpriteRenderer>();
    body.flag->size = {0.6f, 0.41f};
    body.flag->faceCamera = true;
    const std::vector<SpritePtr>& flags = Resources::LoadSprites("Textures/flags");
    if (flags.size() > 20) body.flag->sprite = flags[20];

    body.crown = Child(scene, "crown", character, {0, settings.nameHeight + 0.95f, 0});
    body.crown->AddComponent<ModelRenderer>()->model = "crown";
    body.crown->SetActive(false);

    body.emojiBubble = Child(scene, "emojiBubble", character, {0, settings.nameHeight + 0.45f, 0});
    auto* bubble = body.emojiBubble->AddComponent<SpriteRenderer>();
    bubble->sprite = Resources::LoadSprite("Textures/ui/circle");
    bubble->size = {1.2f, 1.2f};
    body.emojiIconObject = Child(scene, "emojiIcon", body.emojiBubble, Vector3::zero());
    body.emojiIcon = body.emojiIconObject->AddComponent<SpriteRenderer>();
    body.emojiIcon->size = {0.95f, 0.95f};
    body.emojiIcon->sortingOrder = 1;
    body.emojiBubble->SetActive(false);

    // Name, flag and bubble are drawn as one label group of a steady size on screen.
    body.label = character->AddComponent<WorldLabel>();
    body.label->anchorOffset = {0, settings.nameHeight, 0};
    body.label->name = body.myName;
    body.label->flag = body.flag;
    body.label->bubble = bubble;
    body.label->icon = body.emojiIcon;

    // Effects.
    body.trampolineSplash =
        Effect(scene, "trampolineSplash", character, "trampolineSplash", Color::Hex(0xdff4ff), 40, 0.9f, 7.0f, 0.25f, 1.0f);
    body.magicPoof = Effect(scene, "magicPoof", character, "pickupBurst", Color::Hex(0xffe36b), 30, 0.6f, 4.0f, 0.3f, 0.0f);
    body.magicPoof->transform().SetLocalPosition({0, 1.0f, 0});
    body.electricParticles =
        Effect(scene, "electricParticles", character, "sparks", Color::Hex(0x7fe8ff), 0, 0.3f, 2.0f, 0.15f, 0.0f);
    body.electricParticles->transform().SetLocalPosition({0, 1.0f, 0});
    if (auto* sparks = body.electricParticles->GetComponent<ParticleSystem>()) {
        sparks->loop = true;  // crackles for as long as the speed lasts
        sparks->rate = 40.0f;
    }
    body.hitParticles = Effect(scene, "hitParticles", root, "hit", Color::Hex(0xffffff), 25, 0.5f, 6.0f, 0.25f, 0.5f);
    body.trailRend = Trail(scene, "trail", character, Color::Hex(0x9ff3ff), body.trailObject);
    body.trailRendPushed = Trail(scene, "trailPushed", character, Color::Hex(0xff9f6b), body.trailPushedObject);

    // Probes at the runner's sides (local Y is to the right).
    body.rightTest = Child(scene, "rightTest", root, {0, settings.probeOffset, 0});
    body.leftTest = Child(scene, "leftTest", root, {0, -settings.probeOffset, 0});
    return body;
}

}  // namespace scene
