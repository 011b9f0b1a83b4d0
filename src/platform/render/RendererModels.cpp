// Procedural models: every ModelRenderer is culled, then drawn instanced per (model, texture);
// skinned figures are posed from their Animator and drawn one by one with their bone matrices;
// blob shadows go to the billboard pass.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/render/Billboards.h"
#include "platform/render/RendererTypes.h"
#include "platform/visual/ModelRenderer.h"

namespace platform::render {
namespace {

void SetColor(float* out, Color c) {
    out[0] = c.r; out[1] = c.g; out[2] = c.b; out[3] = c.a;
}

// A stable per-object phase so crowds and flocks don't move in lockstep.
float Phase(const GameObject& o) {
    uint64_t h = o.id() * 0x9E3779B97F4A7C15ull;
    return static_cast<float>((h >> 40) & 0xffff) / 65535.0f * 6.2831853f;
}

FigureAnimState AnimStateOf(const Animator* a, bool previous, float clock) {
    FigureAnimState s;
    s.clock = clock;
    if (!a || !a->controller()) return s;
    if (previous) {
        s.state = a->PreviousStateName();
        s.normalizedTime = a->PreviousPoseTime();
    } else {
        AnimatorStateInfo info = a->GetCurrentStateInfo();
        s.state = info.name;
        s.normalizedTime = info.loop ? info.normalizedTime : a->PoseTime();
        s.stateTime = info.normalizedTime * info.length;
        s.idleVariant = info.variant;
    }
    if (s.stateTime <= 0.0f) s.stateTime = s.normalizedTime;
    return s;
}

// A blob shadow shrinks to this fraction of its size on the ground as its caster rises, and
// is gone at kShadowGoneHeight metres.
constexpr float kShadowHighScale = 0.45f;
constexpr float kShadowGoneHeight = 5.0f;
constexpr float kShadowGroundWidth = 1.1f;  // metres, per unit of the caster's scale

}  // namespace

void Renderer::AddBlobShadow(Transform& t, const glm::mat4& m, float alpha) {
    // The caster is the nearest model above the shadow in the tree (a runner's body); the game
    // places the blob on the surface below it and may widen it, here it reads as a contact mark.
    Transform* up = t.Parent();
    ModelRenderer* caster = nullptr;
    for (Transform* p = up; p && !caster; p = p->Parent()) caster = p->gameObject()->GetComponent<ModelRenderer>();
    Vector3 ground = t.Position();
    if (!caster) {
        billboards_->AddShadow(m, alpha * NearFadeAt(ground));  // a prop's: it goes with its prop
        return;
    }
    Transform& body = caster->transform();
    float height = std::max(0.0f, body.Position().y - ground.y);
    float k = std::clamp(height / kShadowGoneHeight, 0.0f, 1.0f);
    float fade = (1.0f - k) * (1.0f - k);
    if (fade <= 0.01f) return;
    if (!models_.Get(caster->model, caster->variant).skinned) {
        billboards_->AddShadow(m, alpha * fade * NearFadeAt(ground));
        return;
    }
    // A figure's footprint: no wider than the figure, narrowing with height.
    Vector3 bs = body.LossyScale();
    float cap = kShadowGroundWidth * std::max({std::fabs(bs.x), std::fabs(bs.z), 0.01f});
    float wx = glm::length(glm::vec3(m[0])), wz = glm::length(glm::vec3(m[2]));
    float shrink = 1.0f - (1.0f - kShadowHighScale) * k;
    glm::mat4 sized = m;
    sized[0] *= std::min(wx, cap) * shrink / std::max(wx, 1e-4f);
    sized[2] *= std::min(wz, cap) * shrink / std::max(wz, 1e-4f);
    billboards_->AddShadow(sized, alpha * fade);
}

void Renderer::DrawModels(Scene& scene) {
    modelDraws_.clear();
    figureDraws_.clear();
    auto& list = scene.Registry<ModelRenderer>();
    for (ModelRenderer* r : list) {
        if (r->model.empty()) continue;
        const Model& model = models_.Get(r->model, r->variant);
        Transform& t = r->transform();
        const glm::mat4& m = t.LocalToWorldMatrix();
        glm::vec4 c = m * glm::vec4(model.center.x, model.center.y, model.center.z, 1.0f);
        Vector3 s = t.LossyScale();
        float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        float radius = model.radius * scale;
        if (!frame_.Visible({c.x, c.y, c.z}, radius)) continue;
        // Models smaller than a couple of pixels on screen are not worth their vertices.
        float depth = Vector3::Dot(Vector3{c.x, c.y, c.z} - frame_.cameraPosition, frame_.cameraForward);
        if (depth > 1.0f && radius * frame_.pixelsPerUnitAtOneMetre < depth * 1.5f) continue;

        Color tint = r->tint;
        TexturePtr texture = r->texture;
        if (r->material) {
            tint = r->material->color;
            if (r->material->mainTexture) texture = r->material->mainTexture;
        }
        if (model.flatShadow) {
            AddBlobShadow(t, m, tint.a);
            continue;
        }
        Instance in{};
        std::memcpy(in.model, glm::value_ptr(m), sizeof(in.model));
        SetColor(in.tint, tint);
        SetColor(in.tint2, r->secondaryTint);
        float phase = Phase(*r->gameObject());
        in.params[0] = phase;
        in.params[1] = 1.0f;
        in.params[2] = model.spin;
        in.params[3] = model.bob;
        GLuint tex = texture ? textures_.Get(texture) : 0;
        if (model.skinned) {
            FigureDraw& d = figureDraws_.emplace_back();
            // A figure smaller on screen than its model's far size gets its plainer model.
            bool far = !model.farKind.empty() && depth > 1.0f && radius * frame_.pixelsPerUnitAtOneMetre < depth * model.farPixels;
            d.model = far ? &models_.Get(model.farKind, 0) : &model;
            d.texture = tex;
            d.instance = in;
            const Animator* anim = r->GetComponentInParent<Animator>();
            float clock = frame_.time + phase;
            FigurePose pose = PoseFigure(AnimStateOf(anim, false, clock));
            float blend = anim ? anim->TransitionBlend() : 1.0f;
            if (anim && blend < 1.0f && !anim->PreviousStateName().empty()) {
                FigurePose from = PoseFigure(AnimStateOf(anim, true, clock));
                for (int i = 0; i < FigureBoneCount; ++i) pose.local[i] = Quaternion::Slerp(from.local[i], pose.local[i], blend);
                pose.rootOffset = Vector3::Lerp(from.rootOffset, pose.rootOffset, blend);
                pose.rootRotation = Quaternion::Slerp(from.rootRotation, pose.rootRotation, blend);
            }
            SkinningRows(pose, d.bones);
        } else {
            // Cheering stops when the crowd's animator is stopped (speed 0).
            if (model.animMode == 1.0f) {
                if (const Animator* anim = r->GetComponentInParent<Animator>()) {
                    AnimatorStateInfo info = anim->GetCurrentStateInfo();
                    in.params[1] = info.speed * anim->speed > 0.01f ? 1.0f : 0.0f;
                }
            }
            modelDraws_.push_back({&model, tex, in, model.fades && MayFade({c.x, c.y, c.z}, radius)});
        }
    }

    sceneShader_.Use();
    SetSceneUniforms(sceneShader_);
    glUniform4f(sceneShader_.Uniform("uColor"), 1, 1, 1, 1);
    glUniform3f(sceneShader_.Uniform("uEmission"), 0, 0, 0);
    glUniform4f(sceneShader_.Uniform("uUvTransform"), 1, 1, 0, 0);
    glUniform1f(sceneShader_.Uniform("uSmoothness"), 0.25f);
    glUniform2f(sceneShader_.Uniform("uNearFade"), 0, 0);  // the fading ones come last, blended
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);

    // Instanced groups of the same model and texture, the opaque ones first.
    std::sort(modelDraws_.begin(), modelDraws_.end(), [](const ModelDraw& a, const ModelDraw& b) {
        if (a.fading != b.fading) return b.fading;
        return a.model != b.model ? a.model < b.model : a.texture < b.texture;
    });
    fadingFirst_ = modelDraws_.size();
    while (fadingFirst_ > 0 && modelDraws_[fadingFirst_ - 1].fading) --fadingFirst_;
    instances_.clear();
    for (auto& d : modelDraws_) instances_.push_back(d.instance);
    if (!instances_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        size_t bytes = instances_.size() * sizeof(Instance);
        if (bytes > instanceCapacity_) {
            instanceCapacity_ = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    }
    DrawModelGroups(0, fadingFirst_);

    // Skinned figures, each with its own pose.
    if (figureDraws_.empty()) {
        glDisable(GL_CULL_FACE);
        return;
    }
    const Shader& sk = skinnedShader_;
    sk.Use();
    SetSceneUniforms(sk);
    glUniform4f(sk.Uniform("uColor"), 1, 1, 1, 1);
    glUniform3f(sk.Uniform("uEmission"), 0, 0, 0);
    glUniform4f(sk.Uniform("uUvTransform"), 1, 1, 0, 0);
    glUniform1i(sk.Uniform("uLit"), 1);
    glUniform1f(sk.Uniform("uSmoothness"), 0.35f);
    glEnable(GL_CULL_FACE);
    GLint bonesAt = sk.Uniform("uBones");
    GLint hasTexture = sk.Uniform("uHasTexture");
    for (auto& d : figureDraws_) {
        glBindTexture(GL_TEXTURE_2D, d.texture ? d.texture : textures_.white());
        glUniform1i(hasTexture, d.texture ? 1 : 0);
        glUniform4fv(bonesAt, FigureBoneCount * 3, d.bones);
        SetInstanceConstants(d.instance);
        d.model->mesh.Draw();
        ++stats_.drawCalls;
        stats_.triangles += d.model->triangles;
    }
    glDisable(GL_CULL_FACE);
}

// How much of a prop stands at `p`, as the scene shader fades it by distance (1: whole).
float Renderer::NearFadeAt(Vector3 p) const {
    if (frame_.nearFadeEnd <= 0.0f) return 1.0f;
    float d = (p - frame_.cameraPosition).magnitude();
    float near = std::clamp((d - frame_.nearFadeStart) / std::max(frame_.nearFadeEnd - frame_.nearFadeStart, 0.01f), 0.0f, 1.0f);
    return near * near * (3.0f - 2.0f * near);
}

// Conservative: true when any part of the sphere may lie where the scene shader fades props.
bool Renderer::MayFade(Vector3 center, float radius) const {
    if (frame_.nearFadeEnd <= 0.0f) return false;
    float nearest = (center - frame_.cameraPosition).magnitude() - radius;
    if (nearest < frame_.nearFadeEnd) return true;
    return nearest < frame_.overheadWhole && center.y + radius > frame_.overheadHeight - 0.5f;
}

// Props fading out between the camera and what it follows, blended instead of dithered, so
// they thin out smoothly at any resolution. Drawn after the sea and before the labels,
// shadows and particles. A depth pass first, of what is more than half there, leaves only the
// nearest face to blend, so a prop's own hidden faces don't show through; what is mostly gone
// leaves no depth, so the labels behind it still show.
void Renderer::DrawFadingModels() {
    if (fadingFirst_ >= modelDraws_.size()) return;
    sceneShader_.Use();
    glUniform2f(sceneShader_.Uniform("uNearFade"), frame_.nearFadeStart, frame_.nearFadeEnd);
    glUniform4f(sceneShader_.Uniform("uOverhead"), frame_.overheadHeight, frame_.overheadGone, frame_.overheadWhole, 0.0f);
    glUniform4f(sceneShader_.Uniform("uColor"), 1, 1, 1, 1);
    glUniform3f(sceneShader_.Uniform("uEmission"), 0, 0, 0);
    glUniform4f(sceneShader_.Uniform("uUvTransform"), 1, 1, 0, 0);
    glUniform1f(sceneShader_.Uniform("uSmoothness"), 0.25f);
    glActiveTexture(GL_TEXTURE0);
    glCullFace(GL_BACK);
    GLint cut = sceneShader_.Uniform("uFadeCut");
    glUniform1f(cut, 0.5f);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawModelGroups(fadingFirst_, modelDraws_.size());
    glUniform1f(cut, 0.02f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawModelGroups(fadingFirst_, modelDraws_.size());
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
}

// Draws modelDraws_[first, last) in instanced runs of one model and texture; their instances
// sit at the same places in the instance buffer.
void Renderer::DrawModelGroups(size_t first, size_t last) {
    size_t i = first;
    while (i < last) {
        size_t j = i;
        while (j < last && modelDraws_[j].model == modelDraws_[i].model && modelDraws_[j].texture == modelDraws_[i].texture) ++j;
        const Model& model = *modelDraws_[i].model;
        GLuint tex = modelDraws_[i].texture;
        glBindTexture(GL_TEXTURE_2D, tex ? tex : textures_.white());
        glUniform1i(sceneShader_.Uniform("uHasTexture"), tex ? 1 : 0);
        glUniform1i(sceneShader_.Uniform("uLit"), model.lit ? 1 : 0);
        glUniform4f(sceneShader_.Uniform("uAnim"), model.animMode, model.animFrequency, 0, 0);
        if (model.cull) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        model.mesh.DrawInstanced(instanceBuffer_, i * sizeof(Instance), static_cast<int>(j - i));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(j - i);
        stats_.triangles += model.triangles * (j - i);
        i = j;
    }
}

}  // namespace platform::render
