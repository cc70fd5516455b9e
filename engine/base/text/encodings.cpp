/*
 * Converts between raw bytes and their Base64, hexadecimal and percent-escaped spellings. The
 * Base64 and hex decoders return no value for malformed input, while URL unescaping copies a
 * broken escape through unchanged. All escaping goes through one helper that works byte by byte,
 * so a character outside ASCII becomes several escapes.
 */
#include "engine/base/text/encodings.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "engine/base/files.h"
#include "engine/base/text/strings.h"

namespace Engine {
namespace {

bool IsAsciiAlphanumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// The value of a digit of Base64; padding counts as nought.
std::uint32_t Base64Value(std::uint8_t digit) {
    if (digit >= 'A' && digit <= 'Z') return digit - 'A';
    if (digit >= 'a' && digit <= 'z') return digit - 'a' + 26;
    if (digit >= '0' && digit <= '9') return digit - '0' + 52;
    return digit == '+' ? 62 : digit == '/' ? 63 : 0;
}

/// The byte that the first two characters spell.
std::optional<std::uint8_t> LeadingHexByte(std::string_view text) {
    std::uint8_t byte = 0;
    // Both characters must be consumed: "4g" stops after one and is refused, as are signs.
    if (text.size() < 2 || std::from_chars(text.data(), text.data() + 2, byte, 16).ptr != text.data() + 2)
        return std::nullopt;
    return byte;
}

std::string PercentEncode(std::string_view text, std::string_view kept, fmt::format_string<std::uint8_t> escape) {
    std::string escaped;
    for (char c : text) {
        if (IsAsciiAlphanumeric(c) || kept.find(c) != kept.npos) {
            escaped += c;
        } else {
            // The cast matters where char is signed: a byte above 127 would otherwise be negative.
            escaped += fmt::format(escape, static_cast<std::uint8_t>(c));
        }
    }
    return escaped;
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = std::uint32_t{bytes[at]} << 16;
        if (count > 1) group |= std::uint32_t{bytes[at + 1]} << 8;
        if (count > 2) group |= bytes[at + 2];
        // A group of n bytes fills n + 1 digits, and "=" fills the rest. The single byte 0x4D
        // gives the digits 19 and 16, so "TQ==".
        for (std::size_t digit = 0; digit < 4; ++digit)
            text += digit <= count ? kBase64Digits[(group >> (18 - 6 * digit)) & 0x3f] : '=';
    }
    return text;
}

std::string Base64::Encode(std::string_view text) { return Encode(ToBytes(text)); }

std::optional<Bytes> Base64::Decode(std::string_view text) {
    Bytes digits = ToBytes(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    if (digits.empty()) return Bytes();
    const auto padding =
        std::ranges::find_if_not(digits, [](char c) { return IsAsciiAlphanumeric(c) || c == '+' || c == '/'; });
    // Everything from the first non-digit on must be the padding, so a stray character or an early
    // "=" is refused too.
    const std::string tail(padding, digits.end());
    // The length includes padding, so unpadded text is refused unless it fills whole groups.
    if (digits.size() % 4 != 0 || (!tail.empty() && tail != "=" && tail != "==")) return std::nullopt;
    Bytes bytes;
    bytes.reserve(digits.size() / 4 * 3);
    for (std::size_t at = 0; at < digits.size(); at += 4) {
        std::uint32_t group = 0;
        for (std::size_t digit = 0; digit < 4; ++digit) group = group << 6 | Base64Value(digits[at + digit]);
        for (int shift : {16, 8, 0}) bytes.push_back(static_cast<std::uint8_t>(group >> shift));
    }
    // Padding was decoded as zero bits, one surplus byte for each "=": "TQ==" gives 4D 00 00, and
    // two bytes go.
    bytes.resize(bytes.size() - tail.size());
    return bytes;
}

std::string Hex::Encode(std::span<const std::uint8_t> bytes) { return fmt::format("{:02x}", fmt::join(bytes, "")); }

std::optional<Bytes> Hex::Decode(std::string_view text) {
    Bytes bytes;
    for (; !text.empty(); text.remove_prefix(2)) {
        // An odd length leaves one character at the end, which is refused here.
        const std::optional<std::uint8_t> byte = LeadingHexByte(text);
        if (!byte) return std::nullopt;
        bytes.push_back(*byte);
    }
    return bytes;
}

std::string Url::Escape(std::string_view text) { return PercentEncode(text, "-._~", "%{:02X}"); }

std::string Url::EscapeAddress(std::string_view text) {
    // Delimiters are kept so that an address stays usable, but the percent sign is not: "%20"
    // becomes "%2520".
    return PercentEncode(text, "-._~:/?#[]@!$&'()*+,;=", "%{:02X}");
}

std::string Url::EscapeForm(std::string_view text) {
    // Blanks pass through the escaping and become "+" afterwards; a real plus is "%2b" by then, so
    // the two stay distinct.
    return Text::Replace(PercentEncode(text, "-._!*() ", "%{:02x}"), " ", "+");
}

std::string Url::Unescape(std::string_view text) {
    std::string plain;
    while (!text.empty()) {
        // Without two hex digits after it, the percent sign stands for itself, so "100%" is
        // unchanged.
        const auto byte = text.front() == '%' ? LeadingHexByte(text.substr(1)) : std::nullopt;
        plain += byte ? static_cast<char>(*byte) : text.front();
        text.remove_prefix(byte ? 3 : 1);
    }
    return plain;
}

// The plus signs must be replaced first, or a plus decoded from "%2B" would turn into a blank.
std::string Url::UnescapeForm(std::string_view text) { return Unescape(Text::Replace(text, "+", " ")); }

}  // namespace Engine
