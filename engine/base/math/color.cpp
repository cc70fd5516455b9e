/*
 * Converts colours to and from text, and to and from hue, saturation and value. Parsing reads hex
 * digits after a `#`, or else searches a table of names, and gives no value for text that fits
 * neither. Hex output goes through bytes and so is clamped and rounded, while `ToString` of a
 * `Color` prints the unclamped floats.
 */
#include "engine/base/math/color.h"

#include <fmt/format.h>

#include <charconv>
#include <utility>

#include "engine/base/text/strings.h"

namespace Engine {
namespace {

constexpr std::pair<std::string_view, int> kNamedColors[] = {
    {"aqua", 0x00ffff},      {"black", 0x000000},   {"blue", 0x0000ff},    {"brown", 0xa52a2a},  {"cyan", 0x00ffff},
    {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"gray", 0x808080},    {"green", 0x008000},  {"grey", 0x808080},
    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},    {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},
    {"olive", 0x808000},     {"orange", 0xffa500},  {"purple", 0x800080},  {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},      {"white", 0xffffff},   {"yellow", 0xffff00},
};

std::optional<Color> ParseHexDigits(std::string_view digits) {
    const std::size_t count = digits.size();
    if (count != 3 && count != 4 && count != 6 && count != 8) return std::nullopt;
    // Three or four digits give one to a channel, six or eight give two.
    const std::size_t width = count <= 4 ? 1 : 2;
    // Starting from white leaves alpha at 1 when the text has no digits for it.
    Color color = Color::White();
    for (int channel = 0; !digits.empty(); ++channel, digits.remove_prefix(width)) {
        unsigned value = 0;
        const char* end = digits.data() + width;
        // The whole channel must be read, so "1g" fails instead of passing as 1.
        if (std::from_chars(digits.data(), end, value, 16).ptr != end) return std::nullopt;
        // Multiplying by 0x11 repeats a single digit: 8 becomes 0x88, or 136, and f becomes 255.
        color[channel] = static_cast<float>(width == 1 ? value * 0x11 : value) / 255.f;
    }
    return color;
}

}  // namespace

Color Color::FromHsv(float hue, float saturation, float value, float alpha) {
    // The channels share one curve over six hue sectors, each shifted by its offset. At hue 0 the
    // red offset 5 gives min(5, -1), clamped to 0, so red is the full value; green and blue both
    // get 1 and drop to value * (1 - saturation).
    const auto channel = [&](float sectorOffset) {
        const float sector = Math::Repeat(sectorOffset + hue * 6.f, 6.f);
        return value * (1.f - saturation * Math::Clamp01(Math::Min(sector, 4.f - sector)));
    };
    return {channel(5.f), channel(3.f), channel(1.f), alpha};
}

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.starts_with('#')) return ParseHexDigits(text.substr(1));
    for (const auto& [name, rgb] : kNamedColors) {
        if (Text::EqualsIgnoreCase(name, text)) return FromRgb(rgb);
    }
    return std::nullopt;
}

Vector3 Color::ToHsv() const {
    const float value = MaxColorComponent();
    const float chroma = value - Math::Min(r, g, b);
    // Greys and black have no hue, and the divisions below would be by zero.
    if (chroma == 0.f || value == 0.f) return {0.f, 0.f, value};
    const float sector = value == r ? (g - b) / chroma : value == g ? 2.f + (b - r) / chroma : 4.f + (r - g) / chroma;
    // A red that leans to blue has a negative sector, which wraps round: magenta gives -1, then
    // -1/6, then 5/6.
    return {Math::Repeat(sector / 6.f, 1.f), chroma / value, value};
}

std::string Color::ToHexRgb() const {
    const Color32 bytes = *this;
    return fmt::format("{:02X}{:02X}{:02X}", bytes.r, bytes.g, bytes.b);
}

std::string Color::ToHexRgba() const { return fmt::format("{}{:02X}", ToHexRgb(), Color32::ToByte(a)); }

std::string ToString(Color value) { return "RGBA" + ToString(value.ToVector4(), 3); }

std::string ToString(Color32 value) { return fmt::format("RGBA({}, {}, {}, {})", value.r, value.g, value.b, value.a); }

}  // namespace Engine
