#include "engine/tween/ease.h"

#include "engine/base/math/scalar.h"

namespace Engine {
namespace {

// The eases after `Linear` come in threes: in, out and in-out of one family.
enum class Family { Sine, Quad, Cubic, Quart, Expo, Circ, Elastic, Back, Bounce };
enum class Form { In, Out, InOut };
constexpr int kForms = 3;
static_assert(int(Ease::InBounce) == int(Ease::InSine) + kForms * int(Family::Bounce));

constexpr float kElasticPeriod = 0.3f;
/// Keeps the swing of an in-out back ease at a tenth, although each half covers half the way.
constexpr float kInOutOvershoot = 1.525f;

/// A fall and three bounces, each half as long as the one before.
float BounceOut(float t) {
    constexpr float kSpan = 2.75f;
    const auto arc = [x = t * kSpan](float middle, float top) { return Math::Square(x - middle) + top; };
    if (t < 1 / kSpan) return arc(0, 0);
    if (t < 2 / kSpan) return arc(1.5f, 0.75f);
    return t < 2.5f / kSpan ? arc(2.25f, 0.9375f) : arc(2.625f, 0.984375f);
}

float EaseIn(Family family, float t, float overshoot) {
    switch (family) {
        case Family::Sine: return 1 - std::cos(t * Math::kPi / 2);
        case Family::Quad: return t * t;
        case Family::Cubic: return t * t * t;
        case Family::Quart: return t * t * t * t;
        case Family::Expo: return std::exp2(10 * (t - 1));
        case Family::Circ: return 1 - std::sqrt(1 - t * t);
        case Family::Elastic: return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * Math::kPi / kElasticPeriod);
        case Family::Back: return t * t * ((overshoot + 1) * t - overshoot);
        case Family::Bounce: return 1 - BounceOut(1 - t);
    }
    return t;
}

float Flash(Ease ease, float time, float passes) {
    constexpr Ease kShapes[] = {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad};
    return ApplyEase(kShapes[int(ease) - int(Ease::Flash)], Math::PingPong(time * Math::Max(1, std::floor(passes)), 1));
}

}  // namespace

float ApplyEase(Ease ease, float time, float overshoot) {
    time = Math::Clamp01(time);
    if (ease >= Ease::Flash && ease <= Ease::InOutFlash) return Flash(ease, time, overshoot);
    if (ease == Ease::Linear || time == 0 || time == 1) return time;

    const int index = int(ease) - int(Ease::InSine);
    const auto family = Family(index / kForms);
    switch (Form(index % kForms)) {
        case Form::In: return EaseIn(family, time, overshoot);
        case Form::Out: return 1 - EaseIn(family, 1 - time, overshoot);
        case Form::InOut: break;
    }
    const float half = EaseIn(family, 2 * Math::Min(time, 1 - time), overshoot * kInOutOvershoot) / 2;
    return time < 0.5f ? half : 1 - half;
}

}  // namespace Engine
