#pragma once
// The forward renderer: reads the scene's visual registries and draws a frame — sky, static
// batches and meshes, procedural models (instanced; figures skinned), the sea, blob shadows,
// camera-facing sprites and world text, particles, trails, screen effects, then the UI canvas
// and the F3 stats overlay. The engine is left-handed (Y up, Z forward); the view matrix
// flips Z into GL's clip space here and nowhere else.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/core/Vector3.h"
#include "platform/render/Font.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/RenderStats.h"
#include "platform/render/SceneTarget.h"
#include "platform/render/Shader.h"
#include "platform/render/TextureCache.h"

namespace platform {
class Scene;
class Camera;
class Mesh;
class Material;
class ModelRenderer;
class ParticleSystem;
class ScreenCover;
class TrailRenderer;
class Transform;
}  // namespace platform

namespace platform::render {

class Billboards;
class ParticleEffects;
class RendererWarmup;
class Trails;
class UiRenderer;

// Everything a pass needs to know about this frame's view.
struct FrameView {
    glm::mat4 view{1.0f};      // engine world to GL eye space (Z flipped)
    glm::mat4 projection{1.0f};
    glm::mat4 viewProj{1.0f};
    Vector3 cameraPosition{};
    Vector3 cameraForward{0, 0, 1};
    Vector3 cameraRight{1, 0, 0};
    Vector3 cameraUp{0, 1, 0};
    float nearClip = 0.3f, farClip = 1000.0f;
    float time = 0.0f;
    float deltaTime = 0.0f;
    int width = 0, height = 0;
    Vector3 lightDirection{0.4f, 0.8f, -0.45f};  // towards the light
    float lightColor[3] = {1.0f, 0.97f, 0.9f};
    float ambientSky[3] = {0.55f, 0.62f, 0.72f};
    float ambientGround[3] = {0.32f, 0.34f, 0.36f};
    float skyTop[3], skyHorizon[3], fogColor[3];
    float fogStart = 150.0f, fogEnd = 900.0f;
    float pixelsPerUnitAtOneMetre = 1000.0f;
    // Scenery nearer the camera than the start is gone, from the end on whole (end 0: off).
    float nearFadeStart = 0.0f, nearFadeEnd = 0.0f;
    // Above overheadHeight it is gone closer than overheadGone, whole beyond overheadWhole.
    float overheadHeight = 1e9f, overheadGone = 0.0f, overheadWhole = 0.0f;  // screen pixels covered by 1 m seen 1 m away
    float waterDeep[3], waterShallow[3];
    float waveHeight = 1.0f;
    glm::vec4 frustum[6];

    // Is the sphere at least partly inside the view?
    bool Visible(Vector3 center, float radius) const;
    // Nothing culled, nothing too small to draw, nothing fading, no time passing (the warm-up's).
    void SeeEverything();
};

class Renderer {
public:
    // The 3D scene's passes in drawing order, into the bound scene target. A frame runs them
    // all; the warm-up runs them a few at a time behind the loading overlay.
    enum class ScenePass { Opaque, Models, Sky, Water, FadingModels, Labels, Effects, Billboards, Count };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // After the GL context is current and loaded. False when a shader failed.
    bool Init(int width, int height);
    void Resize(int width, int height);
    // Draws the scene and its UI into the default framebuffer.
    void Render(Scene& scene);

    const RenderStats& stats() const { return stats_; }
    bool showStats = false;
    // The 3D scene is drawn at this fraction of the screen's resolution and scaled up (the UI
    // stays sharp): a lever for slow GPUs and software GL.
    float renderScale = 1.0f;
    // Samples per pixel of the 3D scene, for its edges (runners, gates, crates); fewer where the
    // GPU offers fewer, 1 draws without anti-aliasing. 0 chooses: 4 on a GPU, which resolves them
    // on chip for little, 1 on a software GL, where they cost about four times the scene's fill.
    int sceneSamples = 0;
    Font& font() { return font_; }
    ModelLibrary& models() { return models_; }

private:
    friend class RendererWarmup;
    struct MeshEntry;
    struct StaticBatch;
    struct ModelDraw;
    struct FigureDraw;

    // The frame's view of the scene; drawn into `target`, the projection reaches over the edge
    // its drawn area has beyond the picture.
    void SetupView(Scene& scene, Camera* camera, const SceneTarget* target = nullptr);
    // The scene's size in pixels drawn at `scale` of the screen (kept within 0.25 and 1).
    glm::ivec2 ScenePixels(float scale) const;
    void EnsureTargets();
    // Where nothing shows it (behind the loading overlay): the scene target's buffers brought
    // back to the render scale's size, with room for a step or two up.
    void RefitTargets();
    int SamplesDrawn() const;
    void BindSceneTarget(const SceneTarget& target);
    void DrawScenePass(Scene& scene, ScenePass pass);
    // The scene target's resolved colour onto the screen (its back buffer) at width x height from
    // the bottom left.
    void Upscale(const SceneTarget& from, int width, int height);
    void DrawSky();
    void DrawMeshes(Scene& scene, bool water);
    void RebuildStaticBatches(Scene& scene);
    void DrawModels(Scene& scene);
    void DrawModelGroups(size_t first, size_t last);
    bool MayFade(Vector3 center, float radius) const;
    float NearFadeAt(Vector3 p) const;
    void DrawFadingModels();
    void AddBlobShadow(Transform& t, const glm::mat4& m, float alpha);
    void DrawWater(Scene& scene);
    void DrawScreenEffects(Scene& scene);
    void DrawStreaks(float amount, float time);
    const ScreenCover* CoveringScreen(Scene& scene);
    void DrawStatsOverlay();
    void SetSceneUniforms(const Shader& s);
    void BindMaterial(const Material* m, bool lit);
    MeshEntry& UploadMesh(const std::shared_ptr<Mesh>& mesh, bool water);

    int width_ = 0, height_ = 0;
    int maxSamples_ = 1;  // the GPU's most samples per pixel for a framebuffer
    Shader sceneShader_, skinnedShader_, waterShader_, skyShader_, billboardShader_, overlayShader_, streakShader_;
    GpuMesh fullscreen_;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    SceneTarget sceneTarget_;
    const SceneTarget* target_ = &sceneTarget_;  // the one the passes draw into

    FrameView frame_;
    RenderStats stats_;
    TextureCache textures_;
    ModelLibrary models_;
    Font font_;
    std::unique_ptr<Billboards> billboards_;
    std::unique_ptr<ParticleEffects> particles_;
    std::unique_ptr<Trails> trails_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<RendererWarmup> warmup_;

    std::unordered_map<const Mesh*, std::unique_ptr<MeshEntry>> meshes_;
    std::vector<std::unique_ptr<StaticBatch>> staticBatches_;
    uint64_t staticSignature_ = 0;
    std::vector<ModelDraw> modelDraws_;
    size_t fadingFirst_ = 0;  // modelDraws_ from here on fade
    std::vector<Instance> instances_;
    std::vector<FigureDraw> figureDraws_;
    std::vector<float> frameTimes_;
    int frameIndex_ = 0;
    int meshUploads_ = 0;  // scene meshes and static batches sent so far
    int64_t lastPurgeFrame_ = 0;
};

}  // namespace platform::render
