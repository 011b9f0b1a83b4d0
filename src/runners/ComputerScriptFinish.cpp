// An AI runner's place in the standings, its finish celebration and its emoji bubble.
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "runners/ComputerScript.h"
#include "runners/LeaderCrown.h"
#include "runners/PlayerScript.h"
#include "track/RaceState.h"

using namespace platform;

namespace runners {

namespace {
const SpritePtr* RandomSprite(const std::vector<SpritePtr>& sprites) {
    if (sprites.empty()) return nullptr;
    return &sprites[static_cast<size_t>(Random::Range(0, static_cast<int>(sprites.size()) - 1))];
}
}  // namespace

void ComputerScript::GetRunnerPosition(const std::vector<GameObject*>& allRunners) {
    const int oldPosition = position;
    CountPlace(allRunners);
    if (!race) return;

    const bool bubbleUp = emojiBubble->activeSelf();
    // The slots are written whether or not this runner has finished or is out.
    switch (position) {
        case 1:
            race->leaders.firstPosition = distanceTravelled;
            // Taking the lead from second place teases, only while nobody has finished.
            if (oldPosition == 2 && race->finishedPosition == 0 && !bubbleUp) {
                if (const SpritePtr* tease = RandomSprite(race->emojisTease)) ShowEmoji(*tease);
            }
            break;
        case 2: race->leaders.secondPosition = distanceTravelled; break;
        case 3: race->leaders.thirdPosition = distanceTravelled; break;
        case 4: race->leaders.fourthPosition = distanceTravelled; break;
        default: break;
    }

    // The crown marks the leader; once anyone has finished no AI runner gets it anew.
    const bool bubbleNowUp = emojiBubble->activeSelf();
    if (finishedRace) {
        if (crown->activeSelf()) crown->SetActive(false);
    } else if (position == 1 && !sharesLeadWithEarlier) {
        if (!crown->activeSelf() && !bubbleNowUp && race->finishedPosition == 0) crown->SetActive(true);
    } else if (crown->activeSelf()) {
        crown->SetActive(false);
    }
}

void ComputerScript::FinishSequence() {
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
    anim->SetBool("IsRunning", false);
    if (finishPosition <= 3)
        anim->SetBool("IsDancing", true);
    else
        anim->Play(Random::Range(0, 1) == 0 ? "Upset" : "Idle", 0);
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
    character->transform().SetLocalEulerAngles({0, 0, 90});
    Transform& t = transform();
    t.SetEulerAngles({0, t.EulerAngles().y, -90});
    const Vector3 p = t.Position();
    t.SetPosition({p.x, 0, p.z});
}

void ComputerScript::ShowEmoji(const SpritePtr& sprite) {
    // An emoji that is showing stays and runs out its own time.
    if (!emojiBubble || emojiBubble->activeSelf()) return;
    myName->SetEnabled(false);
    SetActive(crown, false);
    flag->SetEnabled(false);
    emojiIcon->sprite = sprite;
    emojiBubble->SetActive(true);
    StartRoutine("FinishEmojiDisplay", FinishEmojiDisplay(2.0f));
}

Routine ComputerScript::FinishEmojiDisplay(float /*delay*/) {
    // Always two seconds, whatever the caller passes.
    co_await Wait(2.0f);
    myName->SetEnabled(true);
    SetActive(emojiBubble, false);
    flag->SetEnabled(true);
    if (position == 1 && !sharesLeadWithEarlier) SetActive(crown, true);
}

void ComputerScript::DisplayLaughEmoji() {
    // The chance is the caller's.
    if (!race) return;
    if (const SpritePtr* laugh = RandomSprite(race->emojisLaugh)) ShowEmoji(*laugh);
}

void ComputerScript::DisplayTeaseEmoji() {
    if (emojiBubble->activeSelf()) return;
    // The draw is made only when the bubble is down.
    if (Random::Range(0, 9) > 4) return;
    if (!race) return;
    if (const SpritePtr* tease = RandomSprite(race->emojisTease)) ShowEmoji(*tease);
}

}  // namespace runners
