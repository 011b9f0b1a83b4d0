/*
 * Reads a runner's distance through Runner and settles a tied lead by list order.
 */
#include "runners/LeaderCrown.h"

#include "platform/core/GameObject.h"
#include "runners/Runner.h"

namespace runners {

float RunnerDistance(const platform::GameObject* runner) { return Runner::DistanceOf(runner); }

bool FirstAmongLevelRunners(const platform::GameObject* self, float distance, const std::vector<platform::GameObject*>& allRunners) {
    for (const platform::GameObject* runner : allRunners) {
        // Reaching self ends the search, so level runners later in the list don't count.
        if (runner == self) return true;
        if (runner && RunnerDistance(runner) == distance) return false;
    }
    return true;
}

}  // namespace runners
