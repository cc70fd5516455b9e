/*
 * Checks the date, span and clock types against fixed text and tick counts. Written text goes back
 * through the parsers to show that both directions agree. The last test drives a virtual wall
 * clock by the fixture's steps, so its result does not hang on the machine's time.
 */
#include "engine/base/text/date_time.h"

#include "engine/testing/engine_test.h"

namespace Engine {
namespace {

TEST(DateTimeTest, TicksCountFromTheYearOne) {
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(DateTime::FromUnixSeconds(1'709'993'130), DateTime(2024, 3, 9, 14, 5, 30));
    // The day is held to the month's last: 31 February becomes the 29th, 2024 being a leap year.
    EXPECT_EQ(DateTime(2024, 3, 31).AddMonths(-1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_THROW(DateTime(2023, 2, 29), RangeError);
    EXPECT_THROW(DateTime::MaxValue().AddSeconds(1), RangeError);
}

TEST(DateTimeTest, PatternsAreWrittenAndReadBack) {
    const DateTime time = DateTime(2024, 3, 9, 14, 5, 30, DateTimeKind::Utc).AddMilliseconds(250);
    const std::pair<const char*, const char*> cases[] = {
        {"", "03/09/2024 14:05:30"},
        {"yyyy.MM.dd HH:mm:ss.fff", "2024.03.09 14:05:30.250"},
        {"o", "2024-03-09T14:05:30.2500000Z"},
        {"R", "Sat, 09 Mar 2024 14:05:30 GMT"},
    };
    // Text is compared with text, since the empty pattern and R drop the 250 milliseconds and
    // could not give back an equal time.
    for (const auto& [pattern, text] : cases) {
        EXPECT_EQ(time.ToString(pattern), text);
        EXPECT_EQ(DateTime::Parse(text).value_or(DateTime()).ToString(pattern), text);
    }
    EXPECT_EQ(time.ToString("d MMMM yy, h tt 'sharp' \\d"), "9 March 24, 2 PM sharp d");
    EXPECT_EQ(DateTime::Parse("2024-03-09T00:30-02:30"), DateTime(2024, 3, 9, 3));
    for (const char* bad : {"", "2024-13-01", "2024-03-09 25:00", "9 Smarch 2024"})
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
}

TEST(DateTimeTest, SpansAreWrittenAndReadBack) {
    const std::pair<double, const char*> cases[] = {
        {0, "00:00:00"}, {-3723.5, "-01:02:03.5000000"}, {90061, "1.01:01:01"}};
    // 90061 seconds are 86400 + 3600 + 60 + 1, hence one of each unit.
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(TimeSpan::FromSeconds(seconds).ToString(), text);
        EXPECT_EQ(TimeSpan::Parse(text), TimeSpan::FromSeconds(seconds));
    }
    EXPECT_EQ(TimeSpan::Parse("3"), TimeSpan::FromDays(3));
    EXPECT_FALSE(TimeSpan::Parse("24:00"));
    EXPECT_EQ(TimeSpan(0, 5, 7).ToString("m\\:ss"), "5:07");
}

using WallClockTest = EngineTest;

TEST_F(WallClockTest, AVirtualClockFollowsTheStepsAndItsOwnZone) {
    WallClock::Set(DateTime(2024, 3, 9, 23), TimeSpan(2, 0, 0));
    Time::SetScale(0);
    Step(90);
    WallClock::Advance(TimeSpan::FromDays(1));
    // 23:00 UTC is 01:00 on the 10th at +02:00, and the added day makes it the 11th. The last
    // second comes from the steps, which count although the time scale is zero.
    EXPECT_EQ(DateTime::Now().ToString("MM-dd HH:mm:ss K"), "03-11 01:00:01 +02:00");
    EXPECT_EQ(DateTime::Now().ToUniversalTime(), DateTime::UtcNow());
}

}  // namespace
}  // namespace Engine
