// The runner body shared by the player's and the AI runners.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/ParticleSystem.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "platform/visual/TrailRenderer.h"
#include "scene/RunnerBody.h"

using namespace platform;

namespace {

// Builds one body and checks it in three stages: parts and names as built, then the pose once the
// root is turned into a runner's frame, then what starts switched off.
TEST(RunnerBody, BuildsTheNamedTreeInTheRunnerFrame) {
    Scene scene;
    auto texture = std::make_shared<Texture>("body", 4, 4);
    scene::RunnerBodySettings settings;
    settings.name = "Runner";
    settings.bodyTexture = texture;
    const scene::RunnerBody body = scene::BuildRunnerBody(scene, settings);
    GameObject* root = body.root;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag, "Runner");
    EXPECT_EQ(root->layer, 13);
    // The returned struct must point at the components on the root itself, not at others of the
    // same type further down.
    ASSERT_EQ(root->GetComponent<Rigidbody>(), body.rb);
    EXPECT_FALSE(body.rb->useGravity());
    EXPECT_EQ(body.rb->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    EXPECT_EQ(root->GetComponent<AudioSource>(), body.audioSource);

    // Names as the runners and the rigs look them up.
    for (const char* name : {"character", "rightTest", "leftTest", "hitParticles", "character/shadow",
                             "character/myName", "character/myName/flag", "character/crown", "character/emojiBubble",
                             "character/emojiBubble/emojiIcon", "character/trampolineSplash", "character/magicPoof",
                             "character/electricParticles", "character/trail", "character/trailPushed"})
        EXPECT_NE(root->transform().Find(name), nullptr) << name;

    // The body's collider sits on the model, on the runners' layer, and is solid.
    auto* capsule = body.character->GetComponent<CapsuleCollider>();
    // The collider is looked up on the model child while the rigidbody sits on the root. The
    // attachedRigidbody check below proves that the two are joined across that parent link, so
    // contacts on the model move the whole runner.
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(body.character->layer, 13);
    EXPECT_FALSE(capsule->isTrigger());
    EXPECT_EQ(capsule->attachedRigidbody(), body.rb);
    EXPECT_EQ(body.model->model, "runner");
    EXPECT_EQ(body.model->texture, texture);
    EXPECT_TRUE(body.anim->HasState("Run"));
    EXPECT_TRUE(body.anim->HasState("KnockedBack"));

    // In a runner's frame (0, yaw, -90) the model stands upright and the probes lie to the
    // runner's right and left.
    root->transform().SetEulerAngles({0, 90, -90});
    // A dot product of 1 between two unit vectors means they point the same way. The root is
    // rolled by -90 here, so the model can only be upright if its own local rotation undoes that
    // roll.
    EXPECT_NEAR(Vector3::Dot(body.character->transform().Up(), Vector3::up()), 1.0f, 1e-5f);
    // Subtracting the root's position leaves just the probe's offset in world axes, with the
    // root's rotation applied.
    const Vector3 right = body.rightTest->transform().Position() - root->transform().Position();
    const Vector3 left = body.leftTest->transform().Position() - root->transform().Position();
    EXPECT_NEAR(right.z, -settings.probeOffset, 1e-4f);  // facing +X, the right is -Z
    EXPECT_NEAR(left.z, settings.probeOffset, 1e-4f);
    EXPECT_NEAR(body.nameLabel->transform().Position().y, settings.nameHeight, 1e-4f);

    // Shown only when the game asks.
    EXPECT_FALSE(body.crown->activeSelf());
    EXPECT_FALSE(body.emojiBubble->activeSelf());
    EXPECT_FALSE(body.magicPoof->activeSelf());
    // The trails are held back by their emitting flag, unlike the parts above, which are inactive
    // objects.
    EXPECT_FALSE(body.trailRend->emitting);
    EXPECT_FALSE(body.trailRendPushed->emitting);
}

// The game restarts an effect by switching its object off and on, so each activation has to start
// the particles again without a separate play call.
TEST(RunnerBody, AnEffectReplaysEachTimeItIsSwitchedOn) {
    Scene scene;
    const scene::RunnerBody body = scene::BuildRunnerBody(scene, {});
    for (GameObject* effect : {body.trampolineSplash, body.magicPoof, body.electricParticles, body.hitParticles}) {
        // Brings every effect to the same state first, whether it was built active or not, so the
        // off and on below is exactly one new activation.
        effect->SetActive(true);
        auto* ps = effect->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr) << effect->name;
        // Read after the first activation and compared by difference: a count of 1 here must
        // become 2, whatever the effect played while being built.
        const unsigned plays = ps->playCount();
        effect->SetActive(false);
        effect->SetActive(true);
        EXPECT_EQ(ps->playCount(), plays + 1) << effect->name;
        EXPECT_TRUE(ps->isEmitting()) << effect->name;
    }
}

}  // namespace
