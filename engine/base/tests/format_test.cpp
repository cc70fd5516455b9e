/*
 * Checks how numbers and other values become text, by standard and custom patterns and through
 * Format, Concat and Join. The number table runs on floats, whose default text has up to seven
 * significant digits; doubles and integers follow with their own limits. Bad patterns and bad
 * places must throw FormatError.
 */
#include "engine/base/text/format.h"

#include <gtest/gtest.h>

#include "engine/base/math/vector.h"
#include "engine/base/text/date_time.h"

namespace Engine {
namespace {

TEST(FormatTest, NumbersByPattern) {
    // Halves round away from zero in the decimal digits, not the binary value: 1.005f is slightly
    // below 1.005 yet gives 1.01. A value that rounds to zero loses its minus sign, and with three
    // sections takes the last, as 0.2 does.
    const std::tuple<float, const char*, const char*> cases[] = {
        {0.1f, "", "0.1"},
        {1.f / 3, "", "0.3333333"},
        {1e-5f, "", "1E-05"},
        {1e-4f, "", "0.0001"},
        {1234567, "", "1234567"},
        {12345678, "", "1.234568E+07"},
        {-0.f, "", "0"},
        {-Math::kInfinity, "F2", "-Infinity"},
        {2.5f, "F0", "3"},
        {1.005f, "0.00", "1.01"},
        {9.996f, "F", "10.00"},
        {-0.004f, "0.00", "0.00"},
        {0.006f, "F2", "0.01"},
        {-1234.5f, "N1", "-1,234.5"},
        {0.256f, "P0", "26 %"},
        {1234.5f, "e2", "1.23e+003"},
        {1.f / 3, "R", "0.333333343"},
        {0.1f, "R", "0.1"},
        {7, "000", "007"},
        {-1234, "00", "-1234"},
        {0.5f, "#.##", ".5"},
        {3, "0.##", "3"},
        {1234567, "#,##0 'kg.'", "1,234,567 kg."},
        {0.125f, "0.0%", "12.5%"},
        {-2, "+0;(0);none", "(2)"},
        {0.2f, "+0;(0);none", "none"},
    };
    for (const auto& [value, pattern, text] : cases) EXPECT_EQ(Text::FormatNumber(value, pattern), text) << pattern;

    EXPECT_EQ(Text::FormatNumber(0.1 + 0.2), "0.3");
    EXPECT_EQ(Text::FormatNumber(1e15), "1E+15");
    // The lowest value has no positive counterpart in 64 bits, so its digits cannot be had by
    // plain negation.
    EXPECT_EQ(Text::FormatNumber(INT64_MIN, "N0"), "-9,223,372,036,854,775,808");
    EXPECT_EQ(Text::FormatNumber(-42, "D4"), "-0042");
    EXPECT_EQ(Text::FormatNumber(-1, "X"), "FFFFFFFF");
    EXPECT_EQ(Text::FormatNumber(std::uint8_t{10}, "x2"), "0a");
    EXPECT_THROW(Text::FormatNumber(1.5, "D"), FormatError);
}

TEST(FormatTest, PlacesTakeWidthsPatternsAndAnyValue) {
    // Doubled braces are literal ones. Width 6 pads on the left and -3 on the right, counting
    // characters: the letter takes two bytes but still gets two spaces.
    EXPECT_EQ(Text::Format("{{{1,6:0.00}|{0,-3}|{0}}}", "Я", 3.14159), "{  3.14|Я  |Я}");
    EXPECT_EQ(Text::Format("{0} {1} {1:D} {2} {3:HH:mm}", true, DayOfWeek::Friday, Vector2(1, 2),
                           DateTime(2024, 3, 9, 14, 5)),
              "True Friday 5 (1.00, 2.00) 14:05");
    // An empty optional writes nothing, while a filled one and a pointer write what they hold.
    EXPECT_EQ(Text::Concat(std::optional<int>(), std::make_shared<int>(4), U'ñ', std::optional(Vector2Int(1, 2)),
                           Error("no")),
              "4ñ(1, 2)no");
    EXPECT_EQ(Text::Join(",", std::vector<std::string>{"", "a", ""}), ",a,");
    // Only argument 0 is given, so {1} is refused as well as the malformed places.
    for (const char* bad : {"{1}", "{0", "}", "{}", "{x}", "{0,}", "{-1}"})
        EXPECT_THROW(Text::Format(bad, 1), FormatError) << bad;
}

}  // namespace
}  // namespace Engine
