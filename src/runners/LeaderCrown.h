#pragma once
// The leader's crown goes to one runner. Runners level for the lead share place 1; of them
// only the first in the runners' list wears the crown, so a pack running side by side at the
// front never shows two.
#include <vector>

namespace platform {
class GameObject;
}

namespace runners {

// The distance along the track of a runner's object (its AI or player script); 0 without one.
float RunnerDistance(const platform::GameObject* runner);

// True when no runner before `self` in `allRunners` stands level with `distance`.
bool FirstAmongLevelRunners(const platform::GameObject* self, float distance, const std::vector<platform::GameObject*>& allRunners);

}  // namespace runners
