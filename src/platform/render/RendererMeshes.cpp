// Scene meshes: static ones merged per material, moving ones drawn one sub-mesh at a time, and
// the sea (any mesh whose material is Water) as a dense wave grid over the mesh's extent.
#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Scene.h"
#include "platform/render/RendererTypes.h"
#include "platform/visual/MeshRenderer.h"

namespace platform::render {
namespace {

// Copies vertex i into the GPU layout. The normal, uv and colour arrays may be shorter than the
// positions: a missing normal points up, a missing uv stays at zero and a missing colour takes
// Color32's default. The caller must keep i within m.vertices.
Vertex ToVertex(const Mesh& m, size_t i) {
    Vertex v{};
    Vector3 p = m.vertices[i];
    v.px = p.x; v.py = p.y; v.pz = p.z;
    Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::up();
    v.nx = n.x; v.ny = n.y; v.nz = n.z;
    if (i < m.uv.size()) { v.u = m.uv[i].x; v.v = m.uv[i].y; }
    Color32 c = i < m.colors.size() ? m.colors[i] : Color32{};
    v.r = c.r; v.g = c.g; v.b = c.b; v.a = c.a;
    v.texture = 255;
    return v;
}

// The sphere around the vertices' bounding box: its centre, and half its diagonal as radius. A box
// of 2 x 2 x 1 has a diagonal of 3, so the radius is 1.5. No vertices give a zero sphere at the
// origin.
void Bounds(const std::vector<Vertex>& vs, Vector3& center, float& radius) {
    if (vs.empty()) { center = {}; radius = 0; return; }
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (auto& v : vs) {
        lo = {std::fmin(lo.x, v.px), std::fmin(lo.y, v.py), std::fmin(lo.z, v.pz)};
        hi = {std::fmax(hi.x, v.px), std::fmax(hi.y, v.py), std::fmax(hi.z, v.pz)};
    }
    center = (lo + hi) * 0.5f;
    radius = (hi - lo).magnitude() * 0.5f;
}

bool IsWater(const MeshRenderer& r) {
    auto m = r.material();
    return m && m->shader == ShaderKind::Water;
}

// A missing material counts as opaque, so code that has passed this test as blended may
// dereference the material.
bool IsBlended(const Material* m) {
    return m && (m->shader == ShaderKind::Transparent || m->shader == ShaderKind::Additive);
}

Instance MatrixInstance(const glm::mat4& m) {
    Instance in{};
    std::memcpy(in.model, glm::value_ptr(m), sizeof(in.model));
    for (int i = 0; i < 4; ++i) in.tint[i] = in.tint2[i] = 1.0f;
    return in;
}

}  // namespace

// Returns the mesh's GPU copy, sending it again when its version or its use as water has changed.
// Entries are held by pointer, so the returned reference survives later growth of the map.
Renderer::MeshEntry& Renderer::UploadMesh(const std::shared_ptr<Mesh>& mesh, bool water) {
    auto& slot = meshes_[mesh.get()];
    // The map is keyed by address, which a new mesh may reuse after the old one is freed; the
    // owner check tells the two apart.
    if (slot && slot->owner.lock() == mesh && slot->version == mesh->version && slot->water == water) return *slot;
    if (!slot) slot = std::make_unique<MeshEntry>();
    MeshEntry& e = *slot;
    e.owner = mesh;
    e.version = mesh->version;
    e.water = water;
    e.subMeshes.clear();
    std::vector<Vertex> vs;
    std::vector<uint32_t> is;
    if (water && mesh->vertices.size() <= 64 && !mesh->vertices.empty()) {
        // A flat sea quad: drawn as a grid that follows the camera, fine close by and coarse far
        // out (cells grow with the square of the distance), spanning -1..1 and scaled to the far
        // plane in the shader; the quad's extent clips it there. Its bounds are the quad's.
        e.seaGrid = true;
        e.seaLo = {1e30f, 0, 1e30f};
        e.seaHi = {-1e30f, 0, -1e30f};
        float y = 0;
        for (auto& p : mesh->vertices) {
            e.seaLo = {std::fmin(e.seaLo.x, p.x), 0, std::fmin(e.seaLo.z, p.z)};
            e.seaHi = {std::fmax(e.seaHi.x, p.x), 0, std::fmax(e.seaHi.z, p.z)};
            y += p.y;
        }
        // Both corners get the mean height of the vertices, so the extent is flat: heights 1 and 3
        // give 2. The branch's test for an empty mesh keeps the divisor above zero.
        e.seaLo.y = e.seaHi.y = y / static_cast<float>(mesh->vertices.size());
        const int half = kSeaGridHalfCells, n = 2 * half;
        // Maps a grid index to -1..1 and keeps its sign: halfway out, t = 0.5 lands at 0.25 and t
        // = -0.5 at -0.25, so half of the cells on each side crowd into the inner quarter.
        auto at = [](int i) {
            float t = static_cast<float>(i) / kSeaGridHalfCells;
            return t * std::fabs(t);
        };
        for (int j = -half; j <= half; ++j)
            for (int i = -half; i <= half; ++i) {
                Vertex v{};
                v.px = at(i);
                v.pz = at(j);
                v.ny = 1;
                v.r = v.g = v.b = v.a = 255;
                vs.push_back(v);
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // A row holds n + 1 vertices, so c and d are the corners one row further along z
                // than a and b; the two triangles share the edge b-c.
                uint32_t a = static_cast<uint32_t>(j * (n + 1) + i), b = a + 1, c = a + static_cast<uint32_t>(n + 1), d = c + 1;
                is.insert(is.end(), {a, c, b, b, c, d});
            }
        e.subMeshes.push_back({0, is.size()});
        e.gpu.Upload(vs, is);
        ++meshUploads_;
        e.center = (e.seaLo + e.seaHi) * 0.5f;
        e.radius = (e.seaHi - e.seaLo).magnitude() * 0.5f;
        return e;
    } else {
        vs.reserve(mesh->vertices.size());
        for (size_t i = 0; i < mesh->vertices.size(); ++i) vs.push_back(ToVertex(*mesh, i));
        for (auto& sub : mesh->subMeshes) {
            // An entry is pushed even when the sub-mesh keeps no indices, because DrawMeshes uses
            // the same position to pick the material. The count covers the indices kept, not those
            // listed.
            size_t first = is.size();
            for (uint32_t idx : sub)
                if (idx < vs.size()) is.push_back(idx);
            e.subMeshes.push_back({first, is.size() - first});
        }
    }
    Bounds(vs, e.center, e.radius);
    e.gpu.Upload(vs, is);
    ++meshUploads_;
    return e;
}

// Sets the material uniforms of sceneShader_, which must be the program in use, since glUniform
// writes to the current one. Without a material the mesh is white, lit, untextured and gives off
// no light.
void Renderer::BindMaterial(const Material* m, bool lit) {
    const Shader& s = sceneShader_;
    Color c = m ? m->color : Color::white();
    glUniform4f(s.Uniform("uColor"), c.r, c.g, c.b, c.a);
    Color em = m ? m->emission : Color::black();
    glUniform3f(s.Uniform("uEmission"), em.r, em.g, em.b);
    // Additive materials stay unlit even when the caller asks for light; no material at all counts
    // as lit.
    glUniform1i(s.Uniform("uLit"), lit && (!m || m->shader == ShaderKind::Lit || m->shader == ShaderKind::Transparent) ? 1 : 0);
    glUniform1f(s.Uniform("uSmoothness"), m ? m->smoothness : 0.2f);
    GLuint tex = m && m->mainTexture ? textures_.Get(m->mainTexture) : 0;
    glActiveTexture(GL_TEXTURE0);
    // The white texture stands in when there is none, so unit 0 doesn't keep the previous draw's
    // texture.
    glBindTexture(GL_TEXTURE_2D, tex ? tex : textures_.white());
    glUniform1i(s.Uniform("uHasTexture"), tex ? 1 : 0);
    if (m) glUniform4f(s.Uniform("uUvTransform"), m->mainTextureScale.x, m->mainTextureScale.y, m->mainTextureOffset.x, m->mainTextureOffset.y);
    else glUniform4f(s.Uniform("uUvTransform"), 1, 1, 0, 0);
}

// Bakes the opaque static sub-meshes into one world-space buffer per material, then cuts each
// buffer into chunks that DrawMeshes culls one by one. Position k means the same material in
// byMaterial, vertices and indices, so the three must grow together.
void Renderer::RebuildStaticBatches(Scene& scene) {
    staticBatches_.clear();
    std::vector<std::pair<Material*, std::unique_ptr<StaticBatch>>> byMaterial;
    std::vector<std::vector<Vertex>> vertices;
    std::vector<std::vector<uint32_t>> indices;
    for (MeshRenderer* r : scene.Registry<MeshRenderer>()) {
        if (!r->isStatic || IsWater(*r)) continue;
        auto* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh) continue;
        const Mesh& mesh = *filter->mesh;
        const glm::mat4& m = r->transform().LocalToWorldMatrix();
        // The inverse transpose keeps normals at right angles to a surface scaled unevenly. Scaled
        // by 2 along x, the tangent (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0) becomes
        // (0.5, 1, 0); their dot product is still 0.
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        for (size_t sub = 0; sub < mesh.subMeshes.size(); ++sub) {
            MaterialPtr mat = sub < r->materials.size() ? r->materials[sub] : r->material();
            // Blended sub-meshes of static renderers are left to the blended pass of DrawMeshes,
            // which does not skip static ones.
            if (!mat || IsBlended(mat.get())) continue;
            size_t k = 0;
            while (k < byMaterial.size() && byMaterial[k].first != mat.get()) ++k;
            if (k == byMaterial.size()) {
                auto batch = std::make_unique<StaticBatch>();
                batch->material = mat;
                byMaterial.emplace_back(mat.get(), std::move(batch));
                vertices.emplace_back();
                indices.emplace_back();
            }
            // Taken after the emplace_back calls above, which may move the inner vectors and would
            // leave earlier references dangling.
            auto& vs = vertices[k];
            auto& is = indices[k];
            // Indices count from the mesh's own first vertex: with 100 vertices already in the
            // batch, index 3 becomes 103.
            uint32_t base = static_cast<uint32_t>(vs.size());
            for (size_t i = 0; i < mesh.vertices.size(); ++i) {
                Vertex v = ToVertex(mesh, i);
                glm::vec4 p = m * glm::vec4(v.px, v.py, v.pz, 1.0f);
                glm::vec3 n = nm * glm::vec3(v.nx, v.ny, v.nz);
                float len = glm::length(n);
                // A zero normal is left as it is rather than divided by zero.
                if (len > 0) n /= len;
                v.px = p.x; v.py = p.y; v.pz = p.z;
                v.nx = n.x; v.ny = n.y; v.nz = n.z;
                vs.push_back(v);
            }
            for (uint32_t idx : mesh.subMeshes[sub])
                if (idx < mesh.vertices.size()) is.push_back(base + idx);
        }
    }
    // 2304 indices, or 768 triangles. Being a multiple of three, it doesn't cut a triangle in two:
    // 6000 indices make chunks of 2304, 2304 and 1392.
    const size_t chunkIndices = 3 * 768;
    for (size_t k = 0; k < byMaterial.size(); ++k) {
        auto& batch = byMaterial[k].second;
        const auto& vs = vertices[k];
        const auto& is = indices[k];
        for (size_t first = 0; first < is.size(); first += chunkIndices) {
            size_t count = std::min(chunkIndices, is.size() - first);
            Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
            // Bounds come from the vertices this chunk's indices reach, not from the whole batch,
            // so a part of a large batch can be culled alone.
            for (size_t i = first; i < first + count; ++i) {
                const Vertex& v = vs[is[i]];
                lo = {std::fmin(lo.x, v.px), std::fmin(lo.y, v.py), std::fmin(lo.z, v.pz)};
                hi = {std::fmax(hi.x, v.px), std::fmax(hi.y, v.py), std::fmax(hi.z, v.pz)};
            }
            batch->chunks.push_back({first, count, (lo + hi) * 0.5f, (hi - lo).magnitude() * 0.5f});
        }
        batch->gpu.Upload(vs, is);
        ++meshUploads_;
        staticBatches_.push_back(std::move(batch));
    }
}

// Runs once per frame pass: first for opaque meshes, static ones from their batches, then with
// blendedPass set from the end of DrawWater, for transparent and additive sub-meshes, static or
// not.
void Renderer::DrawMeshes(Scene& scene, bool blendedPass) {
    auto& list = scene.Registry<MeshRenderer>();
    sceneShader_.Use();
    SetSceneUniforms(sceneShader_);
    glUniform4f(sceneShader_.Uniform("uAnim"), 0, 0, 0, 0);
    glUniform2f(sceneShader_.Uniform("uNearFade"), 0, 0);  // the road and the islands never fade
    glDisable(GL_CULL_FACE);

    if (!blendedPass) {
        // Static meshes: rebuilt only when the set of them (or one of their meshes) changes.
        uint64_t signature = 1469598103934665603ull;
        // Xor then multiply, in the manner of FNV-1a. The result depends on order, so a reordered
        // registry also leads to a rebuild.
        auto mix = [&](uint64_t v) { signature = (signature ^ v) * 1099511628211ull; };
        for (MeshRenderer* r : list) {
            if (!r->isStatic || IsWater(*r)) continue;
            auto* filter = r->GetComponent<MeshFilter>();
            mix(reinterpret_cast<uintptr_t>(r));
            mix(filter && filter->mesh ? reinterpret_cast<uintptr_t>(filter->mesh.get()) + filter->mesh->version : 0);
            // The transform counts because its matrix is baked into the batch's vertices.
            mix(r->transform().version());
            for (auto& m : r->materials) mix(reinterpret_cast<uintptr_t>(m.get()));
        }
        if (signature != staticSignature_) {
            staticSignature_ = signature;
            RebuildStaticBatches(scene);
        }
        // Batch vertices are already in world space, so the model matrix is the identity.
        SetInstanceConstants(MatrixInstance(glm::mat4(1.0f)));
        for (auto& b : staticBatches_) {
            // The material is bound at the first visible run, so a batch wholly out of view costs
            // no state changes.
            bool bound = false;
            // Neighbouring visible chunks go out as one draw.
            size_t runFirst = 0, runCount = 0;
            auto flush = [&] {
                if (!runCount) return;
                if (!bound) {
                    BindMaterial(b->material.get(), true);
                    bound = true;
                }
                b->gpu.Draw(runFirst, runCount);
                ++stats_.drawCalls;
                stats_.triangles += runCount / 3;
                runCount = 0;
            };
            for (const auto& c : b->chunks) {
                if (!frame_.Visible(c.center, c.radius)) {
                    flush();
                    continue;
                }
                // Two visible chunks of 2304 indices starting at 0 and 2304 become one draw of
                // 4608. A culled chunk between them ends the run, since its indices lie in the
                // gap.
                if (runCount && runFirst + runCount == c.first) runCount += c.count;
                else {
                    flush();
                    runFirst = c.first;
                    runCount = c.count;
                }
            }
            // Sends the last run, which no later chunk has ended.
            flush();
        }
    } else {
        glEnable(GL_BLEND);
        // Blended surfaces are still tested against depth but write none, so they don't hide what
        // is drawn behind them later.
        glDepthMask(GL_FALSE);
    }

    for (MeshRenderer* r : list) {
        if (IsWater(*r)) continue;
        if (r->isStatic && !blendedPass) continue;
        auto* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh || filter->mesh->vertices.empty()) continue;
        const glm::mat4& m = r->transform().LocalToWorldMatrix();
        MeshEntry& e = UploadMesh(filter->mesh, false);
        glm::vec4 c = m * glm::vec4(e.center.x, e.center.y, e.center.z, 1.0f);
        Vector3 s = r->transform().LossyScale();
        // The sphere grows by the largest axis so that it still encloses an unevenly scaled mesh:
        // scale (1, 3, 2) turns a radius of 2 into 6. The absolute values allow for mirrored,
        // negative scales.
        float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        if (!frame_.Visible({c.x, c.y, c.z}, e.radius * scale)) continue;
        bool instanceSet = false;
        for (size_t sub = 0; sub < e.subMeshes.size(); ++sub) {
            MaterialPtr mat = sub < r->materials.size() ? r->materials[sub] : r->material();
            // Each sub-mesh goes to the pass its own material asks for, so one renderer may draw
            // in both. A null material doesn't get past here in the blended pass, which the
            // mat->shader read below relies on.
            if (IsBlended(mat.get()) != blendedPass) continue;
            if (!instanceSet) {
                SetInstanceConstants(MatrixInstance(m));
                instanceSet = true;
            }
            if (blendedPass) {
                if (mat->shader == ShaderKind::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            BindMaterial(mat.get(), true);
            e.gpu.Draw(e.subMeshes[sub].first, e.subMeshes[sub].second);
            ++stats_.drawCalls;
            stats_.triangles += e.subMeshes[sub].second / 3;
        }
    }
    if (blendedPass) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

// Draws the sea over the opaque scene, then the blended meshes over the sea. Shader, textures and
// blend state are set at the first water mesh found, so a scene without one skips them.
void Renderer::DrawWater(Scene& scene) {
    bool any = false;
    for (MeshRenderer* r : scene.Registry<MeshRenderer>()) {
        if (!IsWater(*r)) continue;
        auto* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh || filter->mesh->vertices.empty()) continue;
        if (!any) {
            any = true;
            waterShader_.Use();
            SetSceneUniforms(waterShader_);
            const FrameView& f = frame_;
            glUniform2f(waterShader_.Uniform("uViewport"), static_cast<float>(target_->bufferWidth()), static_cast<float>(target_->bufferHeight()));
            glUniform2f(waterShader_.Uniform("uClip"), f.nearClip, f.farClip);
            glUniform1f(waterShader_.Uniform("uWaveHeight"), f.waveHeight);
            glUniform1i(waterShader_.Uniform("uSceneDepth"), 1);
            glActiveTexture(GL_TEXTURE1);
            // The shader reads scene depth from target_'s copy on unit 1. Unit 0 is made active
            // again straight after, as later texture binds expect it.
            glBindTexture(GL_TEXTURE_2D, target_->depthCopy());
            glActiveTexture(GL_TEXTURE0);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
        }
        // A water material's colour is the sea near the surface, its emission the deep colour;
        // white and black leave the environment's colours.
        const Material& mat = *r->material();
        Color c = mat.color, deep = mat.emission;
        // Exact white means no colour of its own; a material even slightly off white replaces the
        // environment's shallow colour.
        bool ownSurface = !(c.r == 1.0f && c.g == 1.0f && c.b == 1.0f);
        bool ownDeep = deep.r + deep.g + deep.b > 0.0f;
        const FrameView& f = frame_;
        glUniform3f(waterShader_.Uniform("uShallow"), ownSurface ? c.r : f.waterShallow[0], ownSurface ? c.g : f.waterShallow[1],
                    ownSurface ? c.b : f.waterShallow[2]);
        glUniform3f(waterShader_.Uniform("uDeep"), ownDeep ? deep.r : f.waterDeep[0], ownDeep ? deep.g : f.waterDeep[1],
                    ownDeep ? deep.b : f.waterDeep[2]);
        // The material's rgb has gone into uShallow, so just its alpha is passed here.
        glUniform4f(waterShader_.Uniform("uColor"), 1, 1, 1, c.a);
        MeshEntry& e = UploadMesh(filter->mesh, true);
        const glm::mat4& model = r->transform().LocalToWorldMatrix();
        SetInstanceConstants(MatrixInstance(model));
        if (e.seaGrid) {
            // The quad's corners in the world (the sea is never turned, only moved and scaled).
            glm::vec4 lo = model * glm::vec4(e.seaLo.x, e.seaLo.y, e.seaLo.z, 1.0f);
            // Scaling by a negative number can swap the corners, so the rectangle below is rebuilt
            // with fmin and fmax.
            glm::vec4 hi = model * glm::vec4(e.seaHi.x, e.seaHi.y, e.seaHi.z, 1.0f);
            // Centred on the camera and moving with it smoothly: snapping it would make the
            // coarser rings pop as their vertices jump to other points of the waves.
            glUniform4f(waterShader_.Uniform("uGrid"), f.cameraPosition.x, f.cameraPosition.z, f.farClip, lo.y);
            glUniform4f(waterShader_.Uniform("uSeaRect"), std::fmin(lo.x, hi.x), std::fmin(lo.z, hi.z), std::fmax(lo.x, hi.x),
                        std::fmax(lo.z, hi.z));
        } else {
            // A water mesh of more than 64 vertices was uploaded with its own shape, so it clears
            // the grid values a previous sea quad may have left in the uniform.
            glUniform4f(waterShader_.Uniform("uGrid"), 0, 0, 0, 0);
        }
        e.gpu.Draw();
        ++stats_.drawCalls;
        stats_.triangles += e.gpu.indexCount() / 3;
    }
    if (any) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // Runs even when there is no water, as this is where the blended meshes are drawn. It comes
    // after the blend state is restored because it sets and resets its own.
    DrawMeshes(scene, true);
}

}  // namespace platform::render
