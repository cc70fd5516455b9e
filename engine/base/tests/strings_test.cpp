/*
 * Pins down the text helpers and the regular expressions on short samples, many of them beyond
 * ASCII. Positions and lengths count characters, not bytes, so the expected numbers are smaller
 * than byte offsets would be. Bytes that are not valid UTF-8 appear too, and must neither stop a
 * call nor spoil the rest of the text.
 */
#include "engine/base/text/strings.h"

#include <gtest/gtest.h>

#include "engine/base/error.h"
#include "engine/base/text/regex.h"

namespace Engine {
namespace {

using Parts = std::vector<std::string>;

TEST(StringsTest, IndicesAndCaseGoByCharacter) {
    EXPECT_EQ(Text::Substring("ёжик", 1, 2), "жи");
    // The search starts at the third character and passes the space at 4 and ё at 5, so ж is found
    // at 6.
    EXPECT_EQ(Text::IndexOf("ёжик ёж", "ж", 2), 6);
    EXPECT_EQ(Text::Remove(Text::Insert("año", 2, "it"), 0, 1), "ñito");
    EXPECT_THROW(Text::Substring("ёж", 1, 2), RangeError);
    EXPECT_THROW(Text::CharAt("ёж", -1), RangeError);
    EXPECT_EQ(Text::Right("ёж", 5), "ёж");
    // The sharp s stays as it is, and the stray last byte comes through unchanged.
    EXPECT_EQ(Text::ToUpper("ёñßi\xff"), "ЁÑßI\xff");
    // The plain letters' neighbours keep their case.
    EXPECT_EQ(Text::ToUpper("@az[`{Ё/x.AZ"), "@AZ[`{Ё/X.AZ");
    EXPECT_EQ(Text::ToLower("@AZ[`{Ё/x.az"), "@az[`{ё/x.az");
    EXPECT_TRUE(Text::EqualsIgnoreCase("Ёж", "ёЖ"));
    EXPECT_FALSE(Text::EqualsIgnoreCase("Ёж", "ё"));
    EXPECT_EQ(Text::Trim("\u00a0 a b\t\r\n"), "a b");
    EXPECT_EQ(Text::Trim("ёжиё", "ёи"), "ж");

    Parts words{"b", "Ab", "áa", "ab", "aa"};
    std::ranges::sort(words, [](auto& a, auto& b) { return Text::CompareAlphabetically(a, b) < 0; });
    // Base letters decide first, then accents, then case with the small letter ahead: áa stands
    // before ab although its accent makes it differ from aa.
    EXPECT_EQ(words, (Parts{"aa", "áa", "ab", "Ab", "b"}));
}

TEST(StringsTest, CharactersGraphemesAndUtf16Differ) {
    // Three characters, but two graphemes, since the accent joins the e, and four UTF-16 units,
    // since the emoji takes two.
    const std::string text = "e\u0301\U0001F600";
    EXPECT_EQ(Text::Characters(text), (Parts{"e", "\u0301", "\U0001F600"}));
    EXPECT_EQ(Text::Graphemes(text), (Parts{"e\u0301", "\U0001F600"}));
    EXPECT_EQ(Text::ToUtf16(text), u"e\u0301\U0001F600");
    EXPECT_EQ(Text::FromUtf16(u"e\u0301\U0001F600"), text);
    EXPECT_EQ(Text::Compose(text), "é\U0001F600");
    EXPECT_EQ(Text::Decode("a\xd0"), U"a\ufffd");
    EXPECT_FALSE(Text::IsValidUtf8("a\xd0"));
}

TEST(StringsTest, Splitting) {
    EXPECT_EQ(Text::Split("", ','), Parts{""});
    EXPECT_EQ(Text::Split(",a,,b,", ','), (Parts{"", "a", "", "b", ""}));
    EXPECT_EQ(Text::Split(",a,,b,", ',', Text::kRemoveEmpty), (Parts{"a", "b"}));
    EXPECT_EQ(Text::Split("k==v==w", "==", {.maxParts = 2}), (Parts{"k", "v==w"}));
    // A carriage return with a line feed is one line end, while two carriage returns are two and
    // leave an empty line between them.
    EXPECT_EQ(Text::SplitLines("a\r\nb\r\rc"), (Parts{"a", "b", "", "c"}));
    EXPECT_EQ(Text::SplitWords(" a\tб  c"), (Parts{"a", "б", "c"}));
    // Matches are taken from the left and the result is not searched again: the first two letters
    // become one and the third is left.
    EXPECT_EQ(Text::Replace("aaa", "aa", "a"), "aa");
}

TEST(StringsTest, ParsingTakesTheWholeTextOrNothing) {
    EXPECT_EQ(Text::ParseInt(" +12 "), 12);
    // The last number is one more than a 32-bit int holds.
    for (const char* bad : {"", "1.0", "1 2", "+-1", "2147483648"}) EXPECT_FALSE(Text::ParseInt(bad)) << bad;
    EXPECT_EQ(Text::ParseFloat("-.5e1"), -5.f);
    EXPECT_TRUE(std::isinf(Text::ToFloat("-Infinity")));
    for (const char* bad : {"", "1,5", "1f", "inf", "1e39"}) EXPECT_FALSE(Text::ParseFloat(bad)) << bad;
    EXPECT_EQ(Text::ParseBool(" TRUE"), true);
    EXPECT_THROW(Text::ToBool("1"), FormatError);
}

TEST(RegexTest, MatchesGiveGroupsInCharacters) {
    const std::vector<RegexMatch> matches = Regex(R"((?<word>\w+)(!)?)").Matches("ёж, уж!");
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_FALSE(matches[0].Group(2).success);
    EXPECT_EQ(matches[1].Group("word").value, "уж");
    // The second match, уж!, begins after two letters, a comma and a space, and its length of 3
    // includes the exclamation mark.
    EXPECT_EQ(matches[1].Index(), 4);
    EXPECT_EQ(matches[1].Length(), 3);
    EXPECT_TRUE(Regex("^ёж$", {.ignoreCase = true}).IsMatch("ЁЖ"));
    EXPECT_TRUE(Regex("b").IsMatch("\xff b"));
    EXPECT_EQ(Regex(Regex::Escape("a.(b)")).Matches("axb a.(b)").size(), 1u);
    EXPECT_THROW(Regex("(a"), ArgumentError);
}

TEST(RegexTest, ReplacingAndSplittingCopeWithEmptyMatches) {
    // For 1a, $2 gives a, ${n} gives 1, $$ a single dollar sign and $& the whole match. There is
    // no group 9, so $9 stays as written.
    EXPECT_EQ(Regex(R"((?<n>\d)(\w))").Replace("1a 2b", "$2${n}$$$&$9"), "a1$1a$9 b2$2b$9");
    // Empty matches count as well: before ё, between the replaced x and ж, and at the end.
    EXPECT_EQ(Regex("x*").Replace("ёxж", "-"), "-ё--ж-");
    // A captured separator is kept among the parts; where the group took no part, nothing is
    // added.
    EXPECT_EQ(Regex("(-)|_").Split("a-b__c"), (Parts{"a", "-", "b", "", "c"}));
    EXPECT_EQ(Regex(R"((?<=\G.{1}))").Split("ЁЖИ"), (Parts{"Ё", "Ж", "И", ""}));
}

}  // namespace
}  // namespace Engine
