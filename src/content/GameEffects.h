#pragma once
// The looks of the game's particle effects, by the effect names its templates give their
// particle systems, handed to the renderer.

namespace content {

// Before the renderer starts (RegisterRenderContent does it).
void RegisterEffectStyles();

}  // namespace content
