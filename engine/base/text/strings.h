#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// UTF-8 text by character (code point): every index, count and width here is in characters, never in bytes. A byte
/// that is not valid UTF-8 counts as one character, U+FFFD. `Join` is in format.h.
namespace Engine::Text {

inline constexpr char32_t kReplacementCharacter = 0xfffd;

// Single characters

bool IsWhiteSpace(char32_t character);
bool IsLetter(char32_t character);
bool IsDigit(char32_t character);
bool IsLetterOrDigit(char32_t character);
bool IsUpper(char32_t character);
bool IsLower(char32_t character);
bool IsPunctuation(char32_t character);
bool IsControl(char32_t character);
/// An accent or other mark that combines with the character before it.
bool IsMark(char32_t character);
char32_t ToUpper(char32_t character);
char32_t ToLower(char32_t character);

// Encodings

bool IsValidUtf8(std::string_view text);
/// Removes the first character from `text`, which must not be empty, and gives it.
char32_t TakeCharacter(std::string_view& text);
std::u32string Decode(std::string_view text);
std::string Encode(char32_t character);
std::string Encode(std::u32string_view characters);
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view units);
/// Accents joined to their letters (NFC), and set apart from them (NFD).
std::string Compose(std::string_view text);
std::string Decompose(std::string_view text);

// Counting and cutting

int Length(std::string_view text);
int Utf16Length(std::string_view text);
/// Each character as a string of its own.
std::vector<std::string> Characters(std::string_view text);
/// What a reader takes for one letter each: a character together with its marks.
std::vector<std::string> Graphemes(std::string_view text);
/// These throw `RangeError` where the characters asked for are not all there.
char32_t CharAt(std::string_view text, int index);
std::string Substring(std::string_view text, int start);
std::string Substring(std::string_view text, int start, int count);
std::string Insert(std::string_view text, int index, std::string_view inserted);
std::string Remove(std::string_view text, int start, int count);
/// At most so many characters from one end.
std::string Left(std::string_view text, int count);
std::string Right(std::string_view text, int count);

// Searching and comparing

/// -1 if it is not there.
int IndexOf(std::string_view text, std::string_view sought, int start = 0);
int LastIndexOf(std::string_view text, std::string_view sought);
inline bool Contains(std::string_view text, std::string_view sought) { return text.find(sought) != text.npos; }
/// Empty, or only white space.
bool IsBlank(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool ContainsIgnoreCase(std::string_view text, std::string_view sought);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
/// Below, at or above zero, by the upper-case characters' numbers.
int CompareIgnoreCase(std::string_view a, std::string_view b);
/// Dictionary order: by letter, then by accent, then lower case before upper.
int CompareAlphabetically(std::string_view a, std::string_view b);

// Changing

/// One character for one, in no particular language: "ß" stays as it is.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
/// Without white space, or without any of `characters`, at the ends.
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
std::string Trim(std::string_view text, std::string_view characters);
std::string TrimStart(std::string_view text, std::string_view characters);
std::string TrimEnd(std::string_view text, std::string_view characters);
std::string PadLeft(std::string_view text, int width, char32_t filler = U' ');
std::string PadRight(std::string_view text, int width, char32_t filler = U' ');
std::string Repeat(std::string_view text, int count);
/// Every occurrence, from left to right. An empty `from` changes nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

// Splitting

struct SplitOptions {
    bool removeEmpty = false;
    /// Above 0, the last of so many parts holds the rest of the text.
    int maxParts = 0;
};
inline constexpr SplitOptions kRemoveEmpty{.removeEmpty = true};

/// Empty text gives one empty part, unless those are removed.
std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options = {});
std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitOptions options = {});
/// At any of the separators; where several fit, the first listed is taken.
std::vector<std::string> SplitAny(std::string_view text, std::initializer_list<std::string_view> separators,
                                  SplitOptions options = {});
/// At "\r\n", "\n" and "\r".
std::vector<std::string> SplitLines(std::string_view text, SplitOptions options = {});
/// At white space, without empty parts.
std::vector<std::string> SplitWords(std::string_view text);

// Parsing: white space may surround the value and a sign may lead it. Anything else, or too great a number, gives none.

std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<std::uint64_t> ParseUInt64(std::string_view text);
/// Hexadecimal digits alone.
std::optional<std::uint64_t> ParseHex(std::string_view text);
/// With a decimal point and an optional exponent; also "NaN" and "Infinity".
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
/// "true" or "false" in any case.
std::optional<bool> ParseBool(std::string_view text);

/// The same, but they throw `FormatError`.
int ToInt(std::string_view text);
float ToFloat(std::string_view text);
bool ToBool(std::string_view text);

}  // namespace Engine::Text
