/*
 * Turns transform properties into tweens: each function packs a getter and a setter for one
 * property into lambdas and passes them to To, which registers the tween with the current scene's
 * manager. The manager calls the lambdas later, during its updates, or at once for a zero
 * duration. They hold the transform by reference, so its game object goes along as owner, and the
 * manager ends the tween once that object is gone. The transform's address is the key by which
 * Kill and IsTweening find the tween again.
 */
#include "platform/tween/Tween.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace platform {

// Looked up on each call, so kills and counts made after a scene change act on the new scene's
// tweens only.
TweenManager& Tween::Manager() { return TweenManager::Of(Scene::Current()); }

TweenSequence Tween::Sequence() { return Manager().Sequence(); }

TweenHandle Tween::Move(Transform& t, Vector3 end, float duration) {
    return To<Vector3>([&t] { return t.Position(); }, [&t](Vector3 v) { t.SetPosition(v); }, end, duration, &t,
                       t.gameObject());
}

namespace {
// One world axis; the other two are read when written, so other tweens may move them.
TweenHandle MoveAxis(Transform& t, int axis, float end, float duration) {
    return Tween::To<float>(
        [&t, axis] { return t.Position()[axis]; },
        [&t, axis](float v) {
            Vector3 p = t.Position();
            (axis == 0 ? p.x : (axis == 1 ? p.y : p.z)) = v;
            t.SetPosition(p);
        },
        end, duration, &t, t.gameObject());
}

TweenHandle LocalMoveAxis(Transform& t, int axis, float end, float duration) {
    return Tween::To<float>(
        [&t, axis] { return t.LocalPosition()[axis]; },
        [&t, axis](float v) {
            Vector3 p = t.LocalPosition();
            (axis == 0 ? p.x : (axis == 1 ? p.y : p.z)) = v;
            t.SetLocalPosition(p);
        },
        end, duration, &t, t.gameObject());
}
}  // namespace

TweenHandle Tween::MoveX(Transform& t, float end, float duration) { return MoveAxis(t, 0, end, duration); }
TweenHandle Tween::MoveY(Transform& t, float end, float duration) { return MoveAxis(t, 1, end, duration); }
TweenHandle Tween::MoveZ(Transform& t, float end, float duration) { return MoveAxis(t, 2, end, duration); }

TweenHandle Tween::LocalMove(Transform& t, Vector3 end, float duration) {
    return To<Vector3>([&t] { return t.LocalPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); }, end, duration,
                       &t, t.gameObject());
}

TweenHandle Tween::LocalMoveX(Transform& t, float end, float duration) { return LocalMoveAxis(t, 0, end, duration); }
TweenHandle Tween::LocalMoveY(Transform& t, float end, float duration) { return LocalMoveAxis(t, 1, end, duration); }
TweenHandle Tween::LocalMoveZ(Transform& t, float end, float duration) { return LocalMoveAxis(t, 2, end, duration); }

TweenHandle Tween::Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
    // As a quaternion, (0, 360, 0) is the same orientation as no turn at all, so a full spin needs
    // the Euler branch below.
    if (mode == RotateMode::Fast) return RotateQuaternion(t, Quaternion::Euler(endEuler), duration);
    return To<Vector3>([&t] { return t.EulerAngles(); }, [&t](Vector3 e) { t.SetEulerAngles(e); }, endEuler, duration,
                       &t, t.gameObject());
}

TweenHandle Tween::LocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
    if (mode == RotateMode::Fast) return LocalRotateQuaternion(t, Quaternion::Euler(endEuler), duration);
    // The start angles are read once, when the tween starts, and then blended as plain numbers:
    // from y = 90 to y = 450 the middle of a linear tween writes 270.
    return To<Vector3>([&t] { return t.LocalEulerAngles(); }, [&t](Vector3 e) { t.SetLocalEulerAngles(e); }, endEuler,
                       duration, &t, t.gameObject());
}

TweenHandle Tween::RotateQuaternion(Transform& t, Quaternion end, float duration) {
    return To<Quaternion>([&t] { return t.Rotation(); }, [&t](Quaternion q) { t.SetRotation(q); }, end, duration, &t,
                          t.gameObject());
}

TweenHandle Tween::LocalRotateQuaternion(Transform& t, Quaternion end, float duration) {
    return To<Quaternion>([&t] { return t.LocalRotation(); }, [&t](Quaternion q) { t.SetLocalRotation(q); }, end,
                          duration, &t, t.gameObject());
}

TweenHandle Tween::Scale(Transform& t, Vector3 end, float duration) {
    return To<Vector3>([&t] { return t.LocalScale(); }, [&t](Vector3 s) { t.SetLocalScale(s); }, end, duration, &t,
                       t.gameObject());
}

// SetRelative adds here too: from scale 1, a relative end of 0.5 leads to 1.5, not to half size.
TweenHandle Tween::Scale(Transform& t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }

// A sequence whose own target matches counts as one, however many tweens it holds.
int Tween::Kill(const void* target) { return Manager().Kill(target); }
int Tween::Kill(const GameObject* object) { return Manager().KillOwnedBy(object); }
int Tween::KillAll() { return Manager().KillAll(); }
// Nested tweens count here, while ActiveCount below sees a whole sequence as one.
bool Tween::IsTweening(const void* target) { return Manager().CountOn(target) > 0; }
int Tween::ActiveCount() { return Manager().ActiveCount(); }

}  // namespace platform
