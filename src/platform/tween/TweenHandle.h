#pragma once
// Handles to running tweens and sequences. A handle is a small value (manager, slot,
// generation): once its tween has completed or been killed the handle goes inactive and every
// call on it does nothing, so a stored handle never dangles. Handles live no longer than
// their scene.
//
// Settings are chained right after creation:
//   Tween::LocalMoveY(t, 0.17f, 0.2f).SetEase(Ease::OutBounce).SetDelay(0.1f).OnComplete([this] { ... });
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/tween/Ease.h"

namespace platform {

class GameObject;
class TweenManager;

// Restart jumps back to the start value at each loop; Yoyo plays forward then backward.
enum class LoopType { Restart, Yoyo };

class TweenHandle {
public:
    TweenHandle() = default;

    // Still playing (or waiting for its delay): not completed, not killed, its objects alive.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    bool IsSequence() const;

    // Easing of a single tween (sequences play their nested tweens' own easings).
    TweenHandle& SetEase(Ease ease);
    // loops: how many times to play; -1 forever (inside a sequence forever counts as once).
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds before the tween starts; the start value is taken when the delay is over.
    TweenHandle& SetDelay(float seconds);
    // The end value is an offset from the start value (a quaternion end is applied on top).
    TweenHandle& SetRelative(bool relative = true);
    // Ends the tween silently when this object is destroyed too (e.g. the object whose
    // component the completion callback calls).
    TweenHandle& SetLink(GameObject* object);
    // The key Tween::Kill(target) matches; property tweens set it to what they animate.
    TweenHandle& SetTarget(const void* target);
    // Runs once when the tween completes (never when it is killed or its object destroyed).
    TweenHandle& OnComplete(std::function<void()> callback);

    // Stops without completing: the property stays where it is and OnComplete does not run.
    void Kill();

    // Playing time of one loop, delay excluded.
    float Duration() const;
    // Seconds played since the start, delay included (0 before the first update).
    float Elapsed() const;
    int CompletedLoops() const;

    bool operator==(const TweenHandle&) const = default;

protected:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, uint32_t slot, uint32_t generation)
        : manager_(manager), slot_(slot), generation_(generation) {}

    TweenManager* manager_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// A timeline of tweens, intervals and callbacks. Nested tweens take their start values when
// they start playing inside the sequence. A tween placed in a sequence belongs to it and no
// longer plays on its own; place tweens before the sequence's first update. The sequence ends
// silently, callbacks and all, once an object one of its tweens animates is destroyed (or its
// SetLink object). Restart loops put the nested tweens back to their start values; Yoyo loops
// play the timeline backward, running callbacks again as the playhead passes them.
class TweenSequence : public TweenHandle {
public:
    TweenSequence() = default;

    // At the end of everything so far.
    TweenSequence& Append(TweenHandle tween);
    // At the same time as the last thing appended, joined or inserted.
    TweenSequence& Join(TweenHandle tween);
    // At a time from the start of the sequence.
    TweenSequence& Insert(float atPosition, TweenHandle tween);
    TweenSequence& AppendInterval(float seconds);
    // Shifts everything placed so far later by `seconds`.
    TweenSequence& PrependInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(float atPosition, std::function<void()> callback);

    TweenSequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        TweenHandle::SetLoops(loops, type);
        return *this;
    }
    TweenSequence& SetDelay(float seconds) {
        TweenHandle::SetDelay(seconds);
        return *this;
    }
    TweenSequence& SetLink(GameObject* object) {
        TweenHandle::SetLink(object);
        return *this;
    }
    TweenSequence& SetTarget(const void* target) {
        TweenHandle::SetTarget(target);
        return *this;
    }
    TweenSequence& OnComplete(std::function<void()> callback) {
        TweenHandle::OnComplete(std::move(callback));
        return *this;
    }

private:
    friend class TweenManager;
    TweenSequence(TweenManager* manager, uint32_t slot, uint32_t generation)
        : TweenHandle(manager, slot, generation) {}
};

}  // namespace platform
