/*
 * Calculates with integer points and with rectangles stored as two corners. The operators work in
 * 64 bits and the `Point2D` constructor cuts the results back to the coordinate type, which is
 * where they wrap. A rectangle derives its size from its corners; setters rebuild it from position
 * and size, while bounds and intersections go through `MinMax`. Since wrapping is consistent,
 * corners survive that detour even when the size does not fit.
 */
#pragma once

// Points and rectangles of pixels. All arithmetic wraps, and a division by zero gives zero.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/base/math/geometry.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

namespace IntegerDetail {

[[noreturn]] void ThrowInvalidIndex(int index);

// Keeps the low 32 bits: 2147483648 becomes -2147483648.
constexpr int Wrap(std::int64_t value) { return static_cast<int>(value); }
// The order counts: (1, 2) gives 33 ^ 2 = 35, but (2, 1) gives 66 ^ 1 = 67.
constexpr int CombineHashes(int first, int second) { return Wrap(first * std::int64_t{33}) ^ second; }

}  // namespace IntegerDetail

/// A point or size; see `Int2D` and `Short2D`.
template <class T>
struct Point2D {
    T X = 0;
    T Y = 0;

    constexpr Point2D() = default;
    // Takes 64-bit values so that the operators can pass unwrapped results. In a short point 32767
    // + 1 arrives as 32768 and is stored as -32768.
    constexpr Point2D(std::int64_t x, std::int64_t y) : X(static_cast<T>(x)), Y(static_cast<T>(y)) {}
    // Implicit even from the wider to the narrower type, where it cuts: 70000 becomes 4464 in a
    // `Short2D`.
    template <class U>
    constexpr Point2D(Point2D<U> other) : Point2D(other.X, other.Y) {}
    template <std::integral U>
    constexpr Point2D(std::pair<U, U> pair) : Point2D(pair.first, pair.second) {}
    constexpr Point2D(Vector2Int vector) : Point2D(vector.x, vector.y) {}
    /// Drops the fractions.
    constexpr explicit Point2D(Vector2 vector) : Point2D(Math::ToInt(vector.x), Math::ToInt(vector.y)) {}

    // A float holds whole numbers exactly only up to 2^24, so larger coordinates may be rounded.
    constexpr operator Vector2() const { return {static_cast<float>(X), static_cast<float>(Y)}; }
    constexpr operator Vector2Int() const { return {X, Y}; }
    template <std::integral U>
    constexpr operator std::pair<U, U>() const {
        return {static_cast<U>(X), static_cast<U>(Y)};
    }

    // These three pass through `Vector2Int` and its implicit constructor, so a short point cuts
    // their results too. For -1.5 this gives -2, where the explicit constructor gives -1.
    static Point2D Floor(Vector2 value) { return Vector2Int::FloorToInt(value); }
    static Point2D Ceil(Vector2 value) { return Vector2Int::CeilToInt(value); }
    static Point2D Round(Vector2 value) { return Vector2Int::RoundToInt(value); }

    /// Throws `RangeError` unless the index is 0 or 1.
    constexpr T& operator[](int index) {
        if (index != 0 && index != 1) IntegerDetail::ThrowInvalidIndex(index);
        return index == 0 ? X : Y;
    }
    // Works on a copy to reuse the check above, and so returns a value, not a reference.
    constexpr T operator[](int index) const { return Point2D(*this)[index]; }

    constexpr int SquaredMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return std::sqrt(static_cast<float>(SquaredMagnitude())); }
    constexpr T Min() const { return std::min(X, Y); }
    constexpr T Max() const { return std::max(X, Y); }
    // Widened first because the lowest value has no positive counterpart; it wraps back to itself.
    constexpr Point2D Abs() const { return {Math::Abs(Wide(X)), Math::Abs(Wide(Y))}; }

    constexpr void Set(int x, int y) { *this = {x, y}; }
    constexpr void Clamp(Point2D min, Point2D max) {
        *this = {Math::Clamp(X, min.X, max.X), Math::Clamp(Y, min.Y, max.Y)};
    }

    static constexpr Point2D Min(Point2D a, Point2D b) { return {std::min(a.X, b.X), std::min(a.Y, b.Y)}; }
    static constexpr Point2D Max(Point2D a, Point2D b) { return {std::max(a.X, b.X), std::max(a.Y, b.Y)}; }
    static float Distance(Point2D a, Point2D b) { return (b - a).Magnitude(); }
    static constexpr int Dot(Point2D a, Point2D b) {
        // The first product is wrapped before the sum: two products of 2^62 would overflow even 64
        // bits, and the low 32 bits come out the same either way.
        return IntegerDetail::Wrap(Wide(IntegerDetail::Wrap(Wide(a.X) * b.X)) + Wide(a.Y) * b.Y);
    }

    friend constexpr bool operator==(const Point2D&, const Point2D&) = default;
    friend constexpr Point2D operator-(Point2D a) { return {-Wide(a.X), -Wide(a.Y)}; }
    friend constexpr Point2D operator+(Point2D a, Point2D b) { return {Wide(a.X) + b.X, Wide(a.Y) + b.Y}; }
    friend constexpr Point2D operator-(Point2D a, Point2D b) { return {Wide(a.X) - b.X, Wide(a.Y) - b.Y}; }
    friend constexpr Point2D operator*(Point2D a, Point2D b) { return {Wide(a.X) * b.X, Wide(a.Y) * b.Y}; }
    // Each axis is divided by its own divisor and rounded toward zero: -7 / 2 gives -3.
    friend constexpr Point2D operator/(Point2D a, Point2D b) { return {Quotient(a.X, b.X), Quotient(a.Y, b.Y)}; }
    // Cutting `k` to the coordinate type does no harm in sums and products, whose low bits stay
    // the same.
    friend constexpr Point2D operator+(Point2D a, int k) { return a + Point2D(k, k); }
    friend constexpr Point2D operator-(Point2D a, int k) { return a - Point2D(k, k); }
    friend constexpr Point2D operator*(Point2D a, int k) { return a * Point2D(k, k); }
    // Uses `k` uncut, unlike the product above. For a short point 65537 would be cut to 1, and 100
    // / 65537 would give 100 instead of 0.
    friend constexpr Point2D operator/(Point2D a, int k) { return {Quotient(a.X, k), Quotient(a.Y, k)}; }
    friend constexpr Point2D operator+(int k, Point2D a) { return a + k; }
    friend constexpr Point2D operator-(int k, Point2D a) { return Point2D(k, k) - a; }
    friend constexpr Point2D operator*(int k, Point2D a) { return a * k; }
    // Here too `k` stays whole: 70000 / 7 is 10000, while a cut 4464 would give 637.
    friend constexpr Point2D operator/(int k, Point2D a) { return {Quotient(k, a.X), Quotient(k, a.Y)}; }
    constexpr Point2D& operator+=(Point2D other) { return *this = *this + other; }
    constexpr Point2D& operator-=(Point2D other) { return *this = *this - other; }

    constexpr int GetHashCode() const { return IntegerDetail::CombineHashes(HashOf(X), HashOf(Y)); }
    std::string ToString() const {
        return (kIsShort ? "Short2D(" : "Int2D(") + std::to_string(X) + ", " + std::to_string(Y) + ")";
    }

private:
    // Told by the size of the coordinate; it selects the hash and the name in the text.
    static constexpr bool kIsShort = sizeof(T) == sizeof(std::int16_t);

    static constexpr std::int64_t Wide(int value) { return value; }
    // The 64-bit division lets the lowest int divided by -1 give 2^31, which then wraps, instead
    // of overflowing.
    static constexpr std::int64_t Quotient(int a, int b) { return b == 0 ? 0 : Wide(a) / b; }
    /// A short fills both halves of its hash.
    static constexpr int HashOf(T value) {
        // The mask drops the sign extension: 5 becomes 0x00050005, and -1 becomes 0xFFFFFFFF.
        return kIsShort ? IntegerDetail::Wrap(Wide(value & 0xFFFF) * 0x10001) : value;
    }
};

using Int2D = Point2D<std::int32_t>;
using Short2D = Point2D<std::int16_t>;

/// A rectangle by two corners. Its size leaves `Max` out, but the operations that take a point count it as inside.
/// Nothing keeps `Min` below `Max`.
struct IntRect {
    Int2D Min;
    Int2D Max;

    constexpr IntRect() = default;
    // A negative size is accepted and puts `Max` below `Min`.
    constexpr IntRect(Int2D position, Int2D size) : Min(position), Max(position + size) {}
    constexpr IntRect(int x, int y, int width, int height) : IntRect({x, y}, {width, height}) {}
    constexpr IntRect(const RectInt& rect) : IntRect(rect.x, rect.y, rect.width, rect.height) {}
    /// Drops the fractions of the position and of the size.
    constexpr explicit IntRect(const Rect& rect) : IntRect(Int2D(rect.Position()), Int2D(rect.Size())) {}

    constexpr operator Rect() const { return {Min, Size()}; }
    constexpr operator RectInt() const { return {X(), Y(), Width(), Height()}; }

    // Goes through the size, which may wrap, but adding it back wraps again to the same corner.
    // For `Empty` the size comes out as 1, and INT32_MAX + 1 is INT32_MIN as wanted.
    static constexpr IntRect MinMax(Int2D min, Int2D max) { return {min, max - min}; }
    /// The flipped rectangle from which `Encapsulate` grows a bound.
    static constexpr IntRect Empty() { return MinMax({INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}); }
    /// The largest one inside, the smallest one around, and the nearest in position and size.
    static IntRect Floor(const Rect& rect) { return MinMax(Int2D::Ceil(rect.Min()), Int2D::Floor(rect.Max())); }
    // From 0.5 to 2.5 this gives 0 to 3 and `Floor` 1 to 2. From 0.2 to 0.8 no whole pixel fits,
    // and `Floor` gives the flipped 1 to 0.
    static IntRect Ceil(const Rect& rect) { return MinMax(Int2D::Floor(rect.Min()), Int2D::Ceil(rect.Max())); }
    // The size is rounded by itself, so the far edge can differ from its own rounding: position
    // 0.4 and size 1.4 end at 1, though 1.8 rounds to 2.
    static IntRect Round(const Rect& rect) { return {Int2D::Round(rect.Min()), Int2D::Round(rect.Size())}; }

    // Compares the corners, not the size, because a wrapped size can look positive, as that of
    // `Empty` does.
    constexpr bool IsFlipped() const { return Max.X < Min.X || Max.Y < Min.Y; }
    constexpr int X() const { return Min.X; }
    constexpr int Y() const { return Min.Y; }
    constexpr int Width() const { return Size().X; }
    constexpr int Height() const { return Size().Y; }
    constexpr Int2D Position() const { return Min; }
    constexpr Int2D Size() const { return Max - Min; }
    // Each axis is sorted by itself, so corners (5, 0) and (2, 3) give (2, 0) here and (5, 3) from
    // `AbsMax`.
    constexpr Int2D AbsMin() const { return Int2D::Min(Min, Max); }
    constexpr Int2D AbsMax() const { return Int2D::Max(Min, Max); }
    constexpr Int2D AbsSize() const { return Size().Abs(); }
    constexpr IntRect Abs() const { return MinMax(AbsMin(), AbsMax()); }
    // Halved as floats, so a width of 5 gives 2.5 and the centre may fall between pixels.
    constexpr Vector2 Extents() const { return Vector2(Size()) * 0.5f; }
    constexpr Vector2 Center() const { return Vector2(Min) + Extents(); }
    // A rectangle flipped on both axes has a positive area: -2 times -3 is 6.
    constexpr int Area() const { return IntegerDetail::Wrap(std::int64_t{Width()} * Height()); }

    /// Setting the position keeps the size, and setting the size keeps the position.
    constexpr void SetPosition(Int2D position) { Set(position, Size()); }
    constexpr void SetX(int x) { SetPosition({x, Y()}); }
    constexpr void SetY(int y) { SetPosition({X(), y}); }
    constexpr void SetSize(Int2D size) { Set(Min, size); }
    constexpr void SetWidth(int width) { SetSize({width, Height()}); }
    constexpr void SetHeight(int height) { SetSize({Width(), height}); }
    constexpr void Set(Int2D position, Int2D size) { *this = {position, size}; }
    constexpr void Set(int x, int y, int width, int height) { *this = {x, y, width, height}; }

    // Starting from `Empty`, the first rectangle replaces both corners, since any value is at most
    // INT32_MAX and at least INT32_MIN.
    constexpr void Encapsulate(const IntRect& rect) {
        *this = MinMax(Int2D::Min(Min, rect.Min), Int2D::Max(Max, rect.Max));
    }
    // The point enters with size zero, so a bound around a single point has no area yet still
    // contains it.
    constexpr void Encapsulate(Int2D point) { Encapsulate(MinMax(point, point)); }
    constexpr void Encapsulate(int x, int y) { Encapsulate(Int2D(x, y)); }
    /// Flipped where the two do not meet.
    constexpr IntRect Intersection(const IntRect& rect) const {
        return MinMax(Int2D::Max(Min, rect.Min), Int2D::Min(Max, rect.Max));
    }
    constexpr void Intersect(const IntRect& rect) { *this = Intersection(rect); }
    // Both sides move, so an amount of 2 turns a width of 10 into 14. A negative amount shrinks,
    // and flips the rectangle once it passes half the size.
    constexpr void Expand(Int2D amount) { *this = MinMax(Min - amount, Max + amount); }
    constexpr void Expand(int x, int y) { Expand(Int2D(x, y)); }
    constexpr void Expand(int amount) { Expand(amount, amount); }
    constexpr void Move(Int2D offset) { SetPosition(Min + offset); }
    constexpr void Move(int x, int y) { Move(Int2D(x, y)); }

    // Shared edges count as inside. `Empty` is contained in every rectangle, as its corners pass
    // all four tests.
    constexpr bool Contains(const IntRect& rect) const {
        return rect.Min.X >= Min.X && rect.Min.Y >= Min.Y && rect.Max.X <= Max.X && rect.Max.Y <= Max.Y;
    }
    // Without `maxEdge` the far edges are left out, so of two neighbours from 0 to 10 and from 10
    // to 20 only the second holds 10.
    constexpr bool Contains(Int2D point, bool maxEdge = true) const {
        return Contains(MinMax(point, point)) && (maxEdge || (point.X < Max.X && point.Y < Max.Y));
    }
    /// Rectangles that only touch overlap.
    constexpr bool Overlaps(const IntRect& rect) const { return !Intersection(rect).IsFlipped(); }

    friend constexpr bool operator==(const IntRect&, const IntRect&) = default;
    constexpr int GetHashCode() const { return IntegerDetail::CombineHashes(Min.GetHashCode(), Max.GetHashCode()); }
    std::string ToString() const;
};

}  // namespace Zelk::ToolKit

template <class T>
struct std::hash<Zelk::ToolKit::Point2D<T>> {
    // The step through unsigned keeps a negative hash from filling the upper half of a 64-bit
    // result with ones.
    std::size_t operator()(Zelk::ToolKit::Point2D<T> point) const { return static_cast<unsigned>(point.GetHashCode()); }
};

template <>
struct std::hash<Zelk::ToolKit::IntRect> {
    std::size_t operator()(const Zelk::ToolKit::IntRect& rect) const {
        return static_cast<unsigned>(rect.GetHashCode());
    }
};
