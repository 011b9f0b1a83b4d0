#pragma once
// The procedural low-poly models, built once per kind (and shape variant) on first use and
// kept for the renderer's life. A game registers its kinds before the renderer starts; unknown
// kinds get a tinted box and one log line.
#include <memory>
#include <span>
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
    bool skinned = false;    // a figure on the skeleton of FigurePose.h, posed per draw
    std::string_view farKind;  // drawn instead when the model is under farPixels on screen (a literal)
    float farPixels = 0.0f;  // bounding radius on screen, in pixels
    float animMode = 0.0f;   // vertex animation: 1 cheer, 2 flap, 3 sway
    float animFrequency = 0.0f;
    float spin = 0.0f;       // degrees per second about the model's up
    float bob = 0.0f;        // metres of bobbing (buoys)
    bool lit = true;
    bool cull = true;
    bool flatShadow = false; // drawn as a soft blob under its caster, not as a mesh
    bool fades = true;       // fades between the camera and its focus (markings on the ground don't)
    size_t triangles = 0;
};

using BuildModel = void (*)(MeshBuilder& b, int variant, Model& model);

// How one kind of model is built.
struct ModelInfo {
    std::string_view kind;  // a literal: the table lives as long as the program
    BuildModel build;
    int variants;  // distinct shapes; a renderer's variant is taken modulo this
};

class ModelLibrary {
public:
    // Kinds for every library made afterwards; a later kind of the same name replaces one before.
    static void Register(std::span<const ModelInfo> kinds);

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
        ModelInfo info;
        std::vector<std::unique_ptr<Model>> variants;
    };
    std::unordered_map<std::string, Kind, StringHash, std::equal_to<>> kinds_;
};

}  // namespace platform::render
