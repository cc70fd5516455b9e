#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "engine/base/math/vector.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {
namespace MathUtils {

inline constexpr Vector4 rgbaEncodeFloat(1.f, 255.f, 65025.f, 16581375.f);
inline constexpr Vector4 rgbaDecodeFloat(1.f, 1.f / 255.f, 1.f / 65025.f, 1.f / 16581375.f);

float DistanceToSegment(Vector3 start, Vector3 end, Vector3 point);
/// Whether two segments meet. When `start2` lies on the first one's line, only that point is tested.
bool LinesIntersect(Vector2 start1, Vector2 end1, Vector2 start2, Vector2 end2);
/// Of two endless lines, which must not be parallel.
Vector2 LineLineIntersection(Vector2 start1, Vector2 end1, Vector2 start2, Vector2 end2);

/// Packs a value of 0..1 into four channels that survive being stored as bytes.
Vector4 EncodeFloatRgba(float value);
constexpr float DecodeFloatRgba(Vector4 rgba) { return Vector4::Dot(rgba, rgbaDecodeFloat); }

template <class T>
void Swap(T& value1, T& value2) {
    std::swap(value1, value2);
}

}  // namespace MathUtils

namespace BitMask {

/// The last value lands on bit 0, the one before it on bit 1, and so on.
std::uint64_t Make(std::initializer_list<std::uint64_t> bits);

}  // namespace BitMask
}  // namespace Zelk::ToolKit
