/*
 * Measures distances to segments, finds where lines cross, packs a fraction into four channels and
 * assembles bit masks. The functions share no state. Both intersection functions solve for how far
 * along the first line the crossing lies, but only the segment test checks that the result falls
 * within both segments.
 */
#include "toolkit/engine/math/math_utils.h"

namespace Zelk::ToolKit {

float MathUtils::DistanceToSegment(Vector3 start, Vector3 end, Vector3 point) {
    const float length = Vector3::Distance(start, end);
    // A segment this short has no usable direction, and the division below could be by zero.
    if (length <= Math::kEpsilon) return Vector3::Distance(start, point);
    const Vector3 unit = (end - start) * (1.f / length);
    const Vector3 offset = point - start;
    // Clamping the projection stops at the nearer end: from (0,0,0) to (10,0,0), the point
    // (13,4,0) projects to 13, is held at 10 and leaves (3,4,0), a distance of 5.
    return (offset - unit * Math::Clamp(Vector3::Dot(offset, unit), 0.f, length)).Magnitude();
}

bool MathUtils::LinesIntersect(Vector2 start1, Vector2 end1, Vector2 start2, Vector2 end2) {
    const Vector2 first = end1 - start1;
    const Vector2 second = end2 - start2;
    const Vector2 between = start2 - start1;

    const float side = Vector2::Cross(between, first);
    if (side == 0) {
        const Vector2 low = Vector2::Min(start1, end1);
        const Vector2 high = Vector2::Max(start1, end1);
        // A vertical segment has an empty x range, so y has to decide there, and the reverse for a
        // horizontal one.
        return (low.x <= start2.x && start2.x < high.x) || (low.y <= start2.y && start2.y < high.y);
    }

    const float turn = Vector2::Cross(first, second);
    // Parallel lines that are apart end here, before the division by `turn`.
    if (turn == 0) return false;
    // Solves start1 + first * a = start2 + second * b. For (0,0)-(4,0) and (1,-1)-(1,3), `turn` is
    // 16 and both fractions are 4 / 16 = 0.25, which meets at (1,0).
    const float alongFirst = Vector2::Cross(between, second) * (1.f / turn);
    const float alongSecond = side * (1.f / turn);
    return alongFirst >= 0 && alongFirst <= 1 && alongSecond >= 0 && alongSecond <= 1;
}

Vector2 MathUtils::LineLineIntersection(Vector2 start1, Vector2 end1, Vector2 start2, Vector2 end2) {
    const Vector2 first = end1 - start1;
    const Vector2 second = end2 - start2;
    return start1 + first * (Vector2::Cross(second, start1 - start2) / Vector2::Cross(first, second));
}

Vector4 MathUtils::EncodeFloatRgba(float value) {
    Vector4 digits = rgbaEncodeFloat * Math::Clamp01(value);
    // Channel 0 is left out so that a value of 1 stays 1 instead of wrapping to 0.
    for (int channel = 1; channel < 4; ++channel) digits[channel] = std::fmod(digits[channel], 1.f);
    // Takes out of each channel what the next one carries, leaving whole 255ths in the first
    // three: 0.5 gives 127/255 there and 0.5 in the last.
    return digits - Vector4(digits.y, digits.z, digits.w, 0) * rgbaDecodeFloat.y;
}

std::uint64_t BitMask::Make(std::initializer_list<std::uint64_t> bits) {
    constexpr std::size_t kWidth = 64;
    std::uint64_t mask = 0;
    std::size_t place = bits.size();
    // {1, 0, 1, 1} gives 8 + 2 + 1 = 11. With more than 64 values the places wrap round and share
    // bits.
    for (const std::uint64_t value : bits) mask |= value << (--place % kWidth);
    return mask;
}

}  // namespace Zelk::ToolKit
