#pragma once
// The procedural low-poly models, built once per kind (and shape variant) on first use and
// kept for the renderer's life. Unknown kinds get a tinted box and one log line.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/render/GpuMesh.h"

namespace platform::render {

class MeshBuilder;

struct Model {
    GpuMesh mesh;
    Vector3 center{};        // bounding sphere in model space
    float radius = 1.0f;
    bool skinned = false;    // the runner: posed per draw
    float animMode = 0.0f;   // vertex animation: 1 cheer, 2 flap, 3 sway
    float animFrequency = 0.0f;
    float spin = 0.0f;       // degrees per second about the model's up
    float bob = 0.0f;        // metres of bobbing (buoys)
    bool lit = true;
    bool cull = true;
    bool flatShadow = false; // the "shadow" kind: drawn as a soft blob, not a mesh
    size_t triangles = 0;
};

struct ModelInfo;  // how a model is built and animated (ModelBuilders.h)

class ModelLibrary {
public:
    ModelLibrary();
    ~ModelLibrary();
    ModelLibrary(const ModelLibrary&) = delete;
    ModelLibrary& operator=(const ModelLibrary&) = delete;

    const Model& Get(std::string_view kind, int variant);
    bool Knows(std::string_view kind) const;

private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Kind {
        const ModelInfo* info = nullptr;
        std::vector<std::unique_ptr<Model>> variants;
    };
    std::unordered_map<std::string, Kind, StringHash, std::equal_to<>> kinds_;
};

}  // namespace platform::render
