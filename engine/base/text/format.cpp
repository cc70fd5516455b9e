/*
 * Expands format strings with numbered places in braces. FormatList copies the text outside the
 * braces and passes what stands between them to FillPlace, which splits it into index, width and
 * pattern, lets the argument print itself by the pattern and pads the result. A list of strings is
 * first wrapped in Arguments and then goes the same way.
 */
#include "engine/base/text/format.h"

#include <fmt/format.h>

#include <cstdlib>

#include "engine/base/text/strings.h"

namespace Engine::Text {
namespace {

// The limit holds for both signs, so negating a width in FillPlace cannot overflow.
constexpr int kWidestPlace = 1'000'000;  // characters

[[noreturn]] void Reject(std::string_view format, std::string_view reason) {
    throw FormatError(fmt::format("The format \"{}\" {}", format, reason));
}

/// `place` is what stands between the braces.
std::string FillPlace(std::string_view place, std::string_view format, std::span<const Argument> arguments) {
    // The pattern is cut off first, so that the comma in "{0:#,##0}" is not taken for the start of
    // a width.
    const std::size_t colon = place.find(':');
    const std::string_view pattern = colon == place.npos ? std::string_view() : place.substr(colon + 1);
    place = place.substr(0, colon);
    const std::size_t comma = place.find(',');
    const std::optional<int> index = ParseInt(place.substr(0, comma));
    const std::optional<int> width = comma == place.npos ? 0 : ParseInt(place.substr(comma + 1));
    if (!index || *index < 0 || !width || *width > kWidestPlace || *width < -kWidestPlace) {
        Reject(format, "has a malformed place");
    }
    if (*index >= std::ssize(arguments)) Reject(format, fmt::format("has no argument {}", *index));
    std::string text = arguments[*index].Print(pattern);
    // Most places have no width, and counting the characters of a long text to pad it by none took long.
    if (*width == 0) return text;
    return *width < 0 ? PadRight(text, -*width) : PadLeft(text, *width);
}

}  // namespace

std::string Detail::FormatCharacter(char32_t character) { return Encode(character); }

std::string FormatList(std::string_view format, std::span<const Argument> arguments) {
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '{' && c != '}') {
            text += c;
        } else if (i + 1 < format.size() && format[i + 1] == c) {
            text += format[i++];
        } else {
            const std::size_t end = format.find('}', i);
            // The search from a lone '}' finds that brace itself, hence the test for i.
            if (end == i || end == format.npos) Reject(format, "has an unmatched brace");
            text += FillPlace(format.substr(i + 1, end - i - 1), format, arguments);
            i = end;
        }
    }
    return text;
}

std::string FormatList(std::string_view format, std::span<const std::string> arguments) {
    // The Arguments point at the caller's strings, and the vector of them lives until the call is
    // over.
    return FormatList(format, std::vector<Argument>(arguments.begin(), arguments.end()));
}

}  // namespace Engine::Text
