/*
 * Does colour arithmetic, grey conversion, hue conversion and palette search for float and byte
 * colours alike. Most channel-wise work goes through `Combine`, with `Map` for one colour and
 * `Reduce` for a list, so one operation serves both kinds. Byte channels are computed in a wider
 * type and then cut back to a byte. Nothing here keeps state except a palette, which only views
 * its caller's list.
 */
#include "toolkit/engine/color/color_extensions.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "engine/base/error.h"

namespace Zelk::ToolKit {
namespace {

constexpr int kFullByte = 255;

/// The highest level of a channel of four, five and six bits.
constexpr float kColor4Factor = 15;
constexpr float kColor5Factor = 31;
constexpr float kColor6Factor = 63;

/// Just beyond the greatest squared distance between two colours of each kind.
template <class TColor>
constexpr float kBestDistance = std::same_as<TColor, Color32> ? 4 * kFullByte * kFullByte + 1 : 5;

// Byte operands are promoted to int, and the cast back keeps the lowest eight bits: 200 + 100
// gives 44, and 10 - 20 gives 246.
template <class TColor, class Operation>
TColor Combine(TColor p, TColor q, Operation operation) {
    using Channel = decltype(p.r);
    const auto apply = [&](Channel a, Channel b) { return static_cast<Channel>(operation(a, b)); };
    return {apply(p.r, q.r), apply(p.g, q.g), apply(p.b, q.b), apply(p.a, q.a)};
}

template <class TColor, class Operation>
TColor Map(TColor color, Operation operation) {
    return Combine(color, color, [&](auto channel, auto) { return operation(channel); });
}

template <class TColor, class Operation>
TColor Reduce(std::span<const TColor> colors, Operation operation) {
    // Must come before `front()`, which is undefined for an empty span.
    if (colors.empty()) throw RangeError("There are no colours to compare");
    return std::accumulate(colors.begin(), colors.end(), colors.front(),
                           [&](TColor a, TColor b) { return Combine(a, b, operation); });
}

constexpr auto kLesser = [](auto a, auto b) { return std::min(a, b); };
constexpr auto kGreater = [](auto a, auto b) { return std::max(a, b); };

float WrapHue(float hue) { return std::fmod(std::fmod(hue, 1.f) + 1, 1.f); }

float Quantise(float channel, float levels) { return std::trunc(channel * levels + 0.5f) / levels; }

// Scaling the levels by 1/255 lets the float version work on byte values: with 15 levels, 128
// becomes step 8 and returns as 136. The cast to float picks that overload; without it the
// function would call itself.
std::uint8_t Quantise(std::uint8_t channel, float levels) {
    return static_cast<std::uint8_t>(Quantise(static_cast<float>(channel), levels / kFullByte) + 0.5f);
}

}  // namespace

Color32 ColorExtensions::Add(Color32 color1, Color32 color2) { return Combine(color1, color2, std::plus()); }

Color32 ColorExtensions::Subtract(Color32 color1, Color32 color0) { return Combine(color1, color0, std::minus()); }

Color32 ColorExtensions::Multiply(Color32 color, Color32 factor) {
    // Here 255 stands for one, so it leaves the other factor unchanged; 128 times 128 gives 64.
    // The result cannot exceed 255 and never wraps.
    return Combine(color, factor, [](int a, int b) { return a * b / kFullByte; });
}

Color32 ColorExtensions::Multiply(Color32 color, float factor) {
    // Passing through int makes a product that is too large wrap, so 200 times 2 gives 144.
    // Casting such a float straight to a byte would be undefined.
    return Map(color, [=](float channel) { return Math::ToInt(channel * factor); });
}

Color32 ColorExtensions::Multiply(Color32 color, int numerator, int denominator) {
    // Multiplying first keeps the fraction: 100 * 2 / 3 is 66, while 2 / 3 alone would be 0. The
    // 64-bit channel keeps the product from overflowing an int.
    return Map(color, [=](std::int64_t channel) { return denominator == 0 ? 0 : channel * numerator / denominator; });
}

Color ColorExtensions::Grayscale(Color color, GrayscaleMode mode) {
    const float gray = ColorHelper::Grayscale(color.r, color.g, color.b, mode);
    return {gray, gray, gray, color.a};
}

Color32 ColorExtensions::Grayscale(Color32 color, GrayscaleMode mode) {
    const auto gray = static_cast<std::uint8_t>(Grayscale(Color(color), mode).r * kFullByte);
    return {gray, gray, gray, color.a};
}

Color ColorHelper::Sum(std::span<const Color> colors) { return std::accumulate(colors.begin(), colors.end(), Color()); }

Color32 ColorHelper::Sum(std::span<const Color32> colors) {
    return colors.empty() ? Color32() : Reduce(colors, std::plus());
}

Color ColorHelper::Average(std::span<const Color> colors) { return Sum(colors) / static_cast<float>(colors.size()); }

// Sums in `size_t` because byte sums would wrap: 200 and 100 average to 150. The division drops
// the remainder, and the early return keeps it from dividing by zero.
Color32 ColorHelper::Average(std::span<const Color32> colors) {
    if (colors.empty()) return {};
    const auto mean = [&](std::uint8_t Color32::* channel) {
        std::size_t sum = 0;
        for (const Color32& color : colors) sum += color.*channel;
        return static_cast<std::uint8_t>(sum / colors.size());
    };
    return {mean(&Color32::r), mean(&Color32::g), mean(&Color32::b), mean(&Color32::a)};
}

// Each channel is compared by itself, so the result may be none of the inputs: the maximum of pure
// red and pure green is yellow.
Color ColorHelper::Min(std::span<const Color> colors) { return Reduce(colors, kLesser); }
Color ColorHelper::Max(std::span<const Color> colors) { return Reduce(colors, kGreater); }
Color32 ColorHelper::Min(std::span<const Color32> colors) { return Reduce(colors, kLesser); }
Color32 ColorHelper::Max(std::span<const Color32> colors) { return Reduce(colors, kGreater); }

// The weights of each weighted mode add up to 1, so a grey input keeps its level. `Perceived`
// weighs the squares and takes the root, giving pure red about 0.49 where `Luminosity` gives 0.21.
float ColorHelper::Grayscale(float r, float g, float b, GrayscaleMode mode) {
    switch (mode) {
        case GrayscaleMode::Lightness: return (Math::Max(r, g, b) + Math::Min(r, g, b)) * 0.5f;
        case GrayscaleMode::Luminosity: return r * 0.21f + g * 0.72f + b * 0.07f;
        case GrayscaleMode::Perceived: return std::sqrt(r * 0.241f * r + g * 0.691f * g + b * 0.068f * b);
        case GrayscaleMode::W3C: return r * 0.299f + g * 0.587f + b * 0.114f;
        default: return (r + g + b) / 3;
    }
}

ColorHsv::ColorHsv(Color color) : Value(color.MaxColorComponent()), Alpha(color.a) {
    const float delta = Value - Math::Min(color.r, color.g, color.b);
    // A grey has no hue, and both divisions below would be by zero for black; hue and saturation
    // stay 0.
    if (delta == 0) return;
    const float turn = 6 * delta;
    // The largest channel picks the third of the circle, and the difference of the other two
    // shifts the hue within it. For (1, 0, 0.5) that is -0.5 / 6, which wraps to about 0.917.
    Hue = WrapHue(color.r == Value   ? (color.g - color.b) / turn
                  : color.g == Value ? (color.b - color.r) / turn + 1.f / 3
                                     : (color.r - color.g) / turn + 2.f / 3);
    Saturation = delta / Value;
}

Color ColorHsv::ToColor() const {
    const float s = Math::Clamp01(Saturation);
    const float v = Math::Clamp01(Value);
    if (s == 0) return {v, v, v, Alpha};

    // In each sixth of the circle one channel is at `v`, one at `low`, and the third moves between
    // them. Hue 0.25 at full saturation and value gives sector 1.5, so red has fallen to 0.5:
    // (0.5, 1, 0).
    const float sector = WrapHue(Hue) * 6;
    const float fraction = sector - Math::Floor(sector);
    const float low = v * (1 - s);
    const float falling = v * (1 - s * fraction);
    const float rising = v * (1 - s * (1 - fraction));
    switch (Math::FloorToInt(sector)) {
        case 1: return {falling, v, low, Alpha};
        case 2: return {low, v, rising, Alpha};
        case 3: return {low, falling, v, Alpha};
        case 4: return {rising, low, v, Alpha};
        case 5: return {v, low, falling, Alpha};
        default: return {v, rising, low, Alpha};
    }
}

void ColorHsv::Sanitize() {
    *this = {WrapHue(Hue), Math::Clamp01(Saturation), Math::Clamp01(Value), Math::Clamp01(Alpha)};
}

template <class TColor>
TColor Palette<TColor>::Find(TColor color, bool withAlpha) const {
    const auto squared = [](float a, float b) { return Math::Square(a - b); };
    TColor nearest = color;
    float best = kBestDistance<TColor>;
    for (const TColor& entry : palette_) {
        const float distance = squared(entry.r, color.r) + squared(entry.g, color.g) + squared(entry.b, color.b) +
                               (withAlpha ? squared(entry.a, color.a) : 0);
        // Squared distances order entries as true ones would, without a root. The strict
        // comparison keeps the first of equals.
        if (distance < best) {
            best = distance;
            nearest = entry;
        }
    }
    return nearest;
}

template <class TColor>
TColor Palette<TColor>::Rgb565(TColor color) {
    // Green has six bits, the others five. The input's alpha is not read.
    return {Quantise(color.r, kColor5Factor), Quantise(color.g, kColor6Factor), Quantise(color.b, kColor5Factor)};
}

template <class TColor>
TColor Palette<TColor>::Rgba4444(TColor color) {
    return Map(color, [](auto channel) { return Quantise(channel, kColor4Factor); });
}

// The member templates are defined in this source file, so a palette of another colour type would
// need its own line here to link.
template class Palette<Color>;
template class Palette<Color32>;

}  // namespace Zelk::ToolKit
