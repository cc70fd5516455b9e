#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

/// The 128-bit version mark of a bundle. All zero means none.
struct Hash128 {
    std::array<std::uint32_t, 4> words{};

    constexpr Hash128() = default;
    constexpr Hash128(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) : words{a, b, c, d} {}

    /// Up to 32 hexadecimal digits; missing ones are 0. Any other text gives none.
    static Hash128 Parse(std::string_view text);
    /// 32 lower-case digits: each word's bytes, lowest first.
    std::string ToString() const;

    bool IsValid() const { return *this != Hash128(); }
    auto operator<=>(const Hash128&) const = default;
};

}  // namespace Engine
