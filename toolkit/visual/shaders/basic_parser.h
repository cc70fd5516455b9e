#pragma once

// Converts the texts that describe shader properties (default values and meta strings) to values and back, whatever
// the device's culture, and cuts shader sources into tokens for tools.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math/vector.h"
#include "toolkit/core/collections/lazy_sequence.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::Effects::UberShaders::Parsing {

enum class TokenType : int {
    None = 0,
    Identifier = 1,
    Number = 2,
    String = 4,
    Symbol = 8,
    Comment = 16,
    Whitespace = 32,
    Newline = 64,
    Object = 128,
    NonPrintable = Whitespace | Newline,
    Skippable = Comment | Whitespace | Newline,
    All = 255,
};

constexpr TokenType operator|(TokenType a, TokenType b) {
    return static_cast<TokenType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool SharesBit(TokenType a, TokenType b) { return (static_cast<int>(a) & static_cast<int>(b)) != 0; }

/// A piece of a source text. Indices count characters.
struct Token {
    TokenType Type = TokenType::None;
    std::int32_t Min = 0;
    std::int32_t Max = 0;
    /// The body lies inside a block's delimiters; for every other kind it is the whole token.
    std::int32_t BodyMin = 0;
    std::int32_t BodyMax = 0;
    /// None for the empty token.
    std::optional<std::string> Source;

    std::optional<std::string> Body() const;
    std::optional<std::string> Data() const;
    std::optional<std::string> LowercaseBody() const;
    std::optional<std::string> LowercaseData() const;
    std::string ToString() const { return Data().value_or(""); }
    explicit operator std::string() const { return ToString(); }
};

/// A delimited block: a string or a comment.
struct BlockToken {
    TokenType Type = TokenType::Comment;
    std::string Start;
    std::string End;
    std::string Escape;
    std::string Escape2;

    /// A string when the start holds a quote, else a comment.
    BlockToken(std::string start, std::string end, std::string escape = {}, std::string escape2 = {});
    BlockToken(TokenType type, std::string start, std::string end, std::string escape = {}, std::string escape2 = {})
        : Type(type),
          Start(std::move(start)),
          End(std::move(end)),
          Escape(std::move(escape)),
          Escape2(std::move(escape2)) {}
};

namespace BasicParser {

bool ParseBool(std::string_view stringValue, bool fallback);
std::int32_t ParseInt(std::string_view stringValue, std::int32_t fallback);
float ParseFloat(std::string_view stringValue, float fallback);
/// Up to four numbers separated by commas; each missing or unreadable one keeps the fallback's.
Vector4 ParseVector(const std::optional<std::string>& stringValue, Vector4 fallback);

std::string PrintBool(bool value);
std::string PrintInt(std::int32_t value);
/// Up to seven significant digits, with a point.
std::string PrintFloat(float value);
std::string PrintVector(Vector4 value);

/// The tokens of `text` from `position`, blocks tried in order; those of a kind in `skip` are read but not given.
Generator<Token> EnumerateTokens(std::string text, int position, std::vector<BlockToken> blockTokens, TokenType skip);
/// The next token, or the empty one at the end.
Token NextToken(Generator<Token>& enumerator);

}  // namespace BasicParser
}  // namespace Zelk::ToolKit::Effects::UberShaders::Parsing
