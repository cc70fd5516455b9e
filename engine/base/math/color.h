/*
 * Provides a colour of four floats for arithmetic and one of four bytes for pixels. They convert
 * into each other implicitly: going to bytes clamps and rounds, going back divides by 255. Float
 * arithmetic covers all four channels without clamping, so results may leave 0..1 until `Clamped`
 * or a conversion to bytes brings them back. The hashes at the end let both types be keys of
 * unordered containers.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/math/vector.h"

namespace Engine {

/// A colour with straight alpha, nominally in 0..1. It is clamped only when drawn or rounded to bytes.
/// The default is transparent black.
struct Color {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 0.f;

    constexpr Color() = default;
    // Alpha is 1 unless given, so `Color(0, 0, 0)` is opaque black, while `Color()` is
    // transparent.
    constexpr Color(float r, float g, float b, float a = 1.f) : r(r), g(g), b(b), a(a) {}
    // Explicit, so that a plain vector is not taken for a colour by accident.
    constexpr explicit Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    static constexpr Color Clear() { return {}; }
    static constexpr Color White() { return {1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f}; }
    static constexpr Color Red() { return {1.f, 0.f, 0.f}; }
    static constexpr Color Green() { return {0.f, 1.f, 0.f}; }
    static constexpr Color Blue() { return {0.f, 0.f, 1.f}; }
    // Slightly warm, not the pure (1, 1, 0): green is 235 / 255, about 0.92, and blue 4 / 255,
    // about 0.016.
    static constexpr Color Yellow() { return FromRgb(0xffeb04); }
    static constexpr Color Cyan() { return {0.f, 1.f, 1.f}; }
    static constexpr Color Magenta() { return {1.f, 0.f, 1.f}; }

    // The range is not checked: 510 gives 2, which stays until something clamps it.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return Color(
            Vector4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)) /
            255.f);
    }
    /// From 0xRRGGBB, opaque.
    static constexpr Color FromRgb(int rgb) { return FromBytes(rgb >> 16 & 0xff, rgb >> 8 & 0xff, rgb & 0xff); }
    /// Hue, saturation and value are each in 0..1.
    static Color FromHsv(float hue, float saturation, float value, float alpha = 1.f);
    /// Reads "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a basic colour name such as "red", in any case.
    static std::optional<Color> Parse(std::string_view text);

    /// Hue, saturation and value as x, y and z, each in 0..1.
    Vector3 ToHsv() const;
    /// "RRGGBB" and "RRGGBBAA", without a "#".
    std::string ToHexRgb() const;
    std::string ToHexRgba() const;
    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color Clamped() const { return {Math::Clamp01(r), Math::Clamp01(g), Math::Clamp01(b), Math::Clamp01(a)}; }
    // The weights add up to 1, so white gives 1 and any grey gives its own level. Alpha plays no
    // part.
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Leaves alpha out; `ToHsv` relies on that, as this is its value.
    constexpr float MaxColorComponent() const { return Math::Max(r, g, b); }

    // Indexes 0, 1 and 2 are red, green and blue; any other index gives alpha. `ParseHexDigits`
    // fills its channels in this order.
    constexpr float& operator[](int index) { return index == 0 ? r : index == 1 ? g : index == 2 ? b : a; }
    constexpr float operator[](int index) const { return index == 0 ? r : index == 1 ? g : index == 2 ? b : a; }

    /// Exact; see `Approximately`. Arithmetic includes alpha.
    friend constexpr bool operator==(Color p, Color q) { return p.ToVector4() == q.ToVector4(); }
    // Alpha adds up too: two opaque colours give an alpha of 2.
    friend constexpr Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
    friend constexpr Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
    // Multiplies channel by channel, as a tint does: opaque white leaves the other colour
    // unchanged.
    friend constexpr Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
    friend constexpr Color operator*(Color p, float k) { return {p.r * k, p.g * k, p.b * k, p.a * k}; }
    friend constexpr Color operator*(float k, Color p) { return p * k; }
    friend constexpr Color operator/(Color p, float k) { return {p.r / k, p.g / k, p.b / k, p.a / k}; }
    constexpr Color& operator+=(Color other) { return *this = *this + other; }
    constexpr Color& operator-=(Color other) { return *this = *this - other; }
    constexpr Color& operator*=(Color other) { return *this = *this * other; }
    constexpr Color& operator*=(float k) { return *this = *this * k; }
    constexpr Color& operator/=(float k) { return *this = *this / k; }

    // A `t` outside 0..1 runs past the ends: from 0 to 1 at 1.5 gives 1.5. `Lerp` stops at the
    // ends instead.
    static constexpr Color LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }
    static constexpr Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Math::Clamp01(t)); }
    static constexpr bool Approximately(Color p, Color q, float tolerance = kVectorEpsilon) {
        return Vector4::Approximately(p.ToVector4(), q.ToVector4(), tolerance);
    }
};

/// A colour in four bytes, laid out as a pixel. It converts to and from `Color` by itself.
struct Color32 {
    // The order of these fields is the byte order of the pixel, so moving one changes the layout.
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
    // Implicit, so a `Color` can be given wherever bytes are wanted, as `ToHexRgb` does. Detail
    // finer than a byte is lost.
    constexpr Color32(Color color) : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}

    // Bytes survive the trip to `Color` and back: 128 becomes about 0.502, which `ToByte` scales
    // to 128 again.
    constexpr operator Color() const { return Color::FromBytes(r, g, b, a); }

    /// Clamps a channel and rounds it to the nearest byte; NaN gives 0.
    static constexpr std::uint8_t ToByte(float channel) {
        // NaN fails the comparison and takes the 0 branch, so it never reaches the cast. The cast
        // drops the fraction, so adding 0.5 first makes it round: 0.5 gives 127.5 + 0.5 = 128.
        return channel > 0.f ? static_cast<std::uint8_t>(Math::Min(channel, 1.f) * 255.f + 0.5f) : 0;
    }
    // Blends as floats and rounds once at the end: 0 to 255 at 0.5 gives 128.
    static constexpr Color32 Lerp(Color32 from, Color32 to, float t) { return Color::Lerp(from, to, t); }

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
    // Rounds the colour first, so a channel of 0.5 equals a byte of 128. Without this overload the
    // comparison would be ambiguous, since either side converts to the other.
    friend constexpr bool operator==(const Color32& bytes, const Color& color) { return bytes == Color32(color); }
};

/// "RGBA(1.000, 0.500, 0.000, 1.000)".
std::string ToString(Color value);
/// "RGBA(255, 128, 0, 255)".
std::string ToString(Color32 value);

}  // namespace Engine

template <>
struct std::hash<Engine::Color> {
    // Hashes the same vector that `==` compares, so the two must change together.
    std::size_t operator()(Engine::Color value) const noexcept { return hash<Engine::Vector4>()(value.ToVector4()); }
};

template <>
struct std::hash<Engine::Color32> {
    std::size_t operator()(Engine::Color32 value) const noexcept {
        // Each byte gets its own eight bits, so different colours never share a hash: opaque red
        // gives 0xff0000ff. The widening comes before the shift because a byte would otherwise be
        // promoted to a signed int, too small for 255 << 24.
        return std::size_t{value.r} << 24 | std::size_t{value.g} << 16 | std::size_t{value.b} << 8 | value.a;
    }
};
