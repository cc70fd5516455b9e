/*
 * Reads a version from dotted text and writes it back with as many numbers as it has.
 */
#include "engine/base/text/version.h"

#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"

namespace Engine {

std::optional<Version> Version::Parse(std::string_view text) {
    Version version;
    int* const numbers[] = {&version.major, &version.minor, &version.build, &version.revision};
    const std::vector<std::string> parts = Text::Split(text, '.');
    if (parts.size() < 2 || parts.size() > std::size(numbers)) return std::nullopt;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        *numbers[i] = Text::ParseInt(parts[i]).value_or(-1);
        // A part that is no number and a negative one both end up below zero here, so "1..2" and
        // "1.-2" give none.
        if (*numbers[i] < 0) return std::nullopt;
    }
    return version;
}

std::string Version::ToString() const {
    return Text::Format(build < 0      ? "{0}.{1}"
                        : revision < 0 ? "{0}.{1}.{2}"
                                       : "{0}.{1}.{2}.{3}",
                        major, minor, build, revision);
}

}  // namespace Engine
