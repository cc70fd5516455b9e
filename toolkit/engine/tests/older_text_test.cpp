/*
 * Covers the older text helpers: a lexer with configurable blocks, slicing, splitting and parsing
 * of strings, a listener for changed values, and the clipboard. The lexer tests mostly compare
 * lists of token texts, gathered by one helper that can also record the token types. Listener and
 * clipboard keep state between calls, so the checks in their tests build on the calls before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/engine_test.h"
#include "toolkit/engine/older/small_utilities.h"
#include "toolkit/engine/older/string_utils.h"

namespace Zelk::Modules::ToolKit::Scenario {
namespace {

using StringUtils::BlockToken;
using StringUtils::TokenType;

std::vector<std::string> Texts(std::string_view text, std::vector<BlockToken> blocks, TokenType skip,
                               std::vector<TokenType>* types = nullptr) {
    std::vector<std::string> texts;
    for (const StringUtils::Token& token : StringUtils::IterTokens(text, 0, std::move(blocks), skip)) {
        texts.push_back(*token.Data());
        if (types) types->push_back(token.type);
    }
    return texts;
}

TEST(StringUtilsTest, TheLexerCutsTokensAndSkipsWhatItIsTold) {
    std::vector<TokenType> types;
    // A block with an empty end runs to the end of its line. Skippable drops both that remark and
    // the blanks, leaving three tokens.
    EXPECT_EQ(Texts("x = 1.5 // remark", {BlockToken("//", "")}, TokenType::Skippable, &types),
              (std::vector<std::string>{"x", "=", "1.5"}));
    EXPECT_EQ(types, (std::vector{TokenType::Identifier, TokenType::Symbol, TokenType::Number}));

    // Each text is paired with the pieces expected when nothing is skipped. A number that starts
    // with a digit takes one point, so "1.2.3" gives "1.2" and then ".3", yet ".5.3" stays whole.
    // A line break of two different characters, in either order, is one token.
    for (const auto& [text, pieces] : {std::pair<std::string, std::vector<std::string>>{"12.5e-3", {"12.5e-3"}},
                                       {"1.2.3", {"1.2", ".3"}},
                                       {"5x", {"5", "x"}},
                                       {"1e+", {"1e+"}},
                                       {".5.3", {".5.3"}},
                                       {"a_1 b", {"a_1", " ", "b"}},
                                       {"\r\n\n\n", {"\r\n", "\n", "\n"}},
                                       {"\n\r", {"\n\r"}}}) {
        EXPECT_EQ(Texts(text, {}, TokenType::None), pieces) << text;
    }
}

TEST(StringUtilsTest, BlocksHonourTheirEscapesAndEnds) {
    // Start, end, then two escapes that do not close the block. Body leaves out the outer quotes
    // but keeps escapes as written, and a block that is never closed runs to the end of the text.
    const BlockToken quoted("\"", "\"", "\\\"", "\"\"");
    auto tokens = StringUtils::IterTokens("\"a\\\"b\" \"abc", 0, {quoted}).ToVector();
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].type, TokenType::String);
    EXPECT_EQ(*tokens[0].Body(), "a\\\"b");
    EXPECT_EQ(*tokens[2].Body(), "abc");
    EXPECT_EQ(*StringUtils::IterTokens("\"x\"\"y\"", 0, {quoted}).ToVector()[0].Body(), "x\"\"y");

    std::vector<TokenType> types;
    EXPECT_EQ(Texts("#note\nX", {BlockToken("#", "")}, TokenType::None, &types),
              (std::vector<std::string>{"#note", "\n", "X"}));
    EXPECT_EQ(types[0], TokenType::Comment);
    // Both blocks match at the first slash and the one listed first wins, so "//" becomes a symbol
    // that opens and closes at once, and "a" is not swallowed by a comment.
    EXPECT_EQ(Texts("//a", {BlockToken(TokenType::Symbol, "/", "/"), BlockToken("//", "")}, TokenType::None),
              (std::vector<std::string>{"//", "a"}));
    EXPECT_EQ(*StringUtils::IterTokens("'q", 0, {BlockToken("'", "")}).ToVector()[0].Body(), "q");

    auto walk = StringUtils::IterTokens("Ab", 0, {});
    auto step = walk.begin();
    // NextToken moves the caller's iterator on. Past the end it returns a token of type None
    // without text, so callers need no end check of their own.
    EXPECT_EQ(*StringUtils::NextToken(step).data(), "ab");
    const StringUtils::Token over = StringUtils::NextToken(step);
    EXPECT_EQ(over.type, TokenType::None);
    EXPECT_FALSE(over.Data());
    EXPECT_TRUE(StringUtils::IterTokens("a", -1, {}).ToVector().empty());
}

TEST(StringUtilsTest, StringHelpers) {
    EXPECT_EQ(StringUtils::Slice("hello", -3), "llo");
    EXPECT_EQ(StringUtils::Slice("hello", 2, -1), "ll");
    EXPECT_EQ(StringUtils::Slice("hello", 4, 2), "");
    // Positions count characters, not bytes: skipping one character here skips the two UTF-8 bytes
    // of the first letter.
    EXPECT_EQ(StringUtils::Slice("äöü", 1), "öü");
    // Leading empty items leave no separator behind, but an empty item after some text does, hence
    // "a,,b".
    EXPECT_EQ(StringUtils::Join(",", std::vector<std::string>{"", "a", "", "b"}), "a,,b");
    EXPECT_EQ(StringUtils::Join("-", std::vector{1, 2}), "1-2");
    EXPECT_EQ(StringUtils::SplitLines("a\r\nb\n\rc\n\nd"), (std::vector<std::string>{"a", "b", "c", "", "d"}));

    std::string before;
    std::string after;
    EXPECT_TRUE(StringUtils::SplitBy("k=v=w", "=", before, after));
    EXPECT_EQ(before + "|" + after, "k|v=w");
    // On failure the whole text goes to the first output and the second is emptied, so no value
    // from the earlier split remains.
    EXPECT_FALSE(StringUtils::SplitBy("kv", "", before, after));
    EXPECT_EQ(before + "|" + after, "kv|");

    EXPECT_EQ(StringUtils::StringMinusCodepoint("ab😀"), "ab");
    EXPECT_EQ(StringUtils::StringMinusCodepoint(""), "");
    char16_t waiting = 0;
    // The first half of a pair yields nothing and is kept in waiting. The second half completes
    // it, 0xd83d and 0xde00 giving U+1F600, and sets waiting back to 0.
    EXPECT_FALSE(StringUtils::InputCharOrPair(0xd83d, waiting));
    EXPECT_EQ(StringUtils::InputCharOrPair(0xde00, waiting), "😀");
    EXPECT_EQ(waiting, 0);
    EXPECT_EQ(StringUtils::InputCharOrPair(u'A', waiting), "A");
    EXPECT_EQ(StringUtils::SurrogatePairToString(0xde00, 0xd83d), "😀");
    EXPECT_FALSE(StringUtils::SurrogatePairToString(u'a', 0xd83d));

    EXPECT_TRUE(StringUtils::ParseBool(" TRUE ", false));
    EXPECT_EQ(StringUtils::ParseInt(" 1,234 ", 0), 1234);
    EXPECT_EQ(StringUtils::ParseInt("5-", 0), -5);
    EXPECT_EQ(StringUtils::ParseInt("7.00", 0), 7);
    // Decimals are accepted for an integer only when they are zero, so 7.00 parses and 7.5 gives
    // the fallback.
    EXPECT_EQ(StringUtils::ParseInt("7.5", -1), -1);
    EXPECT_EQ(StringUtils::ParseFloat(" -1.5e2 ", 0), -150.f);
    EXPECT_EQ(StringUtils::ParseFloat("1,5", 9), 9.f);
    EXPECT_EQ(StringUtils::PrintFloat(0.5f), "0.5");
    EXPECT_EQ(StringUtils::PrintBool(false), "False");
}

TEST(ChangeListenerTest, CallsBackOnChangesOnly) {
    int calls = 0;
    std::vector<int> seen;
    // The callback receives no value and reads the listener through this pointer, which must be
    // set before the first Update.
    ChangeListener<int>* watched = nullptr;
    ChangeListener<int> fresh([&] {
        ++calls;
        seen.push_back(watched->saved());
    });
    watched = &fresh;
    // With nothing saved yet, the first Update calls back but does not report a change, and its
    // callback already reads 4. The update to 5 calls back while 4 is still saved.
    fresh.Update(4);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(fresh.changed());
    fresh.Update(4);
    EXPECT_EQ(calls, 1);
    fresh.Update(5);
    EXPECT_TRUE(fresh.changed());
    EXPECT_EQ(seen, (std::vector{4, 4}));  // the new value is stored after the call back

    int told = 0;
    // A starting value counts as saved, so an equal first update stays silent.
    ChangeListener<std::string> primed([&] { ++told; }, "x");
    primed.Update("x");
    EXPECT_EQ(told, 0);

    Boxed<int> box = 3;
    box.Value = 4;
    EXPECT_EQ(static_cast<int>(box), 4);
}

class ClipboardTest : public EngineTest {};

TEST_F(ClipboardTest, EmptyTextChangesNothingUnlessAsked) {
    Clipboard::Set("copied");
    EXPECT_EQ(Clipboard::Get(), "copied");
    Clipboard::Set("");
    EXPECT_EQ(Clipboard::Get(2), "copied");
    Clipboard::Set("", true);
    EXPECT_FALSE(Clipboard::Get());
}

}  // namespace
}  // namespace Zelk::Modules::ToolKit::Scenario
