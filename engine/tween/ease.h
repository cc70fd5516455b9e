#pragma once

namespace Engine {

/// How a motion spreads its way over its time.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

/// Takes a back ease a tenth beyond its end.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// The share of the way at a share of the time, which is clamped to 0..1. `overshoot` is the swing of the back eases,
/// and its whole part the number of passes, there and back by turns, of the flash eases.
float ApplyEase(Ease ease, float time, float overshoot = kDefaultOvershoot);

}  // namespace Engine
