#pragma once
// Easing curves for tweens: progress t in [0, 1] to eased progress. Every curve maps 0 to 0
// and 1 to 1 exactly; Back and Elastic overshoot in between.
namespace platform {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// What a tween uses when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

struct Easing {
    // t is clamped to [0, 1].
    static float Evaluate(Ease ease, float t);
};

}  // namespace platform
