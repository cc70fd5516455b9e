#include "toolkit/visual/shaders/basic_parser.h"

#include <fmt/format.h>

#include <limits>

#include "engine/base/text/strings.h"

namespace Zelk::ToolKit::Effects::UberShaders::Parsing {
namespace {

constexpr int kVectorSize = 4;

std::optional<std::string> Cut(const std::optional<std::string>& source, int from, int to) {
    if (!source) return std::nullopt;
    return Text::Substring(*source, from, to - from);
}

std::optional<std::string> Lower(std::optional<std::string> text) {
    if (text) text = Text::ToLower(*text);
    return text;
}

bool IsLineBreak(char32_t c) { return c == U'\r' || c == U'\n'; }

bool MatchesAt(const std::u32string& text, std::size_t at, const std::u32string& sought) {
    return !sought.empty() && text.compare(at, sought.size(), sought) == 0;
}

/// The end of a number that starts at `at`: its first character is taken as it is.
std::size_t NumberEnd(const std::u32string& text, std::size_t at) {
    enum class State { Integer, Fraction, ExponentSign, ExponentDigits };
    State state = State::Integer;
    std::size_t i = at + 1;
    for (; i < text.size(); ++i) {
        const char32_t c = text[i];
        const bool digit = c >= U'0' && c <= U'9';
        const bool exponent = c == U'e' || c == U'E';
        const bool sign = c == U'+' || c == U'-';
        if (state == State::Integer) {
            if (digit) continue;
            if (c == U'.') {
                state = State::Fraction;
                continue;
            }
            if (exponent) {
                state = State::ExponentSign;
                continue;
            }
            break;
        }
        if (state == State::Fraction) {
            if (digit) continue;
            if (exponent) {
                state = State::ExponentSign;
                continue;
            }
            break;
        }
        if (state == State::ExponentSign) {
            if (digit || sign) {
                state = State::ExponentDigits;
                continue;
            }
            break;
        }
        if (!digit) break;
    }
    return i;
}

struct Block {
    TokenType type;
    std::u32string start;
    std::u32string end;
    std::u32string escape;
    std::u32string escape2;
};

Token ParseBlock(const std::u32string& text, std::size_t at, const Block& block) {
    Token token{.Type = block.type, .Min = static_cast<std::int32_t>(at)};
    std::size_t i = at + block.start.size();
    token.BodyMin = static_cast<std::int32_t>(i);
    const std::u32string& closing = block.end.empty() && block.type == TokenType::String ? block.start : block.end;
    while (i < text.size()) {
        if (MatchesAt(text, i, block.escape)) {
            i += block.escape.size();
        } else if (MatchesAt(text, i, block.escape2)) {
            i += block.escape2.size();
        } else if (MatchesAt(text, i, closing)) {
            token.BodyMax = static_cast<std::int32_t>(i);
            token.Max = static_cast<std::int32_t>(i + closing.size());
            return token;
        } else if (block.end.empty() && IsLineBreak(text[i])) {
            break;
        } else {
            ++i;
        }
    }
    token.BodyMax = token.Max = static_cast<std::int32_t>(std::min(i, text.size()));
    return token;
}

}  // namespace

std::optional<std::string> Token::Body() const { return Cut(Source, BodyMin, BodyMax); }
std::optional<std::string> Token::Data() const { return Cut(Source, Min, Max); }
std::optional<std::string> Token::LowercaseBody() const { return Lower(Body()); }
std::optional<std::string> Token::LowercaseData() const { return Lower(Data()); }

BlockToken::BlockToken(std::string start, std::string end, std::string escape, std::string escape2)
    : Type(Text::Contains(start, "\"") || Text::Contains(start, "'") ? TokenType::String : TokenType::Comment),
      Start(std::move(start)),
      End(std::move(end)),
      Escape(std::move(escape)),
      Escape2(std::move(escape2)) {}

bool BasicParser::ParseBool(std::string_view stringValue, bool fallback) {
    return Text::ParseBool(stringValue).value_or(fallback);
}

std::int32_t BasicParser::ParseInt(std::string_view stringValue, std::int32_t fallback) {
    // Leading or trailing sign, thousands separators, and a point followed by zeros only.
    std::string text = Text::Trim(stringValue);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.erase(0, 1);
    } else if (!text.empty() && (text.back() == '-' || text.back() == '+')) {
        negative = text.back() == '-';
        text.pop_back();
    }
    std::string digits;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != '.'; ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            digits += text[i];
        } else if (text[i] != ',' || digits.empty()) {
            return fallback;
        }
    }
    for (++i; i < text.size(); ++i) {
        if (text[i] != '0') return fallback;
    }
    if (digits.empty()) return fallback;
    const std::optional<std::int64_t> value = Text::ParseInt64(digits);
    if (!value) return fallback;
    const std::int64_t signedValue = negative ? -*value : *value;
    if (signedValue < std::numeric_limits<std::int32_t>::min() ||
        signedValue > std::numeric_limits<std::int32_t>::max())
        return fallback;
    return static_cast<std::int32_t>(signedValue);
}

float BasicParser::ParseFloat(std::string_view stringValue, float fallback) {
    return Text::ParseFloat(stringValue).value_or(fallback);
}

Vector4 BasicParser::ParseVector(const std::optional<std::string>& stringValue, Vector4 fallback) {
    if (!stringValue || stringValue->empty()) return fallback;
    Vector4 value = fallback;
    const std::vector<std::string> pieces = Text::Split(*stringValue, ',');
    for (int i = 0; i < kVectorSize && i < static_cast<int>(pieces.size()); ++i) {
        value[i] = ParseFloat(pieces[static_cast<std::size_t>(i)], fallback[i]);
    }
    return value;
}

std::string BasicParser::PrintBool(bool value) { return value ? "True" : "False"; }

std::string BasicParser::PrintInt(std::int32_t value) { return std::to_string(value); }

std::string BasicParser::PrintFloat(float value) { return fmt::format("{:.7G}", value); }

std::string BasicParser::PrintVector(Vector4 value) {
    return fmt::format("{},{},{},{}", PrintFloat(value.x), PrintFloat(value.y), PrintFloat(value.z),
                       PrintFloat(value.w));
}

Generator<Token> BasicParser::EnumerateTokens(std::string text, int position, std::vector<BlockToken> blockTokens,
                                              TokenType skip) {
    if (text.empty() || position < 0) co_return;
    const std::u32string characters = Text::Decode(text);
    std::vector<Block> blocks;
    for (const BlockToken& block : blockTokens) {
        blocks.push_back({block.Type, Text::Decode(block.Start), Text::Decode(block.End), Text::Decode(block.Escape),
                          Text::Decode(block.Escape2)});
    }
    auto at = static_cast<std::size_t>(position);
    while (at < characters.size()) {
        const char32_t c = characters[at];
        Token token{.Min = static_cast<std::int32_t>(at)};
        std::size_t end = at + 1;
        bool isBlock = false;
        if (IsLineBreak(c)) {
            token.Type = TokenType::Newline;
            if (end < characters.size() && IsLineBreak(characters[end]) && characters[end] != c) ++end;
        } else if (Text::IsWhiteSpace(c)) {
            token.Type = TokenType::Whitespace;
            while (end < characters.size() && Text::IsWhiteSpace(characters[end]) && !IsLineBreak(characters[end])) {
                ++end;
            }
        } else if (Text::IsLetter(c) || c == U'_') {
            token.Type = TokenType::Identifier;
            while (end < characters.size() && (Text::IsLetterOrDigit(characters[end]) || characters[end] == U'_')) {
                ++end;
            }
        } else if (Text::IsDigit(c) || (c == U'.' && at + 1 < characters.size() && Text::IsDigit(characters[at + 1]))) {
            token.Type = TokenType::Number;
            end = NumberEnd(characters, at);
        } else {
            token.Type = TokenType::Symbol;
            for (const Block& block : blocks) {
                if (!MatchesAt(characters, at, block.start)) continue;
                token = ParseBlock(characters, at, block);
                end = static_cast<std::size_t>(token.Max);
                isBlock = true;
                break;
            }
        }
        if (!isBlock) {
            token.Max = static_cast<std::int32_t>(end);
            token.BodyMin = token.Min;
            token.BodyMax = token.Max;
        }
        at = end;
        if (SharesBit(token.Type, skip)) continue;
        token.Source = text;
        co_yield token;
    }
}

Token BasicParser::NextToken(Generator<Token>& enumerator) { return enumerator.Next().value_or(Token{}); }

}  // namespace Zelk::ToolKit::Effects::UberShaders::Parsing
