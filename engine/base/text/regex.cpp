/*
 * Runs PCRE2 patterns over UTF-8 text and reports places and lengths in characters instead of
 * bytes. The constructor compiles the pattern into a Compiled, and matching, replacing and
 * splitting all go through its Scan. Scan walks from match to match, hands a visitor the text
 * skipped and the match, and returns what is left after the last one; the callers differ in what
 * their visitors gather and whether they stop early.
 */
#include "engine/base/text/regex.h"

// Must come before the PCRE2 header, which takes from it the width of the characters that its
// functions work on.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <fmt/format.h>
#include <pcre2.h>

#include <algorithm>
#include <span>

#include "engine/base/error.h"
#include "engine/base/text/strings.h"

namespace Engine {
namespace {

// Stands for a group that does not exist. TakeReference recognises it by its address, so Group
// must return this very object and not a copy.
const RegexGroup kNoGroup;

// An empty view may hold a null pointer, so it is replaced by the address of a real empty string.
PCRE2_SPTR Units(std::string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data()); }

std::string ErrorText(int code) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(code, message, sizeof message);
    return reinterpret_cast<const char*>(message);
}

/// Turns byte offsets into character indices, counting only from the offset asked for last.
class CharacterCounter {
public:
    explicit CharacterCounter(std::string_view text) : text_(text) {}

    // The index is the number of characters before the last offset. Offsets may also go back:
    // "(?:(a)|(b))+" on "ba" has its first group at 1 and its second at 0, and the characters
    // between are then subtracted.
    int IndexAt(std::size_t offset) {
        const int between = Text::Length(
            text_.substr(std::min(offset, offset_), std::max(offset, offset_) - std::min(offset, offset_)));
        index_ += offset > offset_ ? between : -between;
        offset_ = offset;
        return index_;
    }

private:
    std::string_view text_;
    std::size_t offset_ = 0;
    int index_ = 0;
};

/// The group that a "$" refers to. `rest` follows the dollar sign, and loses the reference if it is one.
const RegexGroup* TakeReference(std::string_view& rest, const RegexMatch& match) {
    if (rest.starts_with('&')) {
        rest.remove_prefix(1);
        return &match.groups.front();
    }
    const bool braced = rest.starts_with('{') && rest.find('}') != rest.npos;
    // Without braces the longest run of digits counts, so "$12" means group 12 and never group 1
    // followed by a 2; braces allow "${1}2" and names.
    const std::string_view key =
        braced ? rest.substr(1, rest.find('}') - 1) : rest.substr(0, rest.find_first_not_of("0123456789"));
    const std::optional<int> number = Text::ParseInt(key);
    const RegexGroup& group = number ? match.Group(*number) : match.Group(key);
    // The view is still whole at this point, so the caller copies an unknown reference as plain
    // text.
    if (&group == &kNoGroup) return nullptr;
    rest.remove_prefix(key.size() + (braced ? 2 : 0));
    return &group;
}

std::string Expand(std::string_view replacement, const RegexMatch& match) {
    std::string text;
    while (!replacement.empty()) {
        const char c = replacement.front();
        replacement.remove_prefix(1);
        if (const RegexGroup* group = c == '$' ? TakeReference(replacement, match) : nullptr) {
            text += group->value;
            continue;
        }
        // Reached when no reference was found: "$$" gives one dollar sign, and a lone "$" stays.
        if (c == '$' && replacement.starts_with('$')) replacement.remove_prefix(1);
        text += c;
    }
    return text;
}

}  // namespace

// Filled once by the constructor; the matching methods are const and keep their working state in
// local variables.
struct Regex::Compiled {
    /// Takes the text since the last match, and the match; gives whether to go on.
    using Visitor = std::function<bool(std::string_view skipped, RegexMatch&& match)>;

    std::string pattern;
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code{nullptr, &pcre2_code_free};
    /// One for each group, the whole match included.
    std::vector<std::string> names;

    void ReadNames() {
        std::uint32_t groupCount = 0, nameCount = 0, entrySize = 0;
        PCRE2_SPTR entry = nullptr;
        pcre2_pattern_info(code.get(), PCRE2_INFO_CAPTURECOUNT, &groupCount);
        pcre2_pattern_info(code.get(), PCRE2_INFO_NAMECOUNT, &nameCount);
        pcre2_pattern_info(code.get(), PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
        pcre2_pattern_info(code.get(), PCRE2_INFO_NAMETABLE, &entry);
        names.resize(groupCount + 1);
        // An entry of the table holds the group's number in two bytes, the high one first, and
        // then its name, ended by a zero. Groups without an entry keep an empty name.
        for (; nameCount > 0; --nameCount, entry += entrySize)
            names[entry[0] << 8 | entry[1]] = reinterpret_cast<const char*>(entry + 2);
    }

    RegexMatch MakeMatch(std::string_view text, const PCRE2_SIZE* offsets, CharacterCounter& counter) const {
        RegexMatch match;
        for (const std::string& name : names) {
            RegexGroup& group =
                match.groups.emplace_back(RegexGroup{.success = offsets[0] != PCRE2_UNSET, .name = name});
            // A group that took no part has no usable offsets, so its value, index and length are
            // left alone. It still gets its entry, which keeps the position in the list equal to
            // the group number.
            if (group.success) {
                group.value = text.substr(offsets[0], offsets[1] - offsets[0]);
                group.index = counter.IndexAt(offsets[0]);
                group.length = Text::Length(group.value);
            }
            offsets += 2;
        }
        return match;
    }

    /// Gives the text after the last match visited.
    std::string_view Scan(std::string_view text, const Visitor& visit) const {
        const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
            pcre2_match_data_create_from_pattern(code.get(), nullptr), &pcre2_match_data_free);
        // One counter serves the whole scan, so the text is not counted from its start again for
        // each match.
        CharacterCounter counter(text);
        std::size_t position = 0;
        for (std::uint32_t flags = 0;;) {
            // The whole text is passed with a position, not a shortened view, so that lookbehinds,
            // "^" and "\b" see what stands before the position.
            const int result = pcre2_match(code.get(), Units(text), text.size(), position, flags, data.get(), nullptr);
            if (result == PCRE2_ERROR_NOMATCH) break;
            // Other negative results are failures, such as reaching the match limit, and must not
            // pass for the end of the matches.
            if (result < 0)
                throw InvalidOperationError(fmt::format("The pattern \"{}\" failed: {}", pattern, ErrorText(result)));
            const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(data.get());
            // Taken before the position moves on. With "x*" on "ab", the empty matches at 0, 1 and
            // 2 skip "", "a" and "b", and then the flag set below ends the scan.
            const std::string_view skipped = text.substr(position, offsets[0] - position);
            position = offsets[1];
            // An empty match must not be found again, yet "\G" must still mean its place.
            flags = offsets[0] == offsets[1] ? PCRE2_NOTEMPTY_ATSTART : 0;
            // The position is already past this match, so the remainder is right even when the
            // visitor stops.
            if (!visit(skipped, MakeMatch(text, offsets, counter))) break;
        }
        return text.substr(position);
    }
};

const RegexGroup& RegexMatch::Group(int number) const {
    return number >= 0 && number < std::ssize(groups) ? groups[number] : kNoGroup;
}

const RegexGroup& RegexMatch::Group(std::string_view name) const {
    const auto group = std::ranges::find(groups, name, &RegexGroup::name);
    // Groups without a name, the whole match among them, have an empty one, so an empty name must
    // not be looked up.
    return name.empty() || group == groups.end() ? kNoGroup : *group;
}

Regex::Regex(std::string_view pattern, RegexOptions options) {
    // Letters and digits go by Unicode, and malformed UTF-8 in the text is stepped over instead of
    // failing the match. "\C" is refused because it takes a single byte and could end a match
    // inside a character.
    const std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_NEVER_BACKSLASH_C |
                                (options.ignoreCase ? PCRE2_CASELESS : 0) | (options.multiline ? PCRE2_MULTILINE : 0) |
                                (options.singleline ? PCRE2_DOTALL : 0);
    auto compiled = std::make_shared<Compiled>();
    compiled->pattern = pattern;
    int error = 0;
    PCRE2_SIZE offset = 0;
    compiled->code.reset(pcre2_compile(Units(pattern), pattern.size(), flags, &error, &offset, nullptr));
    // The offset in the message counts bytes of the pattern.
    if (!compiled->code)
        throw ArgumentError(
            fmt::format("The pattern \"{}\" is not valid at {}: {}", pattern, offset, ErrorText(error)));
    compiled->ReadNames();
    compiled_ = std::move(compiled);
}

std::string Regex::Escape(std::string_view text) {
    // The blank and '#' have a meaning only in extended patterns, and '-' only in a character
    // class, but escaping them does no harm elsewhere.
    constexpr std::string_view kSpecial = "\\*+?|{}[]()^$.#- ";
    std::string escaped;
    for (char c : text) {
        if (kSpecial.find(c) != kSpecial.npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

const std::string& Regex::Pattern() const { return compiled_->pattern; }

bool Regex::IsMatch(std::string_view text) const { return Match(text).has_value(); }

std::optional<RegexMatch> Regex::Match(std::string_view text) const {
    std::optional<RegexMatch> first;
    compiled_->Scan(text, [&](std::string_view, RegexMatch&& match) {
        first = std::move(match);
        // Stops the scan at the first match.
        return false;
    });
    return first;
}

std::vector<RegexMatch> Regex::Matches(std::string_view text) const {
    std::vector<RegexMatch> matches;
    compiled_->Scan(text, [&](std::string_view, RegexMatch&& match) {
        matches.push_back(std::move(match));
        return true;
    });
    return matches;
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
    return Replace(text, [&](const RegexMatch& match) { return Expand(replacement, match); });
}

std::string Regex::Replace(std::string_view text, const std::function<std::string(const RegexMatch&)>& replace) const {
    std::string replaced;
    // The replacements are not searched again: "a1b2" with "\d" replaced by "<$&>" gives
    // "a<1>b<2>". Without a match the remainder is the whole text.
    const std::string_view rest = compiled_->Scan(text, [&](std::string_view skipped, RegexMatch&& match) {
        replaced.append(skipped).append(replace(match));
        return true;
    });
    return replaced.append(rest);
}

std::vector<std::string> Regex::Split(std::string_view text) const {
    std::vector<std::string> parts;
    const std::string_view rest = compiled_->Scan(text, [&](std::string_view skipped, RegexMatch&& match) {
        parts.emplace_back(skipped);
        // Captured text goes between the parts: "a1b" split by "(\d)" gives "a", "1" and "b". The
        // whole match at the front is left out.
        for (RegexGroup& group : std::span(match.groups).subspan(1)) {
            if (group.success) parts.push_back(std::move(group.value));
        }
        return true;
    });
    // Added even when empty, so a match at the end of the text leaves an empty last part, and a
    // text without matches comes back as one part.
    parts.emplace_back(rest);
    return parts;
}

}  // namespace Engine
