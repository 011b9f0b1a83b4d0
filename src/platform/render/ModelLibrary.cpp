/*
 * Keeps one process-wide table of model kinds and turns an entry into an uploaded mesh the first
 * time it is asked for. A library copies the table in its constructor, so a later Register reaches
 * only libraries made after it. Get wraps the variant, runs the kind's builder into a temporary
 * MeshBuilder, measures a bounding sphere and uploads. Later calls return the stored model.
 */
#include "platform/render/ModelLibrary.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/MeshBuilder.h"

namespace platform::render {

namespace {

// A static inside the function is built on first use, so Register also works during static
// initialisation.
std::vector<ModelInfo>& Registered() {
    static std::vector<ModelInfo> kinds;
    return kinds;
}

void BuildUnknownModel(MeshBuilder& b, int, Model&) {
    b.paint = Paint::Tint();
    b.Box({0, 0.5f, 0}, {1, 1, 1});
}

const ModelInfo unknownInfo{"unknown", BuildUnknownModel, 1};

}  // namespace

void ModelLibrary::Register(std::span<const ModelInfo> kinds) {
    std::vector<ModelInfo>& all = Registered();
    for (const ModelInfo& kind : kinds) {
        auto same = std::find_if(all.begin(), all.end(), [&](const ModelInfo& m) { return m.kind == kind.kind; });
        if (same != all.end()) *same = kind;
        else all.push_back(kind);
    }
}

ModelLibrary::ModelLibrary() {
    for (const ModelInfo& m : Registered()) kinds_[std::string(m.kind)].info = m;
}

ModelLibrary::~ModelLibrary() = default;

bool ModelLibrary::Knows(std::string_view kind) const { return kinds_.find(kind) != kinds_.end(); }

// The returned reference survives later calls: models sit behind unique_ptr, so growing the vector
// or the map does not move them.
const Model& ModelLibrary::Get(std::string_view kind, int variant) {
    auto it = kinds_.find(kind);
    if (it == kinds_.end()) {
        Log::Warning("no model for kind \"" + std::string(kind) + "\": drawing a box");
        // Storing the fallback under the missing name limits the warning to once per name.
        it = kinds_.emplace(std::string(kind), Kind{unknownInfo, {}}).first;
    }
    Kind& k = it->second;
    int count = k.info.variants > 0 ? k.info.variants : 1;
    // In C++ -1 % 3 is -1, so count is added before the second modulo: variant -1 of 3 gives 2.
    int v = ((variant % count) + count) % count;
    if (k.variants.size() < static_cast<size_t>(count)) k.variants.resize(static_cast<size_t>(count));
    auto& slot = k.variants[static_cast<size_t>(v)];
    if (!slot) {
        slot = std::make_unique<Model>();
        MeshBuilder b;
        k.info.build(b, v, *slot);
        // Bounding sphere around the box of the vertices.
        if (!b.vertices.empty()) {
            Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            for (auto& vx : b.vertices) {
                lo = {std::fmin(lo.x, vx.px), std::fmin(lo.y, vx.py), std::fmin(lo.z, vx.pz)};
                hi = {std::fmax(hi.x, vx.px), std::fmax(hi.y, vx.py), std::fmax(hi.z, vx.pz)};
            }
            slot->center = (lo + hi) * 0.5f;
            // Half the box diagonal: a 1x1x1 box gives about 0.87.
            slot->radius = (hi - lo).magnitude() * 0.5f + slot->bob;
            if (slot->skinned) slot->radius += 0.8f;  // limbs swing out of the bind pose
        }
        slot->triangles = b.triangleCount();
        slot->mesh.Upload(b.vertices, b.indices);
    }
    return *slot;
}

}  // namespace platform::render
