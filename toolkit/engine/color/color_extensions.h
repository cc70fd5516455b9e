#pragma once

#include <cstdint>
#include <span>

#include "engine/base/math/color.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

enum class GrayscaleMode { Lightness, Luminosity, Average, Perceived, W3C };

/// Operations on one colour, alpha included. Each gives a new value, and byte channels wrap.
namespace ColorExtensions {

constexpr Color SetR(Color c, float value) { return {value, c.g, c.b, c.a}; }
constexpr Color SetG(Color c, float value) { return {c.r, value, c.b, c.a}; }
constexpr Color SetB(Color c, float value) { return {c.r, c.g, value, c.a}; }
constexpr Color SetA(Color c, float value) { return {c.r, c.g, c.b, value}; }
constexpr Color32 SetR(Color32 c, std::uint8_t value) { return {value, c.g, c.b, c.a}; }
constexpr Color32 SetG(Color32 c, std::uint8_t value) { return {c.r, value, c.b, c.a}; }
constexpr Color32 SetB(Color32 c, std::uint8_t value) { return {c.r, c.g, value, c.a}; }
constexpr Color32 SetA(Color32 c, std::uint8_t value) { return {c.r, c.g, c.b, value}; }

constexpr Color Add(Color color1, Color color2) { return color1 + color2; }
constexpr Color Subtract(Color color1, Color color0) { return color1 - color0; }
constexpr Color Multiply(Color color, Color factor) { return color * factor; }
constexpr Color Multiply(Color color, float factor) { return color * factor; }
Color32 Add(Color32 color1, Color32 color2);
Color32 Subtract(Color32 color1, Color32 color0);
Color32 Multiply(Color32 color, Color32 factor);
Color32 Multiply(Color32 color, float factor);
/// A zero denominator gives zero.
Color32 Multiply(Color32 color, int numerator, int denominator);

/// Without any tolerance.
constexpr bool SameAs(Color color0, Color color1) { return color0 == color1; }
constexpr bool SameAs(Color32 color0, Color32 color1) { return color0 == color1; }

/// Keeps the alpha.
Color Grayscale(Color color, GrayscaleMode mode = GrayscaleMode::Average);
Color32 Grayscale(Color32 color, GrayscaleMode mode = GrayscaleMode::Average);

}  // namespace ColorExtensions

namespace ColorHelper {

/// Red is the lowest byte and alpha the highest, as painted pictures are stored.
constexpr std::int32_t ToRgba(Color32 color) { return color.r | color.g << 8 | color.b << 16 | color.a << 24; }
constexpr Color32 FromRgba(std::int32_t value) {
    const auto byte = [value](int shift) { return static_cast<std::uint8_t>(value >> shift); };
    return {byte(0), byte(8), byte(16), byte(24)};
}

/// Channel by channel. `Min` and `Max` throw `RangeError` for no colours.
Color Sum(std::span<const Color> colors);
Color Average(std::span<const Color> colors);
Color Min(std::span<const Color> colors);
Color Max(std::span<const Color> colors);
Color32 Sum(std::span<const Color32> colors);
Color32 Average(std::span<const Color32> colors);
Color32 Min(std::span<const Color32> colors);
Color32 Max(std::span<const Color32> colors);

float Grayscale(float r, float g, float b, GrayscaleMode mode = GrayscaleMode::Average);

}  // namespace ColorHelper

/// A colour by hue (in turns, red at 0), saturation and value.
struct ColorHsv {
    float Hue = 0;
    float Saturation = 0;
    float Value = 0;
    float Alpha = 0;

    constexpr ColorHsv() = default;
    constexpr ColorHsv(float hue, float saturation, float value, float alpha = 1)
        : Hue(hue), Saturation(saturation), Value(value), Alpha(alpha) {}
    ColorHsv(Color color);
    ColorHsv(Color32 color) : ColorHsv(Color(color)) {}

    operator Color() const { return ToColor(); }
    operator Color32() const { return ToColor(); }
    Color ToColor() const;

    /// Wraps the hue and clamps the rest.
    void Sanitize();
};

/// Finds the nearest entry of a list that must outlive it; see `Color32Palette` and `ColorPalette`.
template <class TColor>
class Palette {
public:
    explicit Palette(std::span<const TColor> palette) : palette_(palette) {}

    /// The first of the nearest entries, with its own alpha; the colour itself if there is none.
    TColor FindRgb(TColor color) const { return Find(color, false); }
    TColor FindRgba(TColor color) const { return Find(color, true); }

    /// The colour as a 16-bit texture would hold it.
    static TColor Rgb565(TColor color);
    static TColor Rgba4444(TColor color);

private:
    TColor Find(TColor color, bool withAlpha) const;

    std::span<const TColor> palette_;
};

using Color32Palette = Palette<Color32>;
using ColorPalette = Palette<Color>;

}  // namespace Zelk::ToolKit
