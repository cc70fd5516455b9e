#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text/format.h"
#include "toolkit/core/collections/lazy_sequence.h"
#include "toolkit/engine/older/older.h"

/// A small lexer of identifiers, numbers, quoted strings, comments, symbols, blanks and line breaks, and string
/// helpers. Positions and lengths count characters.
namespace Zelk::Modules::ToolKit::Scenario::StringUtils {

enum class TokenType {
    None = 0,
    Identifier = 1,
    Number = 2,
    String = 4,
    Symbol = 8,
    Comment = 16,
    Whitespace = 32,
    Newline = 64,
    /// No rule makes it.
    Object = 128,
    NonPrintable = Whitespace | Newline,
    Skippable = Comment | Whitespace | Newline,
    All = 255,
};
constexpr TokenType operator|(TokenType a, TokenType b) { return TokenType(int(a) | int(b)); }
constexpr bool Meets(TokenType a, TokenType b) { return (int(a) & int(b)) != 0; }

struct Token {
    TokenType type = TokenType::None;
    /// The span in the source, end exclusive, and the same without delimiters.
    int min = 0;
    int max = 0;
    int bodyMin = 0;
    int bodyMax = 0;
    std::shared_ptr<const std::u32string> source;

    /// None without a source; the lower-case forms are `data` and `body`.
    std::optional<std::string> Data() const;
    std::optional<std::string> Body() const;
    std::optional<std::string> data() const;
    std::optional<std::string> body() const;
    std::string ToString() const { return Data().value_or(""); }
    explicit operator std::string() const { return ToString(); }
};

/// Delimiters of a block. An empty `end` ends it before the next line break; a string block then also ends at its own
/// `start`.
struct BlockToken {
    TokenType type;
    std::string start;
    std::string end;
    std::string escape;
    std::string escape2;

    /// A string where `start` holds a quote, else a comment.
    BlockToken(std::string start, std::string end, std::string escape = {}, std::string escape2 = {});
    BlockToken(TokenType type, std::string start, std::string end, std::string escape = {}, std::string escape2 = {})
        : type(type),
          start(std::move(start)),
          end(std::move(end)),
          escape(std::move(escape)),
          escape2(std::move(escape2)) {}
};

inline constexpr std::string_view newline_separators[] = {"\r\n", "\n\r", "\n", "\r"};

/// Leaves out every token whose type meets `skip`. Each walk starts again at `pos`.
LazySequence<Token> IterTokens(std::string_view text, int pos, std::vector<BlockToken> block_toks,
                               TokenType skip = TokenType::None);
/// The default token once the walk is over.
Token NextToken(LazySequence<Token>::Iterator& tok_iter);

/// Empty pieces are kept.
std::vector<std::string> SplitLines(std::string_view s);
/// False, with `s0` the whole text, where `sep` is empty or absent.
bool SplitBy(std::string_view s, std::string_view sep, std::string& s0, std::string& s1);
/// A negative index counts from the end; both are clamped.
std::string Slice(std::string_view s, int iStart);
std::string Slice(std::string_view s, int iStart, int iEnd);
/// `s` goes before a part only once something has been written.
template <class Parts>
std::string Join(std::string_view s, const Parts& parts) {
    std::string joined;
    for (const auto& part : parts) {
        std::string text = Text::ToText(part);
        if (!joined.empty()) joined += s;
        joined += text;
    }
    return joined;
}

/// Typed input arrives in UTF-16 units: a surrogate waits for its partner. None for unit 0 or a waiting half.
std::optional<std::string> InputCharOrPair(char16_t input_char, char16_t& prev_input_char);
/// The pair's character, in either order; none unless one is high and the other low.
std::optional<std::string> SurrogatePairToString(char16_t a, char16_t b);
/// Without its last character.
std::string StringMinusCodepoint(std::string_view s);

bool ParseBool(std::string_view s, bool fallback);
/// Blanks around, a leading or trailing sign, thousands separators and a point followed only by zeros are accepted.
int ParseInt(std::string_view s, int fallback);
float ParseFloat(std::string_view s, float fallback);
std::string PrintBool(bool value);
std::string PrintInt(int value);
std::string PrintFloat(float value);

}  // namespace Zelk::Modules::ToolKit::Scenario::StringUtils
