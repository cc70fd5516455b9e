/*
 * Turns script text into numbers and back. The Read functions accept one plain number, while the
 * Parse functions split at the first colon, read each side through them and draw a random value
 * between the two. Text that does not read gives an empty optional, not an exception.
 */
#include "toolkit/scenario/core/numbers.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"

namespace Zelk::ToolKit::Scenario::Numbers {
namespace {

using namespace ::Engine;

// Only digits, a sign, a point and an exponent: the names of infinity and NaN are no numbers in a script.
template <class T>
std::optional<T> ReadReal(std::string_view text) {
    const std::string trimmed = Text::Trim(text);
    std::string_view digits = trimmed;
    // from_chars takes a leading minus but no plus, so "+5" would fail without this.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must use up the text: "1-2" passes the character check, but parsing stops at the
    // second sign. A value out of range for T is refused too.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// Negative zero formats as "-0".
std::string Trimmed(std::string formatted) { return formatted == "-0" ? "0" : formatted; }

}  // namespace

std::optional<int> ReadInt(std::string_view text) { return Text::ParseInt(text); }
std::optional<float> ReadFloat(std::string_view text) { return ReadReal<float>(text); }
std::optional<double> ReadDouble(std::string_view text) { return ReadReal<double>(text); }

std::optional<int> ParseInt(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return ReadInt(text);
    const std::optional<int> a = ReadInt(text.substr(0, colon));
    if (!a) return std::nullopt;
    const std::optional<int> b = ReadInt(text.substr(colon + 1));
    // An unreadable second bound leaves the first as the result: "5:x" gives 5.
    if (!b) return a;
    const int low = std::min(*a, *b);
    const int high = std::max(*a, *b);
    // "3:1" becomes Range(1, 4); adding 1 to the largest int would overflow.
    return high == std::numeric_limits<int>::max() ? Random::Range(low, high) : Random::Range(low, high + 1);
}

std::optional<float> ParseFloat(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return ReadFloat(text);
    const std::optional<float> a = ReadFloat(text.substr(0, colon));
    if (!a) return std::nullopt;
    const std::optional<float> b = ReadFloat(text.substr(colon + 1));
    // "1:2:3" gives 1, since "2:3" does not read.
    if (!b) return a;
    return Random::Range(*a, *b);
}

// 16777216 becomes "1.677722e+07", which reads back as 16777220.
std::string FormatFloat(float value) { return Trimmed(fmt::format("{:.7g}", value)); }
std::string FormatDouble(double value) { return Trimmed(fmt::format("{:.15g}", value)); }

}  // namespace Zelk::ToolKit::Scenario::Numbers
