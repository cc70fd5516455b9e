#pragma once

#include "engine/base/math/vector.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::FloatExtensions {

/// The point of a cubic Bezier curve. Outside 0..1 the curve goes on.
constexpr Vector3 GetBezier(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    const float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

}  // namespace Zelk::Quorvane::FloatExtensions
