#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Bytes and text in the forms in which they travel.

namespace Engine {

namespace Base64 {

std::string Encode(std::span<const std::uint8_t> bytes);
std::string Encode(std::string_view text);
/// White space is skipped. None for any other stray character, or for wrong padding.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

}  // namespace Base64

namespace Hex {

/// Two lower-case digits a byte.
std::string Encode(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

}  // namespace Hex

namespace Url {

/// For a path segment or a query value: all but letters, digits and "-._~" becomes "%XX".
std::string Escape(std::string_view text);
/// For a whole address: its delimiters (":/?#[]@!$&'()*+,;=") stay too.
std::string EscapeAddress(std::string_view text);
/// As forms are sent: a blank becomes "+", escapes are in lower case, and "-._!*()" stay.
std::string EscapeForm(std::string_view text);
/// A "%" without two digits stays as it is.
std::string Unescape(std::string_view text);
/// Also reads "+" as a blank.
std::string UnescapeForm(std::string_view text);

}  // namespace Url
}  // namespace Engine
