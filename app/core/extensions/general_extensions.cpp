/*
 * Evaluates cubic curves, classifies short texts and strips filler entries from string lists. The
 * list functions edit the caller's list in place and return the same reference, which lets them be
 * chained.
 */
#include "app/core/extensions/general_extensions.h"

#include <charconv>

#include "engine/base/text/strings.h"

namespace Zelk::Quorvane {

// The four weights sum to 1: progress 0 gives Point0, 1 gives Point3, and 0.5 weighs the points
// 1/8, 3/8, 3/8 and 1/8.
Vector3 Bezier4::GetCoordinateFor(float progress) const {
    const float t = progress;
    const float u = 1 - t;
    return Point0 * (u * u * u) + Point1 * (3 * u * u * t) + Point2 * (3 * u * t * t) + Point3 * (t * t * t);
}

namespace StringExtensions {

bool IsNumber(std::string_view text) {
    const std::string trimmed = Text::Trim(text);
    std::string_view digits = trimmed;
    // from_chars accepts a minus but no plus, so the plus is dropped first.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be one int: "12" passes, while "3.5" stops at the dot and "99999999999"
    // overflows.
    return !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
}

bool IsLetter(std::string_view text) { return !IsNumber(text) && Text::Length(text) < 2; }

}  // namespace StringExtensions

namespace IEnumerableExtensions {

std::vector<std::string>& ClearEmptyLine(std::vector<std::string>& list) {
    std::erase_if(list, [](const std::string& item) { return item.empty() || item == " "; });
    return list;
}

std::vector<std::string>& ClearDash(std::vector<std::string>& list) {
    std::erase(list, "-");
    return list;
}

std::vector<std::string>& ClearUnnecessaryCharacters(std::vector<std::string>& list) {
    return ClearDash(ClearEmptyLine(list));
}

}  // namespace IEnumerableExtensions
}  // namespace Zelk::Quorvane
