#pragma once
// A procedural low-poly model chosen by kind: a name the game registered with the renderer's
// model library. The renderer owns the shapes; scene templates only say which model, its tint
// and texture. Skinned figures are posed from the Animator on the same object or a parent.
#include <string>

#include "platform/core/Color.h"
#include "platform/visual/Material.h"
#include "platform/visual/Registered.h"

namespace platform {

class ModelRenderer : public Registered<ModelRenderer> {
public:
    std::string model;
    Color tint = Color::white();
    Color secondaryTint = Color::white();
    TexturePtr texture;       // e.g. a runner's body texture
    MaterialPtr material;     // optional: a shared material (balloons) overriding tint/texture
    int variant = 0;          // outfit, shape or colour variant
    bool castShadows = true;
};

}  // namespace platform
