/*
 * Forwards calls on a handle to the manager, passing the slot together with the generation so that
 * the manager can tell whether the slot still holds the same tween. A handle keeps no tween state
 * of its own: settings are written to the manager's node, and queries read that node through
 * Resolve. A default-constructed handle has no manager, so its setters do nothing and its queries
 * give false or zero. Setters return the handle itself either way, so a chain carries on even when
 * nothing was set.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/tween/TweenManager.h"

namespace platform {

bool TweenHandle::IsActive() const { return manager_ && manager_->IsActive(slot_, generation_); }

bool TweenHandle::IsSequence() const {
    const auto* n = manager_ ? manager_->Resolve(slot_, generation_) : nullptr;
    return n && n->isSequence;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (manager_) manager_->SetEase(slot_, generation_, ease);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (manager_) manager_->SetLoops(slot_, generation_, loops, type);
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (manager_) manager_->SetDelay(slot_, generation_, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (manager_) manager_->SetRelative(slot_, generation_, relative);
    return *this;
}

TweenHandle& TweenHandle::SetLink(GameObject* object) {
    if (manager_) manager_->SetLink(slot_, generation_, object);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const void* target) {
    if (manager_) manager_->SetTarget(slot_, generation_, target);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (manager_) manager_->SetOnComplete(slot_, generation_, std::move(callback));
    return *this;
}

void TweenHandle::Kill() {
    if (manager_) manager_->KillHandle(slot_, generation_);
}

// Still gives the real length inside the tween's own OnComplete, because the slot is recycled only
// at the end of the update.
float TweenHandle::Duration() const {
    const auto* n = manager_ ? manager_->Resolve(slot_, generation_) : nullptr;
    return n ? n->duration : 0.0f;
}

// The node adds up time in double to limit rounding over many frames; it is narrowed to float only
// here.
float TweenHandle::Elapsed() const {
    const auto* n = manager_ ? manager_->Resolve(slot_, generation_) : nullptr;
    return n ? static_cast<float>(n->elapsed) : 0.0f;
}

int TweenHandle::CompletedLoops() const {
    const auto* n = manager_ ? manager_->Resolve(slot_, generation_) : nullptr;
    return n ? n->completedLoops : 0;
}

TweenSequence& TweenSequence::Append(TweenHandle tween) {
    if (manager_) manager_->Append(slot_, generation_, tween, 0, 0.0f);
    return *this;
}

// The number picks the placement: 0 at the end, 1 beside the last placement, 2 at the given time.
// The last argument counts only for 2.
TweenSequence& TweenSequence::Join(TweenHandle tween) {
    if (manager_) manager_->Append(slot_, generation_, tween, 1, 0.0f);
    return *this;
}

TweenSequence& TweenSequence::Insert(float atPosition, TweenHandle tween) {
    if (manager_) manager_->Append(slot_, generation_, tween, 2, atPosition);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (manager_) manager_->AppendInterval(slot_, generation_, seconds, false);
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
    if (manager_) manager_->AppendInterval(slot_, generation_, seconds, true);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    if (manager_) manager_->AddCallback(slot_, generation_, std::move(callback), true, 0.0f);
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atPosition, std::function<void()> callback) {
    if (manager_) manager_->AddCallback(slot_, generation_, std::move(callback), false, atPosition);
    return *this;
}

}  // namespace platform
