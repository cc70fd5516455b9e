/*
 * Turns text between UTF-8, UTF-16 and single code points, and answers questions of category, case
 * and grapheme for them with the help of utf8proc. TakeCharacter is the one place where UTF-8 is
 * read and Encode of a character the one where it is written. Both put the replacement character
 * in place of what is not valid, so broken input gives a result, not a failure. Decoding,
 * normalising, the validity check and the UTF-16 conversions are built on these two.
 */
#include <utf8proc.h>

#include <cstdlib>
#include <memory>

#include "engine/base/text/strings.h"

namespace Engine::Text {
namespace {

constexpr char32_t kFirstNonAscii = 0x80;
constexpr char32_t kFirstHighSurrogate = 0xd800;
constexpr char32_t kFirstLowSurrogate = 0xdc00;
constexpr char32_t kFirstPaired = 0x10000;  // from here on UTF-16 takes two units
constexpr int kSurrogateBits = 10;
// The low ten bits, 0x3ff: the part of a surrogate that carries data.
constexpr char32_t kSurrogateMask = (1 << kSurrogateBits) - 1;

// Relies on the order of utf8proc's categories, where related ones stand side by side, so a range
// such as LU to LO covers all letters.
bool InCategories(char32_t character, utf8proc_category_t first, utf8proc_category_t last) {
    const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(character));
    return category >= first && category <= last;
}

const utf8proc_uint8_t* BytesOf(std::string_view text) {
    return reinterpret_cast<const utf8proc_uint8_t*>(text.data());
}

std::string Normalise(std::string_view text, utf8proc_option_t form) {
    // The library refuses text that is not valid UTF-8, so broken bytes are replaced before it
    // sees them.
    const std::string valid = Encode(Decode(text));
    utf8proc_uint8_t* bytes = nullptr;
    const auto size =
        utf8proc_map(BytesOf(valid), std::ssize(valid), &bytes, static_cast<utf8proc_option_t>(form | UTF8PROC_STABLE));
    // The library allocates the result with malloc, so it has to be released with free. On failure
    // the pointer stays null and nothing is freed.
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(bytes, &std::free);
    // A negative size is an error code; the caller then gets the repaired text without
    // normalisation.
    return size < 0 ? valid : std::string(bytes, bytes + size);
}

}  // namespace

bool IsWhiteSpace(char32_t character) {
    constexpr char32_t kNextLine = 0x85;
    // Tab to carriage return and the next-line character are control characters by category, so
    // the check for separators would miss them.
    return (character >= U'\t' && character <= U'\r') || character == kNextLine ||
           InCategories(character, UTF8PROC_CATEGORY_ZS, UTF8PROC_CATEGORY_ZP);
}

bool IsLetter(char32_t character) { return InCategories(character, UTF8PROC_CATEGORY_LU, UTF8PROC_CATEGORY_LO); }
// Decimal digits only: fractions and Roman numerals belong to other number categories.
bool IsDigit(char32_t character) { return InCategories(character, UTF8PROC_CATEGORY_ND, UTF8PROC_CATEGORY_ND); }
bool IsLetterOrDigit(char32_t character) { return IsLetter(character) || IsDigit(character); }
bool IsUpper(char32_t character) { return InCategories(character, UTF8PROC_CATEGORY_LU, UTF8PROC_CATEGORY_LU); }
bool IsLower(char32_t character) { return InCategories(character, UTF8PROC_CATEGORY_LL, UTF8PROC_CATEGORY_LL); }
bool IsPunctuation(char32_t character) { return InCategories(character, UTF8PROC_CATEGORY_PC, UTF8PROC_CATEGORY_PO); }
bool IsControl(char32_t character) { return InCategories(character, UTF8PROC_CATEGORY_CC, UTF8PROC_CATEGORY_CC); }
bool IsMark(char32_t character) { return InCategories(character, UTF8PROC_CATEGORY_MN, UTF8PROC_CATEGORY_ME); }

char32_t ToUpper(char32_t character) {
    // Paths and keys are mostly plain letters, whose cases the library would look up in its tables.
    if (character < kFirstNonAscii) {
        // The small letters lie 32 above the capitals, so z (122) becomes Z (90).
        return character >= U'a' && character <= U'z' ? character - (U'a' - U'A') : character;
    }
    // The library would give the capital sharp s, which no alphabet teaches.
    if (character == U'ß') return character;
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(character)));
}

char32_t ToLower(char32_t character) {
    if (character < kFirstNonAscii) {
        return character >= U'A' && character <= U'Z' ? character + (U'a' - U'A') : character;
    }
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(character)));
}

// Takes the first character off the front of the text, which must not be empty, because its first
// byte is read before anything is checked.
char32_t TakeCharacter(std::string_view& text) {
    utf8proc_int32_t character = *BytesOf(text);
    const auto size =
        character < int{kFirstNonAscii} ? 1 : utf8proc_iterate(BytesOf(text), std::ssize(text), &character);
    // At least one byte goes even when the sequence is broken, so loops over a text come to an
    // end, and reading resumes at the very next byte.
    text.remove_prefix(size > 0 ? size : 1);
    return size > 0 ? static_cast<char32_t>(character) : kReplacementCharacter;
}

// A broken byte comes back as the three bytes of the replacement character, so the texts differ. A
// replacement character that was really in the text comes back as itself and counts as valid.
bool IsValidUtf8(std::string_view text) { return Encode(Decode(text)) == text; }

std::u32string Decode(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) characters += TakeCharacter(text);
    return characters;
}

std::string Encode(char32_t character) {
    // Surrogates and values above 0x10ffff have no UTF-8 form. Replacing them here also takes care
    // of lone surrogates from FromUtf16.
    if (!utf8proc_codepoint_valid(static_cast<utf8proc_int32_t>(character))) character = kReplacementCharacter;
    utf8proc_uint8_t bytes[4];
    return {bytes, bytes + utf8proc_encode_char(static_cast<utf8proc_int32_t>(character), bytes)};
}

std::string Encode(std::u32string_view characters) {
    std::string text;
    for (char32_t character : characters) text += Encode(character);
    return text;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (char32_t character : Decode(text)) {
        if (character < kFirstPaired) {
            units += static_cast<char16_t>(character);
        } else {
            // For U+1F600, taking off 0x10000 leaves 0xf600; its upper bits are 0x3d, which gives
            // 0xd83d. The low ten bits are 0x200, which gives 0xde00.
            units += static_cast<char16_t>(kFirstHighSurrogate + ((character - kFirstPaired) >> kSurrogateBits));
            // No subtraction is needed here, as 0x10000 has none of the low ten bits set.
            units += static_cast<char16_t>(kFirstLowSurrogate + (character & kSurrogateMask));
        }
    }
    return units;
}

std::string FromUtf16(std::u16string_view units) {
    const auto isIn = [&](std::size_t i, char32_t block) {
        // The bound is checked first, so asking about the unit after the last one is allowed and
        // gives false.
        return i < units.size() && (units[i] & ~kSurrogateMask) == block;
    };
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t character = units[i];
        if (isIn(i, kFirstHighSurrogate) && isIn(i + 1, kFirstLowSurrogate)) {
            // Steps over the second unit of the pair, so the loop does not meet it again as a lone
            // surrogate.
            character = kFirstPaired + ((character & kSurrogateMask) << kSurrogateBits) + (units[++i] & kSurrogateMask);
        }
        text += Encode(character);
    }
    return text;
}

std::string Compose(std::string_view text) { return Normalise(text, UTF8PROC_COMPOSE); }

std::string Decompose(std::string_view text) { return Normalise(text, UTF8PROC_DECOMPOSE); }

std::vector<std::string> Graphemes(std::string_view text) {
    std::vector<std::string> graphemes;
    utf8proc_int32_t previous = 0;
    // Carried from call to call, because some breaks depend on more than two neighbours, such as
    // flags made of pairs of letters.
    utf8proc_int32_t state = 0;
    while (!text.empty()) {
        const char* start = text.data();
        const auto character = static_cast<utf8proc_int32_t>(TakeCharacter(text));
        // The first character has none before it and opens a grapheme without asking the library.
        if (graphemes.empty() || utf8proc_grapheme_break_stateful(previous, character, &state))
            graphemes.emplace_back();
        // Copies the bytes as they stood in the text, so broken ones are kept here and not
        // replaced.
        graphemes.back().append(start, text.data());
        previous = character;
    }
    return graphemes;
}

}  // namespace Engine::Text
