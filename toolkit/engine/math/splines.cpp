/*
 * Computes the four weights that blend consecutive points into a curve. The index operator takes
 * the powers of the time and hands them to the formula for the spline type, while the call
 * operator first stores tension and bias and then goes through the index operator. Whatever the
 * type, the weights add up to 1 apart from rounding, and times 0 and 1 give exactly the second and
 * third point.
 */
#include "toolkit/engine/math/splines.h"

namespace Zelk::ToolKit {
namespace {

// The order of the sums below fixes their rounding, so that recorded strokes replay exactly.

Vector4 CubicWeights(float t, float t2, float t3) {
    // At t = 0.5, `d` is 0.125 and the weights are -0.125, 0.625, 0.625, -0.125.
    const float d = t2 - t3;
    return {(t2 - t) + d, (1 - t2) - d, d + t, -d};
}

Vector4 CatmullWeights(float t, float t2, float t3) {
    // At t = 0.5 this gives -0.0625, 0.5625, 0.5625, -0.0625, a weaker pull from the outer points
    // than the cubic's.
    const float h = t3 * 0.5f;
    return {(t2 - h) - t * 0.5f, ((t3 + h) - (t2 + t2 + t2 * 0.5f)) + 1, t * 0.5f + ((t2 + t2) - (t3 + h)),
            h - t2 * 0.5f};
}

Vector4 HermiteWeights(float t, float t2, float t3, float tension, float bias) {
    const float slack = (1 - tension) * 0.5f;
    // Scales the difference leading into a point, and `negativeWeight` the one leading out, so a
    // positive bias leans each tangent towards the earlier segment.
    const float positiveWeight = (bias + 1) * slack;
    const float negativeWeight = (1 - bias) * slack;
    const float b = t3 - t2;
    const float c = (b - t2) + t;
    return {-(c * positiveWeight), (((2 * b - t2) + 1) + c * positiveWeight - c * negativeWeight) - b * positiveWeight,
            ((b * positiveWeight + c * negativeWeight) - b * negativeWeight) - (2 * b - t2), b * negativeWeight};
}

}  // namespace

Vector4 SplineInterpolator::operator[](float time) const {
    const float squared = time * time;
    const float cubed = squared * time;
    switch (SplineType) {
        case SplineType::Cubic: return CubicWeights(time, squared, cubed);
        case SplineType::Catmull: return CatmullWeights(time, squared, cubed);
        case SplineType::Hermite: return HermiteWeights(time, squared, cubed, Tension, Bias);
        default: return {0, 1 - time, time, 0};
    }
}

Vector4 SplineInterpolator::operator()(float time, float tension, float bias) {
    // Both must be stored before the evaluation, which reads them from the object; types other
    // than `Hermite` ignore them.
    Tension = tension;
    Bias = bias;
    return (*this)[time];
}

}  // namespace Zelk::ToolKit
