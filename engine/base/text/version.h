#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A version of two to four numbers. A missing number is -1, so "1.2" comes before "1.2.0".
struct Version {
    int major = 0;
    int minor = 0;
    int build = -1;
    int revision = -1;

    /// None unless the text is two to four numbers, none negative, joined by dots.
    static std::optional<Version> Parse(std::string_view text);

    std::string ToString() const;

    friend auto operator<=>(const Version&, const Version&) = default;
};

}  // namespace Engine
