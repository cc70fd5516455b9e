/*
 * Forwards to the newer helpers in several ways: thin functions, which still resolve overloads by
 * argument, references and constants where the newer name is a single entity, and derived types
 * whose members need a second name. The using directives also bring the newer names into the older
 * namespaces, so both spellings work side by side. ColorHSV is the exception: it keeps its own
 * numbers and builds a newer colour for each conversion.
 */
#pragma once

// The maths, colour and spline helpers under their older names.

#include "toolkit/engine/color/color_extensions.h"
#include "toolkit/engine/math/math_utils.h"
#include "toolkit/engine/math/physics_extensions.h"
#include "toolkit/engine/math/splines.h"
#include "toolkit/engine/math/vector_extensions.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Modules::ToolKit::Scenario {

namespace VectorExtensions {

using namespace Newer::VectorExtensions;

constexpr auto Mul(auto v, auto u) { return Multiply(v, u); }
constexpr auto Div(auto v, auto u) { return Divide(v, u); }
// The constraint keeps this to vectors, so a plain number does not match it.
constexpr auto abs(AnyVector auto v) { return Absolute(v); }
constexpr auto min(const auto& vectorOrRect) { return Min(vectorOrRect); }
constexpr auto max(const auto& vectorOrRect) { return Max(vectorOrRect); }
constexpr Vector2 size(const Rect& r) { return Size(r); }
constexpr Vector2 extents(const Rect& r) { return Extents(r); }
constexpr Vector2 vertex(const Rect& r, int ix, int iy) { return GetVertex(r, ix, iy); }
constexpr Vector3 vertex(const Bounds& b, int ix, int iy, int iz) { return GetVertex(b, ix, iy, iz); }

}  // namespace VectorExtensions

namespace MathUtils {

using namespace Newer::MathUtils;

inline constexpr Vector4 RGBA_ENCODE_FLOAT = rgbaEncodeFloat;
inline constexpr Vector4 RGBA_DECODE_FLOAT = rgbaDecodeFloat;
// A reference like this binds only while the newer name has a single overload; a second one would
// leave the type undeducible and stop the build.
inline constexpr auto& DistToSegment = DistanceToSegment;
inline constexpr auto& EncodeFloatRGBA = EncodeFloatRgba;
inline constexpr auto& DecodeFloatRGBA = DecodeFloatRgba;

}  // namespace MathUtils

namespace BitMask = Newer::BitMask;
namespace PhysicsExtensions = Newer::PhysicsExtensions;

namespace ColorExt {

using namespace Newer::ColorExtensions;
using namespace Newer::ColorHelper;

inline constexpr auto& ToRGBA = ToRgba;
inline constexpr auto& FromRGBA = FromRgba;

}  // namespace ColorExt

using Newer::GrayscaleMode;
using Newer::SplineType;

// A default one is all zeros, alpha included, while one built from three numbers has alpha 1.
struct ColorHSV {
    float h = 0;
    float s = 0;
    float v = 0;
    float a = 0;

    constexpr ColorHSV() = default;
    constexpr ColorHSV(float h, float s, float v, float a = 1) : h(h), s(s), v(v), a(a) {}
    ColorHSV(Color color) : ColorHSV(Newer::ColorHsv(color)) {}
    ColorHSV(Color32 color) : ColorHSV(Color(color)) {}

    operator Color() const { return ToColor(); }
    // ToColor gives a Color, which converts to Color32 on return.
    operator Color32() const { return ToColor(); }
    Color ToColor() const { return Newer::ColorHsv(h, s, v, a).ToColor(); }

    // The numbers go through the newer type, whose rules decide what is valid, and its result
    // replaces all four fields.
    void Sanitize() {
        Newer::ColorHsv color(h, s, v, a);
        color.Sanitize();
        *this = ColorHSV(color);
    }

private:
    // Private and explicit, so outside code cannot turn the newer type into this one by accident.
    explicit ColorHSV(Newer::ColorHsv color) : ColorHSV(color.Hue, color.Saturation, color.Value, color.Alpha) {}
};

template <class TColor>
struct Palette : Newer::Palette<TColor> {
    using Newer::Palette<TColor>::Palette;

    // The base depends on the template argument, so its members are found only through `this->`.
    TColor FindRGB(TColor color) const { return this->FindRgb(color); }
    TColor FindRGBA(TColor color) const { return this->FindRgba(color); }
    static TColor RGB565(TColor color) { return Palette::Rgb565(color); }
    static TColor RGBA4444(TColor color) { return Palette::Rgba4444(color); }
};

using Color32Palette = Palette<Color32>;
using ColorPalette = Palette<Color>;

struct SplineInterpolator : Newer::SplineInterpolator {
    using Newer::SplineInterpolator::SplineInterpolator;

    // The return type is qualified because the inherited member SplineType hides the type of that
    // name here.
    Newer::SplineType spline_type() const { return SplineType; }
    // A reference to the inherited field, so callers can assign through it.
    float& tension() { return Tension; }
    float& bias() { return Bias; }
};

template <class T>
struct CurveSegmentIterator : Newer::CurveSegmentIterator<T> {
    using Newer::CurveSegmentIterator<T>::CurveSegmentIterator;

    const T& p0() const { return this->Point0; }
    const T& p1() const { return this->Point1; }
    const T& p2() const { return this->Point2; }
    const T& p3() const { return this->Point3; }
};

}  // namespace Zelk::Modules::ToolKit::Scenario
