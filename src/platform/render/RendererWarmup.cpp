#include "platform/render/RendererWarmup.h"

#include <chrono>

#include "platform/render/Billboards.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiRenderer.h"

namespace platform::render {
namespace {

// The warm-up target's side: small enough to cost nothing to fill. A software GL builds its
// samplers apart for textures of power-of-two sides and others (the sea samples the depth, the
// upscale the colour), so each side takes after the real target's buffers.
int SideLike(int realSide) { return (realSide & (realSide - 1)) == 0 ? 16 : 18; }
// A frame stops taking steps past this: one step (a pass meeting many new states at once) may
// run on, and the game's clock counts frames of up to 1/3 s in full.
constexpr double kBudgetMs = 120.0;
// A step longer than this met new states (the driver built code for them): the frame takes no
// further step, so two of those never add up in one frame.
constexpr double kLongStepMs = 30.0;

using ScenePass = Renderer::ScenePass;
constexpr int kScenePasses = static_cast<int>(ScenePass::Count);
// After the scene passes: the resolve and the upscale at the same size, the upscale scaled, the
// speed streaks, the images the UI does not show yet.
constexpr int kSteps = kScenePasses + 4;

}  // namespace

bool RendererWarmup::roundDone() const { return next_ >= kSteps; }

void RendererWarmup::Step(Renderer& renderer, Scene& scene, Camera& camera) {
    if (roundDone()) return;
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const RenderStats kept = renderer.stats_;
    renderer.SetupView(scene, &camera);
    renderer.frame_.SeeEverything();
    renderer.EnsureTargets();
    target_.Ensure(SideLike(renderer.sceneTarget_.bufferWidth()), SideLike(renderer.sceneTarget_.bufferHeight()),
                   renderer.sceneTarget_.samples());
    if (next_ == 0) renderer.billboards_->Begin(renderer.frame_);
    renderer.BindSceneTarget(target_);
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    while (!roundDone()) {
        const auto stepStarted = Clock::now();
        RunStep(renderer, scene, next_++);
        const auto now = Clock::now();
        if (ms(now - stepStarted) > kLongStepMs || ms(now - started) > kBudgetMs) break;
    }
    renderer.target_ = &renderer.sceneTarget_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDepthMask(GL_TRUE);  // the covered frame clears the screen's depth too
    renderer.stats_ = kept;
}

void RendererWarmup::RunStep(Renderer& renderer, Scene& scene, int step) {
    if (step < kScenePasses) {
        auto pass = static_cast<ScenePass>(step);
        // Particles and trails are simulated as they are drawn: the warm-up leaves them be and
        // puts a sample in every billboard layer instead.
        if (pass == ScenePass::Effects) {
            renderer.billboards_->AddLayerSamples(renderer.font_);
        } else if (pass == ScenePass::FadingModels) {
            // Every prop that can fade does, so the fading passes meet each model's states.
            renderer.frame_.nearFadeStart = 0.0f;
            renderer.frame_.nearFadeEnd = 1e30f;
            renderer.DrawScenePass(scene, ScenePass::Models);
            renderer.DrawScenePass(scene, pass);
        } else {
            renderer.DrawScenePass(scene, pass);
        }
        return;
    }
    switch (step - kScenePasses) {
        case 0:
            target_.Resolve();
            renderer.Upscale(target_, target_.width(), target_.height());
            break;
        case 1:
            renderer.Upscale(target_, target_.width() * 2, target_.height() * 2);
            break;
        case 3:
            // Into the screen, as the UI draws: the race's controls that appear at GO.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, renderer.width_, renderer.height_);
            renderer.ui_->WarmHiddenImages(scene, renderer.width_, renderer.height_, renderer.overlayShader_, renderer.textures_);
            break;
        default:
            // Into the screen, as in the race: a software GL builds its blending code apart for
            // each kind of colour buffer, and the screen's is not the scene target's (drawn there,
            // the race's first streak frame built its own, about 100 ms). The covered frame
            // clears the screen after the warm-up.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, target_.width(), target_.height());
            renderer.DrawStreaks(0.0f, 0.0f);
            break;
    }
    // The scene passes that may follow in this frame draw into the warm-up's target again.
    renderer.BindSceneTarget(target_);
}

}  // namespace platform::render
