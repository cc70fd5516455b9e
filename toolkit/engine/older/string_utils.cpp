#include "toolkit/engine/older/string_utils.h"

#include <algorithm>

#include "engine/base/text/strings.h"

namespace Zelk::Modules::ToolKit::Scenario::StringUtils {
namespace {

using Source = std::shared_ptr<const std::u32string>;

constexpr char32_t kHighFirst = 0xd800;
constexpr char32_t kLowFirst = 0xdc00;
constexpr char32_t kLowEnd = 0xe000;
constexpr char32_t kPlaneSize = 0x10000;
constexpr int kSurrogateBits = 10;

bool IsHigh(char32_t unit) { return unit >= kHighFirst && unit < kLowFirst; }
bool IsLow(char32_t unit) { return unit >= kLowFirst && unit < kLowEnd; }
bool IsLineBreak(char32_t c) { return c == U'\r' || c == U'\n'; }
bool IsDecimal(char32_t c) { return c >= U'0' && c <= U'9'; }

std::optional<std::string> Span(const Source& source, int from, int to, bool lower) {
    if (!source) return std::nullopt;
    std::string text = Text::Encode(
        std::u32string_view(*source).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    return lower ? Text::ToLower(text) : text;
}

bool At(const std::u32string& text, int pos, const std::u32string& sought) {
    return !sought.empty() && std::u32string_view(text).substr(static_cast<std::size_t>(pos)).starts_with(sought);
}

struct Block {
    TokenType type;
    std::u32string start;
    std::u32string end;
    std::u32string escape;
    std::u32string escape2;
};

int NumberEnd(const std::u32string& text, int pos) {
    enum class State { Integer, Fraction, ExponentSign, Exponent } state = State::Integer;
    const int length = static_cast<int>(text.size());
    for (++pos; pos < length; ++pos) {
        const char32_t c = text[static_cast<std::size_t>(pos)];
        const bool digit = IsDecimal(c);
        if (state == State::Integer && c == U'.') {
            state = State::Fraction;
        } else if ((state == State::Integer || state == State::Fraction) && (c == U'e' || c == U'E')) {
            state = State::ExponentSign;
        } else if (state == State::ExponentSign && (digit || c == U'+' || c == U'-')) {
            state = State::Exponent;
        } else if (!digit) {
            break;
        }
    }
    return pos;
}

Token ReadBlock(const Source& source, int pos, const Block& block) {
    const std::u32string& text = *source;
    const int length = static_cast<int>(text.size());
    Token token{.type = block.type, .min = pos, .source = source};
    pos += static_cast<int>(block.start.size());
    token.bodyMin = pos;
    const std::u32string& closing = block.end.empty() && block.type == TokenType::String ? block.start : block.end;
    while (pos < length) {
        if (At(text, pos, block.escape)) {
            pos += static_cast<int>(block.escape.size());
        } else if (At(text, pos, block.escape2)) {
            pos += static_cast<int>(block.escape2.size());
        } else if (At(text, pos, closing)) {
            token.bodyMax = pos;
            token.max = pos + static_cast<int>(closing.size());
            return token;
        } else if (block.end.empty() && IsLineBreak(text[static_cast<std::size_t>(pos)])) {
            break;
        } else {
            ++pos;
        }
    }
    token.bodyMax = token.max = std::min(pos, length);
    return token;
}

Token ReadToken(const Source& source, int pos, const std::vector<Block>& blocks) {
    const std::u32string& text = *source;
    const int length = static_cast<int>(text.size());
    const auto at = [&](int i) { return i < length ? text[static_cast<std::size_t>(i)] : U'\0'; };
    const auto simple = [&](TokenType type, int end) {
        return Token{.type = type, .min = pos, .max = end, .bodyMin = pos, .bodyMax = end, .source = source};
    };
    const char32_t c = at(pos);
    if (IsLineBreak(c)) {
        const char32_t next = at(pos + 1);
        return simple(TokenType::Newline, pos + (IsLineBreak(next) && next != c ? 2 : 1));
    }
    if (Text::IsWhiteSpace(c)) {
        int end = pos + 1;
        while (end < length && Text::IsWhiteSpace(at(end)) && !IsLineBreak(at(end))) ++end;
        return simple(TokenType::Whitespace, end);
    }
    if (Text::IsLetter(c) || c == U'_') {
        int end = pos + 1;
        while (end < length && (Text::IsLetter(at(end)) || IsDecimal(at(end)) || at(end) == U'_')) ++end;
        return simple(TokenType::Identifier, end);
    }
    if (IsDecimal(c) || (c == U'.' && IsDecimal(at(pos + 1)))) return simple(TokenType::Number, NumberEnd(text, pos));
    for (const Block& block : blocks) {
        if (At(text, pos, block.start)) return ReadBlock(source, pos, block);
    }
    return simple(TokenType::Symbol, pos + 1);
}

Generator<Token> Tokens(Source source, int pos, std::vector<Block> blocks, TokenType skip) {
    if (pos < 0) co_return;
    while (pos < static_cast<int>(source->size())) {
        Token token = ReadToken(source, pos, blocks);
        pos = std::max(token.max, pos + 1);
        if (!Meets(token.type, skip)) co_yield std::move(token);
    }
}

}  // namespace

std::optional<std::string> Token::Data() const { return Span(source, min, max, false); }
std::optional<std::string> Token::Body() const { return Span(source, bodyMin, bodyMax, false); }
std::optional<std::string> Token::data() const { return Span(source, min, max, true); }
std::optional<std::string> Token::body() const { return Span(source, bodyMin, bodyMax, true); }

BlockToken::BlockToken(std::string start, std::string end, std::string escape, std::string escape2)
    : BlockToken(start.find_first_of("\"'") != std::string::npos ? TokenType::String : TokenType::Comment,
                 std::move(start), std::move(end), std::move(escape), std::move(escape2)) {}

LazySequence<Token> IterTokens(std::string_view text, int pos, std::vector<BlockToken> block_toks, TokenType skip) {
    const auto source = std::make_shared<const std::u32string>(Text::Decode(text));
    std::vector<Block> blocks;
    for (const BlockToken& block : block_toks) {
        blocks.push_back({block.type, Text::Decode(block.start), Text::Decode(block.end), Text::Decode(block.escape),
                          Text::Decode(block.escape2)});
    }
    return LazySequence<Token>([source, pos, blocks, skip] { return Tokens(source, pos, blocks, skip); });
}

Token NextToken(LazySequence<Token>::Iterator& tok_iter) {
    if (tok_iter == std::default_sentinel) return {};
    Token token = *tok_iter;
    ++tok_iter;
    return token;
}

std::vector<std::string> SplitLines(std::string_view s) {
    return Text::SplitAny(s,
                          {newline_separators[0], newline_separators[1], newline_separators[2], newline_separators[3]});
}

bool SplitBy(std::string_view s, std::string_view sep, std::string& s0, std::string& s1) {
    const std::size_t found = sep.empty() ? std::string_view::npos : s.find(sep);
    s0 = s.substr(0, found);
    s1 = found == std::string_view::npos ? std::string() : std::string(s.substr(found + sep.size()));
    return found != std::string_view::npos;
}

std::string Slice(std::string_view s, int iStart) { return Slice(s, iStart, Text::Length(s)); }

std::string Slice(std::string_view s, int iStart, int iEnd) {
    const int length = Text::Length(s);
    if (length == 0) return {};
    const auto place = [length](int index) { return std::clamp(index < 0 ? index + length : index, 0, length); };
    iStart = place(iStart);
    iEnd = place(iEnd);
    return iStart < iEnd ? Text::Substring(s, iStart, iEnd - iStart) : std::string();
}

std::optional<std::string> InputCharOrPair(char16_t input_char, char16_t& prev_input_char) {
    if (IsHigh(input_char) || IsLow(input_char)) {
        if (prev_input_char == 0) {
            prev_input_char = input_char;
            return std::nullopt;
        }
        const char16_t waiting = std::exchange(prev_input_char, u'\0');
        return SurrogatePairToString(input_char, waiting);
    }
    prev_input_char = 0;
    if (input_char == 0) return std::nullopt;
    return Text::Encode(static_cast<char32_t>(input_char));
}

std::optional<std::string> SurrogatePairToString(char16_t a, char16_t b) {
    if (IsLow(a) && IsHigh(b)) std::swap(a, b);
    if (!IsHigh(a) || !IsLow(b)) return std::nullopt;
    return Text::Encode(kPlaneSize + ((static_cast<char32_t>(a) - kHighFirst) << kSurrogateBits) +
                        (static_cast<char32_t>(b) - kLowFirst));
}

std::string StringMinusCodepoint(std::string_view s) {
    const int length = Text::Length(s);
    return length == 0 ? std::string() : Text::Substring(s, 0, length - 1);
}

bool ParseBool(std::string_view s, bool fallback) { return Text::ParseBool(Text::Trim(s)).value_or(fallback); }

int ParseInt(std::string_view s, int fallback) {
    std::string text = Text::Trim(s);
    bool negative = false;
    if (!text.empty() && (text.back() == '-' || text.back() == '+')) {
        negative = text.back() == '-';
        text.pop_back();
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return fallback;
    }
    if (const std::size_t point = text.find('.'); point != std::string::npos) {
        if (text.find_first_not_of('0', point + 1) != std::string::npos) return fallback;
        text.resize(point);
    }
    // Thousands separators stand between digits only.
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',') {
            if (i == 0 || !IsDecimal(static_cast<unsigned char>(text[i - 1])) || i + 1 == text.size()) return fallback;
            continue;
        }
        digits += text[i];
    }
    if (negative) digits = "-" + digits;
    return Text::ParseInt(digits).value_or(fallback);
}

float ParseFloat(std::string_view s, float fallback) {
    const std::string text = Text::Trim(s);
    if (text.find(',') != std::string::npos) return fallback;
    return Text::ParseFloat(text).value_or(fallback);
}

std::string PrintBool(bool value) { return Text::ToText(value); }
std::string PrintInt(int value) { return Text::ToText(value); }
std::string PrintFloat(float value) { return Text::ToText(value); }

}  // namespace Zelk::Modules::ToolKit::Scenario::StringUtils
