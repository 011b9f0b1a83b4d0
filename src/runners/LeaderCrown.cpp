#include "runners/LeaderCrown.h"

#include "platform/core/GameObject.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"

float RunnerDistance(const platform::GameObject* runner) {
    if (!runner) return 0.0f;
    if (auto* ai = runner->GetComponent<ComputerScript>()) return ai->distanceTravelled;
    if (auto* player = runner->GetComponent<PlayerScript>()) return player->distanceTravelled;
    return 0.0f;
}

bool FirstAmongLevelRunners(const platform::GameObject* self, float distance, const std::vector<platform::GameObject*>& allRunners) {
    for (const platform::GameObject* runner : allRunners) {
        if (runner == self) return true;
        if (runner && RunnerDistance(runner) == distance) return false;
    }
    return true;
}
