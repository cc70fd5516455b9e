#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text/date_time.h"
#include "engine/base/text/strings.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {
namespace StringExtensions {

inline constexpr std::string_view UtcDateTimeFormat = "yyyy.MM.dd HH:mm:ss.fff";

/// A carriage return and a line feed, in either order, are one break.
std::vector<std::string> SplitLines(std::string_view text, Text::SplitOptions options = {});
/// The characters from `start` up to `end`. A negative index counts from the end, and both are clamped.
std::string Slice(std::string_view text, int start, int end = std::numeric_limits<int>::max());

template <class String>
bool IsNullOrEmpty(const String& text) {
    if constexpr (std::convertible_to<const String&, std::string_view>) {
        return std::string_view(text).empty();
    } else {
        return !text || text->empty();
    }
}
inline std::string Or(std::string_view text, std::string_view other) {
    return std::string(text.empty() ? other : text);
}
/// How an optional text goes into an analytics parameter.
inline std::string ToEngineAnalytics(std::string_view value) { return Or(value, "none"); }

/// The local time, a colon and the message.
std::string WithTime(std::string_view message);
/// A text that is not exactly in `UtcDateTimeFormat` gives the present time.
DateTime ToUtcDateTime(std::string_view text);
/// With forward slashes between its folders.
std::string EngineStylePath(std::string_view path);

}  // namespace StringExtensions

/// How flags are stored among the preferences.
namespace ConversionExtensions {

constexpr bool ToBool(int value) { return value != 0; }
constexpr int ToInt(bool value) { return value ? 1 : 0; }

}  // namespace ConversionExtensions
}  // namespace Zelk::ToolKit
