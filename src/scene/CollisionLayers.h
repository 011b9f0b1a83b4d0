#pragma once
// Which physics layers meet. A pair that no handler listens to costs the physics step a test
// every frame, so each layer meets only the layers whose contacts somebody reacts to. Queries
// (overlaps and casts) take their own masks and are not affected.

namespace scene {

// The AI runners' look-ahead detectors; no runner or prop dispatches on it.
inline constexpr int LayerDetector = 2;

void ConfigureCollisionLayers();

}  // namespace scene
