/*
 * Gives a spectator a random start animation and outfit, then keeps its model hidden until it is
 * told to show it. Start finds the model, so show and hide calls before that do nothing.
 */
#include "props/PersonCrowd.h"

#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/visual/ModelRenderer.h"

using namespace platform;

namespace props {

void PersonCrowd::Awake() {
    anim = GetComponent<Animator>();
    if (anim) anim->SetInteger("StartAnimation", Random::Range(0, 3));
}

void PersonCrowd::Start() {
    body_ = GetComponentInChildren<ModelRenderer>(true);
    if (!body_) return;
    // Each renderer carries its own texture, so one spectator's outfit never changes another's.
    if (!textures.empty()) body_->texture = textures[static_cast<size_t>(Random::Range(0, static_cast<int>(textures.size()) - 1))];
    // Only the renderer is switched off; the object itself stays active.
    body_->SetEnabled(false);
}

void PersonCrowd::StartAnimations() {
    if (body_) body_->SetEnabled(true);
}

void PersonCrowd::StopAnimations() {
    if (body_) body_->SetEnabled(false);
}

bool PersonCrowd::isVisible() const { return body_ && body_->enabled(); }

ModelRenderer* PersonCrowd::body() const { return body_.get(); }

}  // namespace props
