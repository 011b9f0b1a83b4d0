/*
 * Turns what a detector touches into its runner's three side flags. Obstacles and walls block this
 * detector's side; pickups and small trampolines may attract instead, which rewrites all three
 * flags. Nothing happens on leaving a trigger, so here only Attract clears a flag.
 */
#include "runners/AICollider.h"

#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "runners/ComputerScript.h"
#include "track/RaceState.h"
#include "track/RunnerLayers.h"

using namespace platform;

namespace runners {

void AICollider::Start() { cpuScript = GetComponentInParent<ComputerScript>(); }

void AICollider::OnTriggerEnter(Collider& other) {
    if (!cpuScript) return;
    switch (other.gameObject()->layer) {
        case track::LayerObstacle:
        case track::LayerWall: SetSide(true); break;
        case track::LayerPowerup:
            if (Random::Range(0, 9) < 7) Attract();
            break;
        case track::LayerSmallTrampoline: {
            // Near the end a trampoline is avoided like an obstacle.
            const track::RaceState* race = cpuScript->race;
            // With a total distance of 1000, this applies beyond 900.
            if (race && cpuScript->distanceTravelled > 0.9f * race->totalDistance)
                SetSide(true);
            else if (Random::Range(0, 9) < 5)
                Attract();
            break;
        }
        default: break;
    }
}

void AICollider::Attract() {
    const int mine = static_cast<int>(colType);
    // For the left detector (0) the flags become false, true, true.
    for (int side = 0; side < 3; ++side) cpuScript->SetObstacleFlag(side, side != mine);
}

void AICollider::SetSide(bool blocked) { cpuScript->SetObstacleFlag(static_cast<int>(colType), blocked); }

}  // namespace runners
