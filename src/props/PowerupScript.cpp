#include "props/PowerupScript.h"

#include "platform/core/GameObject.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tween/Tween.h"
#include "platform/visual/ModelRenderer.h"

using namespace platform;

namespace props {

void PowerupScript::Start() {
    // One full turn about the bolt's own vertical axis every rotateTime, restarting each cycle.
    float x = bolt->transform().LocalEulerAngles().x;
    Tween::LocalRotate(bolt->transform(), {x, 360.0f, 0.0f}, rotateTime, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
}

void PowerupScript::Taken() {
    mesh->SetEnabled(false);
    sCollider->SetEnabled(false);  // nobody else takes it while it is hidden
    ps->SetActive(false);
    StartRoutine("ComeBack", ComeBack());
}

Routine PowerupScript::ComeBack() {
    co_await Wait(disappearTime);
    mesh->SetEnabled(true);
    sCollider->SetEnabled(true);
    ps->SetActive(true);
}

}  // namespace props
