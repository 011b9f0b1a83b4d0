#pragma once
// The super-speed pickup: its bolt spins for ever; a runner taking it hides it for
// `disappearTime` seconds. What the pickup does to the runner is the runner's business.
#include "platform/core/Ref.h"
#include "platform/routine/RoutineComponent.h"

namespace platform {
class GameObject;
class ModelRenderer;
class SphereCollider;
}  // namespace platform

namespace props {

class PowerupScript : public platform::RoutineComponent {
public:
    // Set by the scene from its prop settings (scene/PropTemplates.h).
    float rotateTime = 0.0f;     // seconds per full turn of the bolt; above 0
    float disappearTime = 0.0f;  // seconds hidden after being taken
    platform::Ref<platform::ModelRenderer> mesh;
    platform::Ref<platform::SphereCollider> sCollider;
    platform::Ref<platform::GameObject> ps;
    platform::Ref<platform::GameObject> bolt;

    void Start() override;
    void Taken();

private:
    platform::Routine ComeBack();
};

}  // namespace props
