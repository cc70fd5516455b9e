/*
 * Makes, reads and prints 16-byte identifiers. Parse leans on ToString: it collects the digits
 * loosely, then takes the text only if printing the result gives it back.
 */
#include "engine/base/text/guid.h"

#include <sys/random.h>

#include <algorithm>

#include "engine/base/error.h"
#include "engine/base/text/encodings.h"
#include "engine/base/text/strings.h"

namespace Engine {

Guid Guid::NewGuid() {
    Guid guid;
    // A partial read counts as a failure too, so no byte is left at zero unnoticed.
    if (::getrandom(guid.bytes.data(), sizeof guid.bytes, 0) != static_cast<ssize_t>(sizeof guid.bytes))
        throw InvalidOperationError("The system gave no random bytes");
    guid.bytes[6] = (guid.bytes[6] & 0x0f) | 0x40;  // the version and the variant, by RFC 4122
    guid.bytes[8] = (guid.bytes[8] & 0x3f) | 0x80;
    return guid;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    const std::string given = Text::ToLower(Text::Trim(text));
    const auto bytes = Hex::Decode(Text::Replace(Text::Trim(given, "{}"), "-", ""));
    Guid guid;
    if (!bytes || bytes->size() != guid.bytes.size()) return std::nullopt;
    std::ranges::copy(*bytes, guid.bytes.begin());
    // Misplaced hyphens or a single brace get through the decoding above, and this comparison
    // turns them away.
    const bool wellFormed = given == guid.ToString() || given == guid.ToString("N") || given == guid.ToString("B");
    return wellFormed ? std::optional(guid) : std::nullopt;
}

std::string Guid::ToString(std::string_view pattern) const {
    std::string text = Hex::Encode(bytes);
    if (Text::EqualsIgnoreCase(pattern, "N")) return text;
    // The places count the hyphens put in before them: 8, 12 + 1, 16 + 2, 20 + 3.
    for (std::size_t place : {8, 13, 18, 23}) text.insert(place, "-");
    return Text::EqualsIgnoreCase(pattern, "B") ? "{" + text + "}" : text;
}

}  // namespace Engine
