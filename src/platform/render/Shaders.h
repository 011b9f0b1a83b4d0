#pragma once
// The renderer's GLSL sources, all `#version 300 es` (rewritten for a desktop core context).
namespace platform::render::shaders {

extern const char* const kSceneVertex;      // meshes, models (instanced, skinned, animated)
extern const char* const kSceneFragment;    // lit / unlit with texture, tints, fog
extern const char* const kWaterVertex;
extern const char* const kWaterFragment;    // waves, foam near what stands in the water, sky reflection
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;      // gradient by view elevation, sun glow
extern const char* const kBillboardVertex;  // sprites, world text, particles, trails, blob shadows (world space)
extern const char* const kBillboardFragment;
extern const char* const kOverlayVertex;    // screen space: UI, stats, speed streaks
extern const char* const kOverlayFragment;
extern const char* const kStreakFragment;

}  // namespace platform::render::shaders
