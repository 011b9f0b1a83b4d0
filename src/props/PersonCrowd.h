#pragma once
// A spectator: invisible during the race, shown in its own random outfit when the player
// reaches the finish.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/visual/Texture.h"

namespace platform {
class Animator;
class ModelRenderer;
}  // namespace platform

namespace props {

class PersonCrowd : public platform::Component {
public:
    platform::Ref<platform::Animator> anim;
    std::vector<platform::TexturePtr> textures;  // outfits; at least one

    void Awake() override;
    void Start() override;
    void StartAnimations();
    void StopAnimations();
    bool isVisible() const;
    platform::ModelRenderer* body() const;

private:
    platform::Ref<platform::ModelRenderer> body_;
};

}  // namespace props
