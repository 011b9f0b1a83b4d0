#pragma once
// Prepares the 3D scene's first frame while the loading overlay hides it and the game only
// waits behind it (ScreenCover::waiting). A software GL, and many a phone's driver, builds a
// program's machine code for each combination of blend, depth, vertex layout, texture and
// framebuffer state at the first draw that uses it: close to a second for the whole scene,
// which would otherwise all land on the frame the overlay lifts. So every pass of a frame is
// drawn here, through the renderer's own pass code, into a tiny offscreen target of the scene
// target's formats with nothing culled, then shown on the screen's back buffer (both ways of
// scaling) before the covered frame clears it: the programs meet the states of a real frame;
// textures, meshes, the static batches and the models are built and uploaded, and world text
// gets its glyphs. Nothing of it reaches the screen. The passes are spread over frames within a
// budget, at most one slow pass a frame, so a frame stays inside the 1/3 s the game's clock
// counts in full and the wait loses nothing. One round per waiting window: the next window (a
// new level) warms afresh.
namespace platform {
class Camera;
class Scene;
}  // namespace platform

#include "platform/render/SceneTarget.h"

namespace platform::render {

class Renderer;

class RendererWarmup {
public:
    // This frame's share of the round, before the covered frame clears the screen.
    void Step(Renderer& renderer, Scene& scene, Camera& camera);
    // A frame outside a waiting window.
    void Rest() { next_ = 0; }
    bool roundDone() const;

private:
    void RunStep(Renderer& renderer, Scene& scene, int step);

    SceneTarget target_;
    int next_ = 0;  // the next step of this window's round
};

}  // namespace platform::render
