/*
 * Gives the toolkit its text helpers by resting on the engine's text and date classes, with index
 * clamping shared with the list helpers through SliceRange.
 */
#include "toolkit/core/extensions/string_extensions.h"

#include <filesystem>

#include "toolkit/core/extensions/collection_extensions.h"

namespace Zelk::ToolKit::StringExtensions {

std::vector<std::string> SplitLines(std::string_view text, Text::SplitOptions options) {
    return Text::SplitAny(text, {"\r\n", "\n\r", "\n", "\r"}, options);
}

std::string Slice(std::string_view text, int start, int end) {
    // For five characters, a start of -3 and the default end become 2 and 5, so three characters
    // are taken.
    const auto [first, last] = CollectionExtensions::SliceRange(Text::Length(text), start, end);
    return Text::Substring(text, first, last - first);
}

std::string WithTime(std::string_view message) {
    return DateTime::Now().ToString(UtcDateTimeFormat).append(": ").append(message);
}

DateTime ToUtcDateTime(std::string_view text) {
    const std::optional<DateTime> parsed = DateTime::Parse(text);
    // Formatting the parsed time again rejects texts that parse but are written differently, such
    // as one without milliseconds.
    if (!parsed || parsed->ToString(UtcDateTimeFormat) != text) return DateTime::UtcNow();
    // The ticks stay as read; no time zone shift is applied.
    return DateTime(parsed->Ticks(), DateTimeKind::Utc);
}

std::string EngineStylePath(std::string_view path) { return std::filesystem::path(path).generic_string(); }

}  // namespace Zelk::ToolKit::StringExtensions
