// Property tweens of components outside the core: camera, UI and audio.
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/visual/Camera.h"

namespace platform {

// The getter and setter hold the camera by reference, so it has to stay alive for as long as
// either can run. The other tweens here are built the same way, each passing its component's
// address and game object along to To.
TweenHandle Tween::FieldOfView(Camera& camera, float end, float duration) {
    return To<float>([&camera] { return camera.fieldOfView; }, [&camera](float v) { camera.fieldOfView = v; }, end,
                     duration, &camera, camera.gameObject());
}

// SetFillAmount limits each value to 0 to 1, so with an end of 1.5 the image stays at 1 once the
// tween passes 1.
TweenHandle Tween::FillAmount(Image& image, float end, float duration) {
    return To<float>([&image] { return image.fillAmount(); }, [&image](float v) { image.SetFillAmount(v); }, end,
                     duration, &image, image.gameObject());
}

// Each step writes both axes, so an AnchorPosX or AnchorPosY running on the same rect at the same
// time writes an axis this one also writes.
TweenHandle Tween::AnchorPos(RectTransform& rect, Vector2 end, float duration) {
    return To<Vector2>([&rect] { return rect.anchoredPosition; }, [&rect](Vector2 v) { rect.anchoredPosition = v; },
                       end, duration, &rect, rect.gameObject());
}

TweenHandle Tween::AnchorPosX(RectTransform& rect, float end, float duration) {
    return To<float>([&rect] { return rect.anchoredPosition.x; }, [&rect](float v) { rect.SetAnchoredPositionX(v); },
                     end, duration, &rect, rect.gameObject());
}

TweenHandle Tween::AnchorPosY(RectTransform& rect, float end, float duration) {
    return To<float>([&rect] { return rect.anchoredPosition.y; }, [&rect](float v) { rect.SetAnchoredPositionY(v); },
                     end, duration, &rect, rect.gameObject());
}

TweenHandle Tween::Volume(AudioSource& source, float end, float duration) {
    return To<float>([&source] { return source.volume(); }, [&source](float v) { source.SetVolume(v); }, end, duration,
                     &source, source.gameObject());
}

}  // namespace platform
