// Writing and reading dates and time spans.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/base/error.h"
#include "engine/base/text/date_time.h"
#include "engine/base/text/regex.h"
#include "engine/base/text/strings.h"

namespace Engine {
namespace {

// A second holds 10^7 ticks, so seven fraction digits spell a count of ticks exactly.
constexpr int kFractionDigits = 7;
// Three letters select a short name, and the short name is itself three letters long; longer runs
// select the full name.
constexpr int kShortNameLength = 3;

constexpr std::array<std::string_view, 12> kMonths = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// A key of two letters lists alternatives: either "o" or "O" finds the same pattern. Case matters,
// as "d" and "D" differ.
constexpr std::pair<std::string_view, std::string_view> kNamedPatterns[] = {
    {"d", "MM/dd/yyyy"},
    {"D", "dddd, dd MMMM yyyy"},
    {"t", "HH:mm"},
    {"T", "HH:mm:ss"},
    {"g", "MM/dd/yyyy HH:mm"},
    {"G", "MM/dd/yyyy HH:mm:ss"},
    {"oO", "yyyy-MM-ddTHH:mm:ss.fffffffK"},
    {"rR", "ddd, dd MMM yyyy HH:mm:ss 'GMT'"},
    {"s", "yyyy-MM-ddTHH:mm:ss"},
    {"u", "yyyy-MM-dd HH:mm:ssZ"},
};

// A lone character is looked up as a name and never used as a field, so "d" gives the whole short
// date. To get just the day number, write "%d": it is two characters long, and FillPattern drops
// the percent sign.
std::string_view WholePattern(std::string_view pattern) {
    if (pattern.size() > 1) return pattern;
    for (const auto& [letters, whole] : kNamedPatterns) {
        // An empty search string would be found in the very first entry, so "G" has to stand in
        // for it before the search.
        if (letters.find(pattern.empty() ? "G" : pattern) != letters.npos) return whole;
    }
    throw FormatError(fmt::format("\"{}\" names no date pattern", pattern));
}

/// Replaces each run of one character by its field; a run that is no field stays as it is.
std::string FillPattern(std::string_view pattern, const std::function<std::optional<std::string>(char, int)>& field) {
    std::string text;
    while (!pattern.empty()) {
        const char c = pattern.front();
        std::size_t used = 1;
        if (c == '\'' || c == '"') {
            // The count includes both quotes: for 'GMT' the closing quote is at 4, so 5 characters
            // are used and the 3 between are copied. Without a closing quote the rest of the
            // pattern is copied, and the count ends one past the end.
            used = std::min(pattern.find(c, 1), pattern.size()) + 1;
            text += pattern.substr(1, used - 2);
        } else if (c == '\\') {
            // The old value 1 is the length copied, and the raised value 2 then skips the
            // backslash and its character. A backslash at the very end adds nothing.
            text += pattern.substr(1, used++);
        } else if (c != '%') {
            used = std::min(pattern.find_first_not_of(c), pattern.size());
            const std::string filled = field(c, static_cast<int>(used)).value_or(std::string(used, c));
            // An "F" run without digits to show takes the point before it away, so "ss.FFF" gives
            // "05" and not "05." on a full second.
            if (c == 'F' && filled.empty() && text.ends_with('.')) text.pop_back();
            text += filled;
        }
        // An unclosed quote or a final backslash counts one character too many, hence the limit.
        pattern.remove_prefix(std::min(used, pattern.size()));
    }
    return text;
}

// The width is a minimum, so 5 at width 2 gives "05" but 2024 stays whole. The sign is dropped
// because each part of a negative span is negative; callers write the sign once, in front.
std::string Digits(int value, int width) { return fmt::format("{:0{}}", std::abs(value), width); }

std::string NameField(std::string_view name, int count) {
    return std::string(count == kShortNameLength ? name.substr(0, kShortNameLength) : name);
}

// Handles the letters that spans and dates share. Any other letter gives no value, which makes
// FillPattern keep it as plain text.
std::optional<std::string> ClockField(TimeSpan time, char letter, int count) {
    if (letter == 'm') return Digits(time.Minutes(), count);
    if (letter == 's') return Digits(time.Seconds(), count);
    if (letter != 'f' && letter != 'F') return std::nullopt;
    // Padding to seven digits first keeps leading zeros, and cutting then truncates without
    // rounding: a quarter second is "2500000", so "ff" shows "25". Runs longer than seven still
    // show seven digits.
    const std::string fraction =
        Digits(static_cast<int>(time.Ticks() % TimeSpan::kTicksPerSecond), kFractionDigits).substr(0, count);
    return letter == 'F' ? Text::TrimEnd(fraction, "0") : fraction;
}

// Subtraction ignores the kind, so the local reading minus the UTC reading is the offset. At two
// hours ahead, counts 1, 2 and 3 give "+2", "+02" and "+02:00".
std::string ZoneField(DateTime time, int count) {
    const TimeSpan offset = time - time.ToUniversalTime();
    const std::string hours = (offset < TimeSpan() ? "-" : "+") + Digits(offset.Hours(), std::min(count, 2));
    return count > 2 ? hours + ":" + Digits(offset.Minutes(), 2) : hours;
}

std::optional<std::string> DateField(DateTime time, char letter, int count) {
    const bool byName = count >= kShortNameLength;
    switch (letter) {
        // One or two letters show the year within its century: 2005 is "5" for "y" and "05" for
        // "yy".
        case 'y': return Digits(count > 2 ? time.Year() : time.Year() % 100, count);
        case 'M': return byName ? NameField(kMonths[time.Month() - 1], count) : Digits(time.Month(), count);
        case 'd':
            return byName ? NameField(kWeekdays[static_cast<int>(time.Weekday())], count) : Digits(time.Day(), count);
        case 'H': return Digits(time.Hour(), count);
        // Maps 0 to 12, 12 to 12 and 13 to 1, as a 12-hour clock needs.
        case 'h': return Digits((time.Hour() + 11) % 12 + 1, count);
        case 't': return Text::Left(time.Hour() < 12 ? "AM" : "PM", count);
        case 'z': return ZoneField(time, count);
        case 'K':
            if (time.Kind() == DateTimeKind::Local) return ZoneField(time, 3);
            // An unspecified kind yields an empty string rather than no value, since no value
            // would leave a literal "K" in the text.
            return time.Kind() == DateTimeKind::Utc ? "Z" : "";
        default: return ClockField(time.TimeOfDay(), letter, count);
    }
}

// Anything that does not read as a number counts as 0, which lets optional parts such as the
// seconds be left out.
int Number(const RegexMatch& match, std::string_view group) {
    return Text::ParseInt(match.Group(group).value).value_or(0);
}

// Padding on the right turns the digits into ticks: "25" becomes "2500000", a quarter second.
// Digits after the seventh are dropped.
TimeSpan Fraction(const RegexMatch& match) {
    return TimeSpan(
        Text::ToInt(Text::PadRight(match.Group("fraction").value.substr(0, kFractionDigits), kFractionDigits, U'0')));
}

/// 0 if the name is no month's.
int MonthOf(const RegexMatch& match) {
    const std::string& month = match.Group("month").value;
    // Any prefix of a name matches, with case respected; the patterns demand at least three
    // letters, enough to tell all months apart. A numeric month matches no name and is read as a
    // number.
    const auto named = std::ranges::find_if(kMonths, [&](std::string_view name) { return name.starts_with(month); });
    return named == kMonths.end() ? Number(match, "month") : static_cast<int>(named - kMonths.begin()) + 1;
}

DateTime ToDateTime(const RegexMatch& match) {
    const bool zoned = match.Group("zone").success;
    const DateTime time(Number(match, "year"), MonthOf(match), Number(match, "day"), Number(match, "hour"),
                        Number(match, "minute"), Number(match, "second"),
                        zoned ? DateTimeKind::Utc : DateTimeKind::Unspecified);
    const TimeSpan offset(Number(match, "zoneHours"), Number(match, "zoneMinutes"), 0);
    // The zone is taken off to reach UTC: 14:05 at +02:00 becomes 12:05. The sign is applied to
    // hours and minutes together, because their groups hold digits only. Leaving the calendar here
    // throws, as an impossible date does above.
    return time + Fraction(match) - (match.Group("zone").value.starts_with('-') ? -offset : offset);
}

}  // namespace

std::string TimeSpan::ToString(std::string_view pattern) const {
    if (pattern.empty() || pattern == "c") {
        // The sign is written here because the fields drop it. The pattern built is never empty or
        // "c", so the inner call goes straight to FillPattern. One day, two hours and three
        // seconds gives "1.02:00:03".
        return (ticks_ < 0 ? "-" : "") +
               ToString(fmt::format("{}hh:mm:ss{}", Days() ? "d." : "", ticks_ % kTicksPerSecond ? ".fffffff" : ""));
    }
    return FillPattern(pattern, [this](char letter, int count) -> std::optional<std::string> {
        if (letter == 'd') return Digits(Days(), count);
        return letter == 'h' ? Digits(Hours(), count) : ClockField(*this, letter, count);
    });
}

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
    // A number counts as days if a point and a digit follow or if the text ends there: "5" is five
    // days, "5:30" five and a half hours, "1.02:03" a day, two hours and three minutes. Seven
    // digits of days, at most 9,999,999, still fit the 64-bit ticks.
    static const Regex kForm(R"(^\s*(?<minus>-)?(?=[0-9])(?:(?<days>[0-9]{1,7})(?:\.(?=[0-9])|(?=\s*$)))?)"
                             R"((?:(?<hours>[01]?[0-9]|2[0-3]):(?<minutes>[0-5]?[0-9]))"
                             R"((?::(?<seconds>[0-5]?[0-9])(?:\.(?<fraction>[0-9]+))?)?)?\s*$)");
    const std::optional<RegexMatch> match = kForm.Match(text);
    if (!match) return std::nullopt;
    const TimeSpan span = TimeSpan(Number(*match, "days") * kTicksPerDay) +
                          TimeSpan(Number(*match, "hours"), Number(*match, "minutes"), Number(*match, "seconds")) +
                          Fraction(*match);
    // The minus covers the whole sum, days and clock alike.
    return match->Group("minus").success ? -span : span;
}

std::string DateTime::ToString(std::string_view pattern) const {
    return FillPattern(WholePattern(pattern),
                       [this](char letter, int count) { return DateField(*this, letter, count); });
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // The parts are passed as arguments because their repeat counts use braces, which fmt would
    // take for placeholders in the format string. The zone sits inside the optional time, so a
    // bare date cannot carry one.
    const auto withTime = [](std::string_view date) {
        return Regex(
            fmt::format(R"(^\s*{}(?:[ T]{}{})?\s*$)", date,
                        R"((?<hour>[0-9]{1,2}):(?<minute>[0-9]{2})(?::(?<second>[0-9]{2})(?:\.(?<fraction>[0-9]+))?)?)",
                        R"((?: ?(?<zone>Z|GMT|[+-](?<zoneHours>[0-9]{2}):?(?<zoneMinutes>[0-9]{2})))?)"));
    };
    // The weekday before a named month is skipped without being compared with the date.
    static const Regex kForms[] = {
        withTime(R"((?<year>[0-9]{4})[-./](?<month>[0-9]{1,2})[-./](?<day>[0-9]{1,2}))"),
        withTime(R"((?<month>[0-9]{1,2})/(?<day>[0-9]{1,2})/(?<year>[0-9]{4}))"),
        withTime(R"((?:\w+, )?(?<day>[0-9]{1,2}) (?<month>[A-Za-z]{3,}) (?<year>[0-9]{4}))"),
    };
    for (const Regex& form : kForms) {
        const std::optional<RegexMatch> match = form.Match(text);
        if (!match) continue;
        try {
            return ToDateTime(*match);
        } catch (const RangeError&) {
            // The three forms exclude one another, so once one fits an impossible date such as
            // February 30, trying the rest is pointless.
            break;
        }
    }
    return std::nullopt;
}

}  // namespace Engine
