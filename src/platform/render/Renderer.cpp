/*
 * Draws one frame of a scene: the world into an offscreen target at the render scale, then that
 * picture stretched over the window, with the screen effects and the UI on top at full size.
 * SetupView turns the camera, light and environment into frame_, which the passes then read, so it
 * runs before any of them. While an opaque cover hides the world, the scene is not drawn, and
 * frames spent waiting prepare its first picture instead. Init has to succeed before Render is
 * called, as it makes the shaders, buffers and helpers used here.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Billboards.h"
#include "platform/render/RendererTypes.h"
#include "platform/render/RendererWarmup.h"
#include "platform/render/ParticleEffects.h"
#include "platform/render/Shaders.h"
#include "platform/render/Trails.h"
#include "platform/render/UiRenderer.h"
#include "platform/visual/Camera.h"
#include "platform/visual/Environment.h"
#include "platform/visual/Light.h"
#include "platform/visual/ScreenCover.h"
#include "platform/visual/ScreenEffects.h"
#include "platform/ui/Image.h"

namespace platform::render {
namespace {

void Copy3(float* out, Color c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
}

// A point is inside the clip volume where -w <= r <= w, so w + r and w - r are planes that are
// positive inside. Dividing by the normal's length turns the plane's value into metres, which
// Visible compares with a radius. glm indexes by column first, hence the row gathered from four
// columns.
glm::vec4 Plane(const glm::mat4& m, int row, float sign) {
    glm::vec4 r(m[0][row], m[1][row], m[2][row], m[3][row]);
    glm::vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
    glm::vec4 p = w + sign * r;
    float len = glm::length(glm::vec3(p));
    return len > 0 ? p / len : p;
}

// Shares of the distance to the camera's focus over which props in between fade out.
constexpr float kNearFadeStartShare = 0.75f;
constexpr float kNearFadeEndShare = 1.0f;
constexpr float kNearFadeMinFocus = 3.0f;  // a first-person camera has nothing in between
// Above this share of the camera's height over its focus, props fade from further away.
constexpr float kOverheadHeightShare = 0.6f;
constexpr float kOverheadGoneShare = 1.0f;
constexpr float kOverheadWholeShare = 1.3f;
constexpr float kOverheadMinRise = 1.5f;
// Behind the loading overlay the scene target's buffers are made this much of the screen
// larger than the render scale, so the scale chooser's next steps up (0.05 each) still fit.
constexpr float kScaleHeadroom = 0.1f;

}  // namespace

// A sphere is rejected only when it lies wholly behind one plane. Near a corner of the view it may
// pass while just outside, which costs a draw but never loses something visible.
bool FrameView::Visible(Vector3 c, float radius) const {
    for (const glm::vec4& p : frustum)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

void FrameView::SeeEverything() {
    // With a zero normal and a huge offset each plane gives 1e30 for any point, so Visible holds
    // everywhere.
    for (glm::vec4& p : frustum) p = glm::vec4(0.0f, 0.0f, 0.0f, 1e30f);
    pixelsPerUnitAtOneMetre = 1e30f;
    nearFadeStart = nearFadeEnd = 0.0f;
    // No time passes in such a view, so particles updated with it neither age nor move.
    deltaTime = 0.0f;
}

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // The GL context must still be current when the renderer is destroyed, as the buffer is
    // deleted through it.
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool Renderer::Init(int width, int height) {
    width_ = width;
    height_ = height;
    // The chain stops at the first shader that fails, and Init then returns before any of the
    // helpers exist.
    bool ok = sceneShader_.Build("scene", shaders::kSceneVertex, shaders::kSceneFragment) &&
              skinnedShader_.Build("skinned", shaders::kSceneVertex, shaders::kSceneFragment, "#define SKINNED\n") &&
              waterShader_.Build("water", shaders::kWaterVertex, shaders::kWaterFragment) &&
              skyShader_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment) &&
              billboardShader_.Build("billboard", shaders::kBillboardVertex, shaders::kBillboardFragment) &&
              overlayShader_.Build("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment) &&
              streakShader_.Build("streaks", shaders::kOverlayVertex, shaders::kStreakFragment);
    if (!ok) return false;
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    maxSamples_ = std::max(1, static_cast<int>(maxSamples));
    // A missing font is logged but does not stop the renderer from starting.
    if (!font_.Load()) Log::Error("text will not be drawn: no font");

    // A triangle covering the screen, for the sky and full-screen passes.
    std::vector<Vertex> v(3);
    // The long edge runs from (3, -1) to (-1, 3) and passes through (1, 1), so the whole square
    // from -1 to 1 lies inside. One triangle also has no diagonal seam across the screen.
    const float corners[3][2] = {{-1, -1}, {3, -1}, {-1, 3}};
    for (int i = 0; i < 3; ++i) {
        v[static_cast<size_t>(i)] = Vertex{};
        v[static_cast<size_t>(i)].px = corners[i][0];
        v[static_cast<size_t>(i)].py = corners[i][1];
    }
    fullscreen_.Upload(v, {0, 1, 2});
    glGenBuffers(1, &instanceBuffer_);

    billboards_ = std::make_unique<Billboards>();
    particles_ = std::make_unique<ParticleEffects>();
    trails_ = std::make_unique<Trails>();
    ui_ = std::make_unique<UiRenderer>();
    warmup_ = std::make_unique<RendererWarmup>();
    instances_.reserve(4096);
    modelDraws_.reserve(4096);
    figureDraws_.reserve(64);
    // A ring of the last 60 frame times. Its size is used as a modulus in Render, so it must not
    // be empty.
    frameTimes_.assign(60, 0.0f);
    return true;
}

void Renderer::Resize(int width, int height) {
    width_ = width;
    height_ = height;
}

glm::ivec2 Renderer::ScenePixels(float scale) const {
    // The clamp also bounds callers that ask for more than the full size. A 1920 x 1080 window at
    // 0.7 gives 1344 x 756.
    scale = std::clamp(scale, 0.25f, 1.0f);
    return {static_cast<int>(std::lround(width_ * scale)), static_cast<int>(std::lround(height_ * scale))};
}

void Renderer::EnsureTargets() {
    const glm::ivec2 size = ScenePixels(renderScale);
    sceneTarget_.Ensure(size.x, size.y, SamplesDrawn());
}

void Renderer::RefitTargets() {
    EnsureTargets();
    // At a render scale of 0.7 the buffers are sized for 0.8; at 0.95 the clamp in ScenePixels
    // stops them at the window's own size.
    const glm::ivec2 size = ScenePixels(renderScale + kScaleHeadroom);
    sceneTarget_.Refit(size.x, size.y);
}

int Renderer::SamplesDrawn() const {
    constexpr int kGpuSamples = 4;
    // A sample count set by hand wins; otherwise a software GL gets 1 and a GPU 4. Either way the
    // driver's maximum is the limit, so asking for 8 where it allows 4 gives 4.
    const int wanted = sceneSamples > 0 ? sceneSamples : GlIsSoftware() ? 1 : kGpuSamples;
    return std::clamp(wanted, 1, maxSamples_);
}

void Renderer::BindSceneTarget(const SceneTarget& target) {
    // Remembered for the water pass, which copies the depth of the target being drawn.
    target_ = &target;
    target.Bind();
    // Clearing obeys the depth mask, and the streaks leave it off at the end of a frame, so it
    // must be on before the clear. Colour is not cleared, as the sky fills the pixels left open.
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // engine front faces are clockwise on screen
}

// Render walks the enum from its first value, so the enum sets the order and not the cases here.
// The particles and trails only queue their quads in billboards_, so the Billboards pass has to
// come after them.
void Renderer::DrawScenePass(Scene& scene, ScenePass pass) {
    switch (pass) {
        case ScenePass::Opaque:
            DrawMeshes(scene, false);
            break;
        case ScenePass::Models:
            DrawModels(scene);
            break;
        case ScenePass::Sky:
            // The sky last among the opaque passes: the depth test leaves it only the open pixels.
            DrawSky();
            break;
        case ScenePass::Water:
            // The sea reads the depth of what stands in it for its foam.
            target_->CopyDepth();
            DrawWater(scene);
            break;
        case ScenePass::FadingModels:
            DrawFadingModels();  // over the sea behind them, under the labels
            break;
        case ScenePass::Labels:
            billboards_->CollectScene(scene, textures_, font_);
            break;
        case ScenePass::Effects:
            particles_->Update(scene, frame_, *billboards_);
            trails_->Update(scene, frame_, *billboards_);
            break;
        case ScenePass::Billboards:
            billboards_->Draw(billboardShader_, font_, textures_, stats_);
            break;
        case ScenePass::Count:
            break;
    }
}

void Renderer::Upscale(const SceneTarget& from, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.colorFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, from.width(), from.height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      from.width() == width ? GL_NEAREST : GL_LINEAR);
    // Binding to GL_FRAMEBUFFER sets both the read and the draw side, so what follows goes to the
    // window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Fills frame_ for the passes. When a target is given its sizes must already be settled, since the
// projection is fitted to them.
void Renderer::SetupView(Scene& scene, Camera* camera, const SceneTarget* target) {
    FrameView& f = frame_;
    f.width = width_;
    f.height = height_;
    f.time = static_cast<float>(scene.time().time);
    f.deltaTime = scene.time().deltaTime;
    Transform& t = camera->transform();
    Vector3 p = t.Position();
    Quaternion q = t.Rotation();
    f.cameraPosition = p;
    f.cameraForward = q * Vector3::forward();
    f.cameraRight = q * Vector3::right();
    f.cameraUp = q * Vector3::up();
    // A perspective needs a near plane above zero and a far plane beyond it, so bad camera values
    // are pulled to at least 1 cm and a gap of 1 m.
    f.nearClip = std::max(camera->nearClipPlane, 0.01f);
    f.farClip = std::max(camera->farClipPlane, f.nearClip + 1.0f);
    // Engine view: world to camera space (still left-handed, looking along +Z) ...
    glm::mat4 camWorld = glm::translate(glm::mat4(1.0f), glm::vec3(p.x, p.y, p.z)) * glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
    glm::mat4 engineView = glm::inverse(camWorld);
    // ... then Z flipped into GL's right-handed eye space, which looks along -Z.
    f.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * engineView;
    // A window without height, as when minimised, gets a square aspect instead of a division by
    // zero.
    float aspect = height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f;
    f.projection = glm::perspective(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)), aspect, f.nearClip, f.farClip);
    if (target && (target->drawnWidth() > target->width() || target->drawnHeight() > target->height())) {
        // The picture keeps the bottom-left width x height pixels of the drawn area, as it
        // would fill a target of its own; the projection goes on past it over the edge.
        const float sx = static_cast<float>(target->width()) / static_cast<float>(target->drawnWidth());
        const float sy = static_cast<float>(target->height()) / static_cast<float>(target->drawnHeight());
        glm::mat4 toEdge(1.0f);
        // Scales the picture and shifts it so that the left and bottom edges stay at -1. With 1344
        // of 1536 pixels kept, sx is 0.875 and the right edge lands at 0.875 - 0.125 = 0.75, which
        // is pixel 1344. The shift sits in the last column, so it is multiplied by w and still
        // holds after the perspective divide.
        toEdge[0][0] = sx;
        toEdge[1][1] = sy;
        toEdge[3][0] = sx - 1.0f;
        toEdge[3][1] = sy - 1.0f;
        f.projection = toEdge * f.projection;
    }
    f.viewProj = f.projection * f.view;
    // Measured on the window and not on the scaled target, so sizes judged with it don't change
    // with the render scale. At 1080 pixels and 60 degrees it is about 935, so something 1 metre
    // tall and 10 metres away covers about 94 pixels.
    f.pixelsPerUnitAtOneMetre = static_cast<float>(height_) * 0.5f / std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) * 0.5f);
    // Props between the camera and what it follows fade, most where they are nearest the camera.
    f.nearFadeStart = f.nearFadeEnd = 0.0f;
    // So high that no prop reaches it, which leaves the overhead fade off unless the camera is
    // well above its focus.
    f.overheadHeight = 1e9f;
    if (GameObject* focus = camera->focus.get()) {
        Vector3 target = focus->transform().Position();
        float d = (target - p).magnitude();
        if (d > kNearFadeMinFocus) {
            // With the focus 8 metres away the band runs from 6 to 8 metres.
            f.nearFadeStart = d * kNearFadeStartShare;
            f.nearFadeEnd = d * kNearFadeEndShare;
            float rise = p.y - target.y;
            if (rise > kOverheadMinRise) {
                // For a camera 10 metres above a focus at height 0 the limit is 6 metres. If the
                // focus is 12 metres away, the two distances below become 12 and 15.6.
                f.overheadHeight = target.y + rise * kOverheadHeightShare;
                f.overheadGone = d * kOverheadGoneShare;
                f.overheadWhole = d * kOverheadWholeShare;
            }
        }
    }
    // The rows give left and right, bottom and top, then near and far. They come from the final
    // viewProj, so the extra edge of a larger drawn area counts as in view.
    for (int i = 0; i < 3; ++i) {
        f.frustum[i * 2] = Plane(f.viewProj, i, 1.0f);
        f.frustum[i * 2 + 1] = Plane(f.viewProj, i, -1.0f);
    }

    // Sun and ambient from the first light; sky and sea from the environment, if any.
    auto& lights = scene.Registry<Light>();
    if (!lights.empty()) {
        Light* l = lights.back();  // the newest: the live track's sun over the scene's default
        // Stored pointing towards the light, against the way it shines.
        f.lightDirection = -(l->transform().Forward()).normalized();
        Copy3(f.lightColor, l->color * l->intensity);
        Copy3(f.ambientSky, l->ambient);
        Copy3(f.ambientGround, l->ambient * 0.6f);
    } else {
        f.lightDirection = Vector3{0.35f, 0.8f, -0.5f}.normalized();
    }
    auto& envs = scene.Registry<Environment>();
    Environment defaults;
    // Without an environment the camera's background colour stands in for the horizon, and the fog
    // is the same colour a quarter of the way to white. With a far plane at 100 metres the fog
    // starts no later than 40 and ends by 100.
    if (envs.empty()) {
        defaults.skyHorizon = camera->backgroundColor;
        defaults.fogColor = Color::Lerp(camera->backgroundColor, Color::white(), 0.25f);
        defaults.fogEnd = std::min(defaults.fogEnd, f.farClip);
        defaults.fogStart = std::min(defaults.fogStart, f.farClip * 0.4f);
    }
    const Environment& e = envs.empty() ? defaults : *envs.back();  // the live track's look wins
    Copy3(f.skyTop, e.skyTop);
    Copy3(f.skyHorizon, e.skyHorizon);
    Copy3(f.fogColor, e.fogColor);
    Copy3(f.waterDeep, e.waterDeep);
    Copy3(f.waterShallow, e.waterShallow);
    f.fogStart = e.fogStart;
    // A fog that ended beyond the far plane would let distant things be cut off while still partly
    // clear.
    f.fogEnd = std::min(e.fogEnd, f.farClip);
    f.waveHeight = e.waveHeight;
}

// glUniform calls write to the program in use, so the shader passed in must be the current one.
void Renderer::SetSceneUniforms(const Shader& s) {
    const FrameView& f = frame_;
    glUniformMatrix4fv(s.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniform1f(s.Uniform("uTime"), f.time);
    glUniform3f(s.Uniform("uCameraPos"), f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    glUniform3f(s.Uniform("uLightDir"), f.lightDirection.x, f.lightDirection.y, f.lightDirection.z);
    glUniform3f(s.Uniform("uLightColor"), f.lightColor[0], f.lightColor[1], f.lightColor[2]);
    glUniform3f(s.Uniform("uAmbientSky"), f.ambientSky[0], f.ambientSky[1], f.ambientSky[2]);
    glUniform3f(s.Uniform("uAmbientGround"), f.ambientGround[0], f.ambientGround[1], f.ambientGround[2]);
    glUniform3f(s.Uniform("uFogColor"), f.fogColor[0], f.fogColor[1], f.fogColor[2]);
    glUniform2f(s.Uniform("uFog"), f.fogStart, f.fogEnd);
    glUniform3f(s.Uniform("uSkyTop"), f.skyTop[0], f.skyTop[1], f.skyTop[2]);
    glUniform3f(s.Uniform("uSkyHorizon"), f.skyHorizon[0], f.skyHorizon[1], f.skyHorizon[2]);
    glUniform1i(s.Uniform("uTexture"), 0);
}

void Renderer::DrawSky() {
    skyShader_.Use();
    SetSceneUniforms(skyShader_);
    glm::mat4 inv = glm::inverse(frame_.viewProj);
    glUniformMatrix4fv(skyShader_.Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The sky is tested against depth but writes none, so the depth the water pass copies is that
    // of the solid things alone.
    glDepthMask(GL_FALSE);
    // The triangle's corners run counter-clockwise, which is a back face here, so culling would
    // drop it.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    fullscreen_.Draw();
    ++stats_.drawCalls;
    stats_.triangles += 1;
    glDepthMask(GL_TRUE);
}

void Renderer::Render(Scene& scene) {
    auto started = std::chrono::steady_clock::now();
    stats_.Reset();
    // The counters only run on, so this frame's uploads are the difference taken at the end.
    const int uploadsBefore = textures_.uploads + meshUploads_;
    scene.MakeCurrent();
    Camera* camera = Camera::main();
    // With no main camera the first one registered is used; with none at all the window is only
    // cleared and given its UI.
    if (!camera && !scene.Registry<Camera>().empty()) camera = scene.Registry<Camera>().front();

    const ScreenCover* cover = CoveringScreen(scene);
    if (camera && !cover) {
        stats_.sceneDrawn = true;
        // The target gets its size first, because SetupView fits the projection to it and the bind
        // then clears it.
        EnsureTargets();
        SetupView(scene, camera, &sceneTarget_);
        BindSceneTarget(sceneTarget_);
        billboards_->Begin(frame_);
        for (int pass = 0; pass < static_cast<int>(ScenePass::Count); ++pass) DrawScenePass(scene, static_cast<ScenePass>(pass));
        stats_.particles = particles_->liveCount();
        stats_.samples = sceneTarget_.samples();
        // The samples have to be merged before Upscale reads the colour.
        sceneTarget_.Resolve();
        Upscale(sceneTarget_, width_, height_);
        glViewport(0, 0, width_, height_);
        DrawScreenEffects(scene);
    } else {
        // Frames the game spends waiting behind the overlay prepare the scene's first frame
        // (not the very first frame, which has one-time costs of its own).
        if (camera && cover && cover->waiting && frameIndex_ > 0) {
            RefitTargets();
            warmup_->Step(*this, scene, *camera);
        } else {
            warmup_->Rest();
        }
        stats_.waited = cover && cover->waiting;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        glClearColor(0.1f, 0.12f, 0.16f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The UI is drawn straight to the window after the upscale, so its text stays sharp however
    // low the render scale is.
    glViewport(0, 0, width_, height_);
    ui_->Draw(scene, width_, height_, overlayShader_, font_, textures_, stats_);
    // Taken before the stats overlay, so the overlay's own cost is left out. This is time on the
    // CPU; the GPU may still be working on the commands.
    float ms = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
    frameTimes_[static_cast<size_t>(frameIndex_++ % static_cast<int>(frameTimes_.size()))] = ms;
    stats_.cpuMs = ms;
    stats_.uploads = textures_.uploads + meshUploads_ - uploadsBefore;
    if (showStats) DrawStatsOverlay();

    // About every 300 frames, textures are purged and meshes whose owner has gone are dropped. A
    // mesh may therefore outlive its owner by that long.
    if (scene.time().frameCount - lastPurgeFrame_ > 300) {
        lastPurgeFrame_ = scene.time().frameCount;
        textures_.Purge();
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            if (it->second->owner.expired()) it = meshes_.erase(it);
            else ++it;
        }
    }
}

const ScreenCover* Renderer::CoveringScreen(Scene& scene) {
    for (ScreenCover* cover : scene.Registry<ScreenCover>()) {
        const Image* image = cover->gameObject()->GetComponent<Image>();
        // A cover counts only when it is practically opaque. While it is still fading the world
        // shows through and must be drawn; the small tolerance accepts a fade that ends just short
        // of 1.
        if (image && image->enabled() && image->color.a >= 0.999f) return cover;
    }
    return nullptr;
}

void Renderer::DrawScreenEffects(Scene& scene) {
    auto& effects = scene.Registry<ScreenEffects>();
    float streaks = 0, vignette = 0;
    for (ScreenEffects* e : effects) {
        // The strongest request wins, so several effects at once don't add up.
        streaks = std::max(streaks, e->speedStreaks);
        vignette = std::max(vignette, e->vignette);
    }
    if (streaks <= 0.0f && vignette <= 0.0f) return;
    // Unscaled time keeps the streaks moving at their own pace when the game's time is slowed or
    // stopped.
    DrawStreaks(std::clamp(streaks, 0.0f, 1.0f), static_cast<float>(scene.time().unscaledTime));
}

// Leaves depth testing and depth writes off and blending on; BindSceneTarget sets them again
// before the next scene is drawn.
void Renderer::DrawStreaks(float amount, float time) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    streakShader_.Use();
    glUniform2f(streakShader_.Uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    glUniform1f(streakShader_.Uniform("uTime"), time);
    glUniform1f(streakShader_.Uniform("uAmount"), amount);
    ui_->DrawFullScreenQuad(width_, height_);
    ++stats_.drawCalls;
    stats_.triangles += 2;
}

void Renderer::DrawStatsOverlay() {
    float sorted[64];
    size_t n = std::min(frameTimes_.size(), sizeof(sorted) / sizeof(sorted[0]));
    // Sorted in a copy, as the ring has to stay in the order of its frames. Slots not yet filled
    // hold 0, so the median reads 0 until 30 frames have been timed.
    std::copy_n(frameTimes_.begin(), n, sorted);
    std::sort(sorted, sorted + n);
    char line[160];
    // The uploads shown are the running totals of textures and font, not the count for this frame
    // kept in stats_.
    std::snprintf(line, sizeof(line), "frame %.1f ms (median %.1f)  draws %d  tris %zu  particles %d  uploads %d", stats_.cpuMs,
                  sorted[n / 2], stats_.drawCalls, stats_.triangles, stats_.particles, textures_.uploads + font_.uploads);
    ui_->DrawDebugText(line, width_, height_, overlayShader_, font_);
}

}  // namespace platform::render
