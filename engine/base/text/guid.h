#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A 128-bit identifier; all zeros by default.
struct Guid {
    /// In the order in which they are printed.
    std::array<std::uint8_t, 16> bytes{};

    /// Random (version 4), from the system's entropy, so that it leaves the game's random stream alone.
    static Guid NewGuid();
    /// Reads any of the forms that `ToString` writes, in either case.
    static std::optional<Guid> Parse(std::string_view text);

    bool IsEmpty() const { return *this == Guid(); }
    /// Lower-case digits in groups of 8-4-4-4-12. The pattern "N" leaves out the hyphens and "B" adds braces.
    std::string ToString(std::string_view pattern = {}) const;

    friend auto operator<=>(const Guid&, const Guid&) = default;
};

}  // namespace Engine
