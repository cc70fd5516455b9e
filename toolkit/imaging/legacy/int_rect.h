/*
 * Carries integer positions, sizes and bounds, widening sums, differences and products to 64 bits
 * and keeping the low 32, so that overflow has a defined result. A rectangle stores its bounds and
 * derives position and size from them; the setters rewrite the bounds. Bounds may be reversed, so
 * code that needs ordered limits reads the `Abs` forms. A rectangle grown from points starts
 * uninitialised, and its first `Encapsulate` replaces the zeros instead of extending them.
 */
#pragma once

// The integer point and rectangle of the older pixmap library. All arithmetic wraps.

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/math/geometry.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Modules::ToolKit::Scenario {

namespace IntRectDetail {
// Keeps the low 32 bits as two's complement: 2147483647 + 1 comes out as -2147483648. Operands
// must be widened before the arithmetic, not after.
constexpr int Wrap(std::int64_t value) { return static_cast<int>(static_cast<std::uint32_t>(value)); }
// The lowest int has no positive counterpart and comes back unchanged, so the result can still be
// negative.
constexpr int Abs(int value) { return value < 0 ? Wrap(-std::int64_t{value}) : value; }
}  // namespace IntRectDetail

/// An integer point or size.
struct Vector2i {
    int x = 0;
    int y = 0;

    constexpr Vector2i() = default;
    constexpr Vector2i(int x, int y) : x(x), y(y) {}
    /// Each component rounded, halves to the even neighbour.
    Vector2i(Vector2 v) : x(Math::RoundToInt(v.x)), y(Math::RoundToInt(v.y)) {}

    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    // Needs x² + y² to fit an int, since the root is taken of the wrapped sum; (30000, 30000)
    // gives 1.8 billion and fits.
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }
    constexpr int sqrMagnitude() const {
        // The squares are wrapped before they are added: with both components at the lowest int,
        // the full squares would sum to 2^63, one more than 64 signed bits hold.
        return IntRectDetail::Wrap(std::int64_t{IntRectDetail::Wrap(std::int64_t{x} * x)} +
                                   IntRectDetail::Wrap(std::int64_t{y} * y));
    }
    constexpr Vector2i Mul(Vector2i u) const {
        return {IntRectDetail::Wrap(std::int64_t{x} * u.x), IntRectDetail::Wrap(std::int64_t{y} * u.y)};
    }
    constexpr Vector2 Div(Vector2 u) const { return {static_cast<float>(x) / u.x, static_cast<float>(y) / u.y}; }
    constexpr Vector2i abs() const { return {IntRectDetail::Abs(x), IntRectDetail::Abs(y)}; }
    constexpr int min() const { return x < y ? x : y; }
    constexpr int max() const { return x > y ? x : y; }

    friend constexpr Vector2i operator+(Vector2i a, Vector2i b) {
        return {IntRectDetail::Wrap(std::int64_t{a.x} + b.x), IntRectDetail::Wrap(std::int64_t{a.y} + b.y)};
    }
    friend constexpr Vector2i operator-(Vector2i a, Vector2i b) {
        return {IntRectDetail::Wrap(std::int64_t{a.x} - b.x), IntRectDetail::Wrap(std::int64_t{a.y} - b.y)};
    }
    friend constexpr bool operator==(const Vector2i&, const Vector2i&) = default;
    constexpr bool Equals(Vector2i other) const { return *this == other; }

    // (1, 2) gives 33 ^ 2 = 35. Different points can collide, as (1, 0) and (0, 33) do, so
    // equality must decide.
    constexpr int GetHashCode() const { return IntRectDetail::Wrap(std::int64_t{x} * 33) ^ y; }
    std::string ToString() const;

    /// For hashed containers keyed by points.
    struct EqualityComparer {
        bool Equals(Vector2i a, Vector2i b) const { return a == b; }
        int GetHashCode(Vector2i a) const { return a.GetHashCode(); }
        bool operator()(Vector2i a, Vector2i b) const { return a == b; }
    };
};

/// A rectangle of columns `xMin` up to `xMax` and rows `yMin` up to `yMax`, the maxima left out, when made by the
/// constructor; `Encapsulate` of points stores the points themselves as bounds. Nothing keeps the bounds in order.
struct IntRect {
    int xMin = 0;
    int xMax = 0;
    int yMin = 0;
    int yMax = 0;
    /// Set by the constructor, the conversion from `Rect` and the first `Encapsulate`.
    bool initialized = false;

    constexpr IntRect() = default;
    constexpr IntRect(int x, int y, int w, int h)
        : xMin(x),
          xMax(IntRectDetail::Wrap(std::int64_t{x} + w)),
          yMin(y),
          yMax(IntRectDetail::Wrap(std::int64_t{y} + h)),
          initialized(true) {}
    /// Each of the four numbers truncated on its own.
    IntRect(const Rect& r) : IntRect(Math::ToInt(r.x), Math::ToInt(r.y), Math::ToInt(r.width), Math::ToInt(r.height)) {}

    operator Rect() const {
        return {static_cast<float>(xMin), static_cast<float>(yMin), static_cast<float>(w()), static_cast<float>(h())};
    }

    constexpr void Encapsulate(Vector2i v) { Encapsulate(v.x, v.y); }
    constexpr void Encapsulate(int px, int py) {
        // Without this case the zero defaults would count as a point and pull the origin into the
        // bounds.
        if (!initialized) {
            xMin = xMax = px;
            yMin = yMax = py;
            initialized = true;
            return;
        }
        // Expects ordered bounds. Points (2, 3) and (5, 7) leave `w()` at 3 although columns 2 to
        // 5 are four, so a caller counting pixels adds one to each maximum.
        xMin = px < xMin ? px : xMin;
        xMax = px > xMax ? px : xMax;
        yMin = py < yMin ? py : yMin;
        yMax = py > yMax ? py : yMax;
    }
    constexpr void Encapsulate(const IntRect& r) {
        // The flag of `r` is not consulted: its bounds count as they stand, even when it was never
        // initialised.
        if (!initialized) {
            *this = {r.xMin, r.xMax, r.yMin, r.yMax, true};
            return;
        }
        xMin = r.xMin < xMin ? r.xMin : xMin;
        xMax = r.xMax > xMax ? r.xMax : xMax;
        yMin = r.yMin < yMin ? r.yMin : yMin;
        yMax = r.yMax > yMax ? r.yMax : yMax;
    }
    constexpr void Expand(int d) { Expand(d, d); }
    // The width grows by twice `dx`. A negative value shrinks it and can reverse the bounds: width
    // 4 with -3 becomes -2. `initialized` stays as it was, so a later first `Encapsulate` still
    // overwrites the result.
    constexpr void Expand(int dx, int dy) {
        xMin = IntRectDetail::Wrap(std::int64_t{xMin} - dx);
        xMax = IntRectDetail::Wrap(std::int64_t{xMax} + dx);
        yMin = IntRectDetail::Wrap(std::int64_t{yMin} - dy);
        yMax = IntRectDetail::Wrap(std::int64_t{yMax} + dy);
    }
    constexpr void Expand(Vector2i v) { Expand(v.x, v.y); }
    constexpr void Move(int dx, int dy) {
        xMin = IntRectDetail::Wrap(std::int64_t{xMin} + dx);
        xMax = IntRectDetail::Wrap(std::int64_t{xMax} + dx);
        yMin = IntRectDetail::Wrap(std::int64_t{yMin} + dy);
        yMax = IntRectDetail::Wrap(std::int64_t{yMax} + dy);
    }
    constexpr void Move(Vector2i v) { Move(v.x, v.y); }

    // The sum has to fit an int, and the halving truncates toward zero: bounds -3 and 0 give -1.
    constexpr int xMid() const { return IntRectDetail::Wrap(std::int64_t{xMin} + xMax) / 2; }
    constexpr int yMid() const { return IntRectDetail::Wrap(std::int64_t{yMin} + yMax) / 2; }
    constexpr int x() const { return xMin; }
    /// Moves the rectangle and keeps its width.
    constexpr void x(int value) {
        // Must run before `xMin` changes, because the old minimum is part of the width: bounds 2
        // and 6 moved to 10 give 10 + 6 - 2 = 14.
        xMax = IntRectDetail::Wrap(std::int64_t{value} + xMax - xMin);
        xMin = value;
    }
    constexpr int y() const { return yMin; }
    constexpr void y(int value) {
        yMax = IntRectDetail::Wrap(std::int64_t{value} + yMax - yMin);
        yMin = value;
    }
    constexpr int w() const { return IntRectDetail::Wrap(std::int64_t{xMax} - xMin); }
    // Moves only the maximum; a negative width is kept and leaves the bounds reversed.
    constexpr void w(int value) { xMax = IntRectDetail::Wrap(std::int64_t{xMin} + value); }
    constexpr int h() const { return IntRectDetail::Wrap(std::int64_t{yMax} - yMin); }
    constexpr void h(int value) { yMax = IntRectDetail::Wrap(std::int64_t{yMin} + value); }
    constexpr int width() const { return w(); }
    constexpr void width(int value) { w(value); }
    constexpr int height() const { return h(); }
    constexpr void height(int value) { h(value); }
    constexpr int wAbs() const { return IntRectDetail::Abs(w()); }
    constexpr int hAbs() const { return IntRectDetail::Abs(h()); }
    // Reversed bounds count like ordered ones. The product wraps, so 65536 by 65536 gives 0.
    constexpr int area() const { return IntRectDetail::Wrap(std::int64_t{wAbs()} * hAbs()); }
    // Orders the bounds without changing them: x = 5 with w = -3 stores 5 and 2, and these read 2
    // and 5. The pixmap clips its regions with them.
    constexpr int xMinAbs() const { return xMin < xMax ? xMin : xMax; }
    constexpr int xMaxAbs() const { return xMin < xMax ? xMax : xMin; }
    constexpr int yMinAbs() const { return yMin < yMax ? yMin : yMax; }
    constexpr int yMaxAbs() const { return yMin < yMax ? yMax : yMin; }
    constexpr Vector2i size() const { return {w(), h()}; }
    constexpr Vector2 extents() const { return {static_cast<float>(w()) * 0.5f, static_cast<float>(h()) * 0.5f}; }
    constexpr Vector2i min() const { return {xMin, yMin}; }
    constexpr Vector2i max() const { return {xMax, yMax}; }

    /// By the bounds alone.
    friend constexpr bool operator==(const IntRect& a, const IntRect& b) {
        return a.xMin == b.xMin && a.xMax == b.xMax && a.yMin == b.yMin && a.yMax == b.yMax;
    }
    constexpr bool Equals(const IntRect& other) const { return *this == other; }
    // Leaves out `initialized`, as equality does, so equal rectangles hash alike. Squares at the
    // origin all give 0.
    constexpr int GetHashCode() const { return xMin ^ yMin ^ xMax ^ yMax; }
    /// "IntRect(xMin, yMin, w, h)".
    std::string ToString() const;

private:
    // Takes bounds, not a size, in the order minimum, maximum per axis; the fifth argument tells
    // it apart from the public constructor.
    constexpr IntRect(int xMin, int xMax, int yMin, int yMax, bool initialized)
        : xMin(xMin), xMax(xMax), yMin(yMin), yMax(yMax), initialized(initialized) {}
};

}  // namespace Zelk::Modules::ToolKit::Scenario

template <>
struct std::hash<Zelk::Older::Vector2i> {
    // Going through unsigned keeps a negative hash from being sign-extended into a wider `size_t`:
    // -1 becomes 4294967295.
    std::size_t operator()(Zelk::Older::Vector2i v) const { return static_cast<unsigned>(v.GetHashCode()); }
};
