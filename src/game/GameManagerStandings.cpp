// Standings every 0.2 s and pacing every 2 s while a race runs.
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/Label.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"

namespace game {

namespace {
// A lead of this much over the runner in the next place brings the last three AI runners back.
constexpr float catchUpLead = 75.0f;
}  // namespace

void GameManager::GetRunnerPositions() {
    for (platform::GameObject* runner : Runners) {
        if (!runner) continue;
        if (auto* ai = runner->GetComponent<runners::ComputerScript>()) {
            ai->GetRunnerPosition(Runners);
            continue;
        }
        auto* player = runner->GetComponent<runners::PlayerScript>();
        if (!player) continue;
        player->GetRunnerPosition(Runners);

        // Places as they stand now: AI runners later in the list still carry last pass's place.
        float leaderSlot = 0.0f;
        bool runaway = false;
        const track::LeaderDistances& l = race.leaders;
        switch (player->position) {
            case 1: leaderSlot = l.firstPosition; runaway = l.firstPosition - l.secondPosition >= catchUpLead; break;
            case 2: leaderSlot = l.secondPosition; runaway = l.secondPosition - l.thirdPosition >= catchUpLead; break;
            case 3: leaderSlot = l.thirdPosition; runaway = l.thirdPosition - l.fourthPosition >= catchUpLead; break;
            default: break;
        }
        if (!runaway) continue;
        for (platform::GameObject* other : Runners) {
            auto* ai = other ? other->GetComponent<runners::ComputerScript>() : nullptr;
            if (ai && ai->position >= 14 && ai->position <= 16) ai->TeleportTo(leaderSlot - platform::Random::Range(15.0f, 40.0f));
        }
    }
}

void GameManager::AdjustRacerSpeeds() {
    for (platform::GameObject* runner : Runners) {
        if (!runner) continue;
        if (auto* ai = runner->GetComponent<runners::ComputerScript>()) {
            ai->UpdateSpeed();
        } else if (auto* player = runner->GetComponent<runners::PlayerScript>()) {
            player->UpdateSpeed();
        }
    }
}

void GameManager::ShowPlayerPlace(const std::string& text) {
    if (playerPosition) playerPosition->SetText(text);
}

}  // namespace game
