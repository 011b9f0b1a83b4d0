#pragma once
// How a surface looks. Shared between renderers (changing a shared material changes them all);
// `Material::Copy` gives a renderer its own.
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/visual/Texture.h"

namespace platform {

enum class ShaderKind { Lit, Unlit, Water, Transparent, Additive };

class Material {
public:
    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();
    Color emission = Color::black();
    TexturePtr mainTexture;
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};
    float smoothness = 0.2f;
    bool doubleSided = false;

    static std::shared_ptr<Material> Make(std::string name, Color color, ShaderKind shader = ShaderKind::Lit) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        m->shader = shader;
        return m;
    }
    static std::shared_ptr<Material> Copy(const Material& m) { return std::make_shared<Material>(m); }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform
