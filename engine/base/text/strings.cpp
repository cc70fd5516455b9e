/*
 * Cuts, searches, changes, splits and parses UTF-8 text while counting in characters. As a
 * character has no fixed size in bytes, a position is found by walking from the front with
 * TakeCharacter, so its cost grows with the distance. The cutting helpers pass views into the
 * caller's text, and the public functions copy what they return. Searches run on bytes, and
 * IndexOf and LastIndexOf turn the offsets they find back into character counts.
 */
#include "engine/base/text/strings.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/error.h"

namespace Engine::Text {
namespace {

/// The text after its first `count` characters.
std::string_view Skip(std::string_view text, int count) {
    std::string_view rest = text;
    int skipped = 0;
    for (; skipped < count && !rest.empty(); ++skipped) TakeCharacter(rest);
    // The walk ends at the count or at the end of the text. A count beyond the end, or below zero,
    // therefore differs from `skipped`; one equal to the length gives an empty view.
    if (skipped != count) throw RangeError(fmt::format("\"{}\" does not have {} characters", text, count));
    return rest;
}

std::string_view Take(std::string_view text, int count) {
    return text.substr(0, text.size() - Skip(text, count).size());
}

template <class Predicate>
std::string_view WithoutLeading(std::string_view text, Predicate isDropped) {
    // `rest` runs one character ahead, and `text` catches up only when that character is dropped,
    // so the first one kept stays in.
    for (std::string_view rest = text; !rest.empty() && isDropped(TakeCharacter(rest));) text = rest;
    return text;
}

template <class Predicate>
std::string_view WithoutTrailing(std::string_view text, Predicate isDropped) {
    // UTF-8 is walked forwards, so this holds the byte end of the last character worth keeping: 3
    // for "a b  ", and 0 if all are dropped.
    std::size_t kept = 0;
    for (std::string_view rest = text; !rest.empty();) {
        if (!isDropped(TakeCharacter(rest))) kept = text.size() - rest.size();
    }
    return text.substr(0, kept);
}

auto IsOneOf(std::string_view characters) {
    return [set = Decode(characters)](char32_t character) { return set.find(character) != set.npos; };
}

std::string_view Trimmed(std::string_view text) {
    return WithoutTrailing(WithoutLeading(text, IsWhiteSpace), IsWhiteSpace);
}

std::string ChangeCase(std::string_view text, char32_t (*change)(char32_t)) {
    std::string changed;
    changed.reserve(text.size());
    while (!text.empty()) {
        // Paths and keys are mostly plain letters, which change into plain letters too.
        if (const auto byte = static_cast<unsigned char>(text.front()); byte < 0x80) {
            changed += static_cast<char>(change(byte));
            text.remove_prefix(1);
            continue;
        }
        const char* start = text.data();
        const char32_t character = TakeCharacter(text);
        if (const char32_t other = change(character); other != character) {
            changed += Encode(other);
        } else {
            // Unchanged characters keep their own bytes, so an invalid byte, read as U+FFFD, is
            // not rewritten unless `change` alters that character.
            changed.append(start, text.data());
        }
    }
    return changed;
}

/// The text for `from_chars`, which takes neither white space nor a plus sign.
std::string_view Bare(std::string_view text) {
    text = Trimmed(text);
    // "+5" becomes "5", but "+-5" keeps its plus so that `from_chars` refuses it instead of
    // reading -5.
    return text.starts_with('+') && !text.starts_with("+-") ? text.substr(1) : text;
}

template <class Integer>
std::optional<Integer> ParseInteger(std::string_view digits, int base = 10) {
    Integer value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // All of `digits` must be used up: "12a" stops at the "a" and gives none, as do empty text and
    // a number too great for the type. Unsigned types refuse a minus sign too.
    return error == std::errc() && end == digits.data() + digits.size() ? std::optional(value) : std::nullopt;
}

template <class T>
T Required(std::optional<T> value, std::string_view text, std::string_view kind) {
    if (!value) throw FormatError(fmt::format("\"{}\" is not {}", text, kind));
    return *value;
}

}  // namespace

int Length(std::string_view text) {
    int count = 0;
    for (; !text.empty(); ++count) TakeCharacter(text);
    return count;
}

int Utf16Length(std::string_view text) { return static_cast<int>(ToUtf16(text).size()); }

std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> characters;
    for (; !text.empty(); TakeCharacter(text)) characters.emplace_back(Take(text, 1));
    return characters;
}

// Substring throws unless a character stands at `index`, so `front` has one to give; an index
// equal to the length fails.
char32_t CharAt(std::string_view text, int index) { return Decode(Substring(text, index, 1)).front(); }

std::string Substring(std::string_view text, int start) { return std::string(Skip(text, start)); }

std::string Substring(std::string_view text, int start, int count) {
    return std::string(Take(Skip(text, start), count));
}

std::string Insert(std::string_view text, int index, std::string_view inserted) {
    return std::string(Take(text, index)).append(inserted).append(Skip(text, index));
}

std::string Remove(std::string_view text, int start, int count) {
    return std::string(Take(text, start)).append(Skip(Skip(text, start), count));
}

std::string Left(std::string_view text, int count) { return Substring(text, 0, std::clamp(count, 0, Length(text))); }

std::string Right(std::string_view text, int count) {
    const int length = Length(text);
    return Substring(text, length - std::clamp(count, 0, length));
}

int IndexOf(std::string_view text, std::string_view sought, int start) {
    const std::string_view rest = Skip(text, start);
    const std::size_t found = rest.find(sought);
    // The match is a byte offset within `rest`, so the characters before it are counted and
    // `start` is added: seeking "b" in "éab" from 1 finds byte 1 of "ab" and gives 1 + 1 = 2.
    return found == rest.npos ? -1 : start + Length(rest.substr(0, found));
}

int LastIndexOf(std::string_view text, std::string_view sought) {
    const std::size_t found = text.rfind(sought);
    return found == text.npos ? -1 : Length(text.substr(0, found));
}

bool IsBlank(std::string_view text) { return WithoutLeading(text, IsWhiteSpace).empty(); }

int CompareIgnoreCase(std::string_view a, std::string_view b) {
    while (!a.empty() && !b.empty()) {
        const char32_t first = ToUpper(TakeCharacter(a));
        const char32_t second = ToUpper(TakeCharacter(b));
        if (first != second) return first < second ? -1 : 1;
    }
    // At least one text has run out: both give 0, a shorter `a` gives 0 - 1 = -1 and a shorter `b`
    // gives 1 - 0 = 1.
    return b.empty() - a.empty();
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return CompareIgnoreCase(a, b) == 0; }
bool ContainsIgnoreCase(std::string_view text, std::string_view sought) {
    return Contains(ToUpper(text), ToUpper(sought));
}
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return ToUpper(text).starts_with(ToUpper(prefix));
}
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    return ToUpper(text).ends_with(ToUpper(suffix));
}

// Each pass decides only if the one before found no difference. Decomposing makes accents separate
// marks, which the first pass erases: "résumé" and "resume" tie there, and the second pass puts
// the accented one later. Texts that differ only in how their accents are encoded give 0.
int CompareAlphabetically(std::string_view a, std::string_view b) {
    const std::string first = Decompose(a);
    const std::string second = Decompose(b);
    const auto letters = [](std::string_view text) {
        std::u32string characters = Decode(ToLower(text));
        std::erase_if(characters, IsMark);
        return characters;
    };
    if (const int order = letters(first).compare(letters(second))) return order;
    if (const int order = CompareIgnoreCase(first, second)) return order;
    // With the sides swapped, "a" against "A" comes out below zero, so lower case goes first.
    return second.compare(first);  // capitals have the lower numbers
}

std::string ToUpper(std::string_view text) { return ChangeCase(text, ToUpper); }
std::string ToLower(std::string_view text) { return ChangeCase(text, ToLower); }

std::string Trim(std::string_view text) { return std::string(Trimmed(text)); }
std::string TrimStart(std::string_view text) { return std::string(WithoutLeading(text, IsWhiteSpace)); }
std::string TrimEnd(std::string_view text) { return std::string(WithoutTrailing(text, IsWhiteSpace)); }
std::string Trim(std::string_view text, std::string_view characters) {
    return TrimEnd(TrimStart(text, characters), characters);
}
std::string TrimStart(std::string_view text, std::string_view characters) {
    return std::string(WithoutLeading(text, IsOneOf(characters)));
}
std::string TrimEnd(std::string_view text, std::string_view characters) {
    return std::string(WithoutTrailing(text, IsOneOf(characters)));
}

// Text wider than `width` gives Repeat a negative count, which adds nothing, so it comes back
// uncut.
std::string PadLeft(std::string_view text, int width, char32_t filler) {
    return Repeat(Encode(filler), width - Length(text)).append(text);
}

std::string PadRight(std::string_view text, int width, char32_t filler) {
    return std::string(text) + Repeat(Encode(filler), width - Length(text));
}

std::string Repeat(std::string_view text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string replaced;
    // The search goes on behind each match, so `to` is never searched itself: "aaa" with "aa"
    // changed to "b" gives "ba". An empty `from` would be found at 0 forever, hence the first
    // test.
    for (std::size_t found = 0; !from.empty() && (found = text.find(from)) != text.npos;) {
        replaced.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return replaced.append(text);
}

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options) {
    return Split(text, std::string_view(&separator, 1), options);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitOptions options) {
    return SplitAny(text, {separator}, options);
}

std::vector<std::string> SplitAny(std::string_view text, std::initializer_list<std::string_view> separators,
                                  SplitOptions options) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto separator = std::ranges::find_if(separators, [&](std::string_view candidate) {
            // Any text starts with an empty candidate, which would match without moving `at` and
            // so never end.
            return !candidate.empty() && text.substr(at).starts_with(candidate);
        });
        if (separator == separators.end()) {
            ++at;
            continue;
        }
        // With `removeEmpty`, a separator right at `start` adds no part and does not count towards
        // `maxParts`.
        if (at > start || !options.removeEmpty) {
            // The last part allowed is added after the loop, so that it holds the rest: "a,b,c" in
            // at most 2 parts adds "a", stops at the second comma and ends with "b,c". A limit of
            // 0 never equals a size plus 1.
            if (std::ssize(parts) + 1 == options.maxParts) break;
            parts.emplace_back(text.substr(start, at - start));
        }
        start = at += separator->size();
    }
    // Text that ends in a separator has an empty last part: "a," gives "a" and "".
    if (start < text.size() || !options.removeEmpty) parts.emplace_back(text.substr(start));
    return parts;
}

// "\r\n" must be listed before "\r", or it would count as two breaks with an empty line between
// them.
std::vector<std::string> SplitLines(std::string_view text, SplitOptions options) {
    return SplitAny(text, {"\r\n", "\n", "\r"}, options);
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    while (!(text = WithoutLeading(text, IsWhiteSpace)).empty()) {
        const std::string_view rest = WithoutLeading(text, [](char32_t character) { return !IsWhiteSpace(character); });
        words.emplace_back(text.data(), rest.data());
        text = rest;
    }
    return words;
}

std::optional<int> ParseInt(std::string_view text) { return ParseInteger<int>(Bare(text)); }
std::optional<std::int64_t> ParseInt64(std::string_view text) { return ParseInteger<std::int64_t>(Bare(text)); }
std::optional<std::uint64_t> ParseUInt64(std::string_view text) { return ParseInteger<std::uint64_t>(Bare(text)); }
// Trimmed rather than Bare, so a plus sign is refused. So is a "0x" prefix, because reading stops
// at the "x".
std::optional<std::uint64_t> ParseHex(std::string_view text) { return ParseInteger<std::uint64_t>(Trimmed(text), 16); }

std::optional<double> ParseDouble(std::string_view text) {
    text = Bare(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // `from_chars` takes "inf", "nan" and the like in any case; this lets only "NaN", "Infinity"
    // and "-Infinity" through.
    if (!std::isfinite(value) && text != "NaN" && !text.ends_with("Infinity")) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    const std::optional<double> value = ParseDouble(text);
    if (!value) return std::nullopt;
    const auto narrowed = static_cast<float>(*value);
    // 1e39 fits a double but turns infinite as a float, so it gives none, while a written
    // "Infinity" is infinite in both.
    return std::isinf(narrowed) == std::isinf(*value) ? std::optional(narrowed) : std::nullopt;
}

std::optional<bool> ParseBool(std::string_view text) {
    if (EqualsIgnoreCase(Trimmed(text), "true")) return true;
    if (EqualsIgnoreCase(Trimmed(text), "false")) return false;
    return std::nullopt;
}

int ToInt(std::string_view text) { return Required(ParseInt(text), text, "an integer"); }
float ToFloat(std::string_view text) { return Required(ParseFloat(text), text, "a number"); }
bool ToBool(std::string_view text) { return Required(ParseBool(text), text, "true or false"); }

}  // namespace Engine::Text
