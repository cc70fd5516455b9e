/*
 * Reads booleans, numbers and vectors from text, prints them back, and cuts a source text into
 * tokens. Most of the work goes to the older toolkit's string functions, while vectors, special
 * float values and the token types are handled here. Token kinds pass between the two toolkits by
 * their numbers, so both enums must keep the same values.
 */
#include "toolkit/visual/shaders/basic_parser.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/base/text/strings.h"
#include "toolkit/engine/older/string_utils.h"

namespace Zelk::ToolKit::Effects::UberShaders::Parsing {
namespace {

namespace Older = Modules::ToolKit::Scenario::StringUtils;

constexpr int kVectorSize = 4;

// The end is exclusive: from 3 to 7 gives four characters. Without a source the result is none,
// not an empty text.
std::optional<std::string> Cut(const std::optional<std::string>& source, int from, int to) {
    if (!source) return std::nullopt;
    return Text::Substring(*source, from, to - from);
}

std::optional<std::string> Lower(std::optional<std::string> text) {
    if (text) text = Text::ToLower(*text);
    return text;
}

}  // namespace

// For a quoted ab that starts at 4, Min and Max are 4 and 8 and the body runs from 5 to 7, so Body
// gives ab and Data includes the quotes.
std::optional<std::string> Token::Body() const { return Cut(Source, BodyMin, BodyMax); }
std::optional<std::string> Token::Data() const { return Cut(Source, Min, Max); }
std::optional<std::string> Token::LowercaseBody() const { return Lower(Body()); }
std::optional<std::string> Token::LowercaseData() const { return Lower(Data()); }

// Type is declared first and so is set first, while start still holds its text; the move comes
// after.
BlockToken::BlockToken(std::string start, std::string end, std::string escape, std::string escape2)
    : Type(Text::Contains(start, "\"") || Text::Contains(start, "'") ? TokenType::String : TokenType::Comment),
      Start(std::move(start)),
      End(std::move(end)),
      Escape(std::move(escape)),
      Escape2(std::move(escape2)) {}

// The older toolkit's lexer and number readers are the same; only the names and the printing differ.

bool BasicParser::ParseBool(std::string_view stringValue, bool fallback) {
    return Older::ParseBool(stringValue, fallback);
}

std::int32_t BasicParser::ParseInt(std::string_view stringValue, std::int32_t fallback) {
    return Older::ParseInt(stringValue, fallback);
}

float BasicParser::ParseFloat(std::string_view stringValue, float fallback) {
    return Older::ParseFloat(stringValue, fallback);
}

Vector4 BasicParser::ParseVector(const std::optional<std::string>& stringValue, Vector4 fallback) {
    if (!stringValue || stringValue->empty()) return fallback;
    Vector4 value = fallback;
    const std::vector<std::string> pieces = Text::Split(*stringValue, ',');
    // Pieces after the fourth are ignored. With a fallback of 1,1,1,1 the text 0.5,2 gives
    // 0.5,2,1,1.
    for (int i = 0; i < kVectorSize && i < static_cast<int>(pieces.size()); ++i) {
        value[i] = ParseFloat(pieces[static_cast<std::size_t>(i)], fallback[i]);
    }
    return value;
}

std::string BasicParser::PrintBool(bool value) { return value ? "True" : "False"; }

std::string BasicParser::PrintInt(std::int32_t value) { return Older::PrintInt(value); }

// The special values are written out by hand because the G format would print them as NAN and INF.
// Large numbers get an exponent: 12345678 becomes 1.234568E+07.
std::string BasicParser::PrintFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{:.7G}", value);
}

// The comma is the separator that ParseVector splits on, and it cannot be mistaken for a decimal
// sign because PrintFloat writes a point.
std::string BasicParser::PrintVector(Vector4 value) {
    return fmt::format("{},{},{},{}", PrintFloat(value.x), PrintFloat(value.y), PrintFloat(value.z),
                       PrintFloat(value.w));
}

// The arguments are taken by value because the coroutine runs on after the call returns and must
// own them. An empty text or a negative position gives no tokens.
Generator<Token> BasicParser::EnumerateTokens(std::string text, int position, std::vector<BlockToken> blockTokens,
                                              TokenType skip) {
    if (text.empty() || position < 0) co_return;
    std::vector<Older::BlockToken> blocks;
    for (const BlockToken& block : blockTokens) {
        blocks.emplace_back(static_cast<Older::TokenType>(block.Type), block.Start, block.End, block.Escape,
                            block.Escape2);
    }
    for (const Older::Token& token :
         Older::IterTokens(text, position, std::move(blocks), static_cast<Older::TokenType>(skip))) {
        // Each token carries its own copy of the whole text, so it stays usable after the
        // generator is gone.
        co_yield Token{.Type = static_cast<TokenType>(token.type),
                       .Min = token.min,
                       .Max = token.max,
                       .BodyMin = token.bodyMin,
                       .BodyMax = token.bodyMax,
                       .Source = text};
    }
}

// The empty token has kind None and no source, which is how a caller can tell the end.
Token BasicParser::NextToken(Generator<Token>& enumerator) { return enumerator.Next().value_or(Token{}); }

}  // namespace Zelk::ToolKit::Effects::UberShaders::Parsing
