#pragma once
// The tween facade: property tweens on the current scene's TweenManager. Each returns a
// handle to chain settings on (TweenHandle.h); each animates from the value the property has
// at the tween's first update to `end` over `duration` seconds of scaled time, with the
// default easing out-quad unless SetEase says otherwise.
//
//   Tween::LocalMoveY(*character, 0.0f, 2.5f);
//   Tween::LocalRotate(*bolt, {x, 360, 0}, rotateTime, RotateMode::FastBeyond360)
//       .SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
//   Tween::Sequence().Append(Tween::LocalMoveY(circle, -0.09f, 0.1f))
//       .Append(Tween::LocalMoveY(circle, 0.17f, 0.2f).SetEase(Ease::OutBounce))
//       .AppendInterval(1.0f).Append(Tween::LocalMoveY(circle, 0.0f, 0.25f));
//   Tween::Kill(transform);  // every tween on that transform, none completes
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenManager.h"

namespace platform {

class AudioSource;
class Camera;
class GameObject;
class Image;
class RectTransform;
class Transform;

// Fast: the shortest way to the end rotation. FastBeyond360: the Euler angles are
// interpolated numerically through the whole difference, so (0, 0, 0) to (0, 360, 0) is one
// full turn.
enum class RotateMode { Fast, FastBeyond360 };

class Tween {
public:
    static TweenManager& Manager();  // the current scene's

    // Any property, see TweenManager::To.
    template <class T, class Getter, class Setter>
    static TweenHandle To(Getter getter, Setter setter, T end, float duration, const void* target = nullptr,
                          GameObject* owner = nullptr) {
        return Manager().To<T>(std::move(getter), std::move(setter), end, duration, target, owner);
    }
    static TweenSequence Sequence();

    // Transform: world and local position, single axes (the other axes stay live, so two
    // tweens may move X and Z at once), rotations, local scale.
    static TweenHandle Move(Transform& t, Vector3 end, float duration);
    static TweenHandle MoveX(Transform& t, float end, float duration);
    static TweenHandle MoveY(Transform& t, float end, float duration);
    static TweenHandle MoveZ(Transform& t, float end, float duration);
    static TweenHandle LocalMove(Transform& t, Vector3 end, float duration);
    static TweenHandle LocalMoveX(Transform& t, float end, float duration);
    static TweenHandle LocalMoveY(Transform& t, float end, float duration);
    static TweenHandle LocalMoveZ(Transform& t, float end, float duration);
    static TweenHandle Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle RotateQuaternion(Transform& t, Quaternion end, float duration);
    static TweenHandle LocalRotateQuaternion(Transform& t, Quaternion end, float duration);
    static TweenHandle Scale(Transform& t, Vector3 end, float duration);  // local scale
    static TweenHandle Scale(Transform& t, float end, float duration);    // uniform local scale

    // Components (defined in TweenProperties.cpp); each is keyed on the component itself.
    static TweenHandle FieldOfView(Camera& camera, float end, float duration);
    static TweenHandle FillAmount(Image& image, float end, float duration);
    static TweenHandle AnchorPos(RectTransform& rect, Vector2 end, float duration);
    static TweenHandle AnchorPosX(RectTransform& rect, float end, float duration);
    static TweenHandle AnchorPosY(RectTransform& rect, float end, float duration);
    static TweenHandle Volume(AudioSource& source, float end, float duration);

    // Stops every tween on `target` (a Transform, Camera, Image, RectTransform, AudioSource or
    // any key given to To) without completing it. Returns how many stopped. A tween nested in a
    // sequence stops animating while its sequence (and its callbacks) play on.
    static int Kill(const void* target);
    static int Kill(const Transform& t) { return Kill(static_cast<const void*>(&t)); }
    // Every tween animating anything on that object (its transform and its components).
    static int Kill(const GameObject* object);
    static int KillAll();
    static bool IsTweening(const void* target);
    static int ActiveCount();
};

}  // namespace platform
