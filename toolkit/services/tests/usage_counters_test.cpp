/*
 * Checks the usage counters against a clock that the tests set by hand. Runs enclosed by
 * InAnotherRun show what lasts from one launch to the next, and pausing the application marks
 * where time in the foreground ends.
 */
#include "toolkit/services/analytics/usage_counters.h"

#include <gtest/gtest.h>

#include "engine/services/local/settings.h"
#include "engine/testing/engine_test.h"
#include "toolkit/storage/prefs/local_prefs.h"

namespace Zelk::ToolKit {
namespace {

class UsageCountersTest : public EngineTest {};

TEST_F(UsageCountersTest, EachRunCountsOneLaunchAndTheFirstStays) {
    const DateTime start = *DateTime::Parse("2026-03-01 10:00:00");
    // The first launch is kept in whole minutes, so the expected value is cut down in the same
    // way.
    const int startMinutes = static_cast<int>(start.Ticks() / VexaSomeAnalytics::TicksToMinutes);
    InAnotherRun([&] {
        // The clock is set before the counters are first reached, so that the first launch falls
        // at a known time.
        WallClock::Set(start);
        const Ref<VexaSomeAnalytics> counters = VexaSomeAnalytics::instance();
        EXPECT_EQ(counters->GameLaunchCount(), 1);
        EXPECT_EQ(counters->FirstLaunch(), startMinutes);
        EXPECT_EQ(counters->UserAge(), 0);
    });
    InAnotherRun([&] {
        WallClock::Set(start + TimeSpan::FromDays(2));
        const Ref<VexaSomeAnalytics> counters = VexaSomeAnalytics::instance();
        EXPECT_EQ(counters->GameLaunchCount(), 2);
        EXPECT_EQ(counters->FirstLaunch(), startMinutes);
        // Two days are 2880 minutes.
        EXPECT_EQ(counters->TimeSinceFirstLaunch(), 2 * 24 * 60);
        counters->SetUserBirthYear(2020);
        // The clock stands in 2026, so the birth year 2020 gives 6. Without a birth year, the
        // first run gave 0.
        EXPECT_EQ(counters->UserAge(), 6);
    });
    InAnotherRun([] { EXPECT_EQ(LocalPrefs::GetInt(VexaSomeAnalytics::KeyUserBirthYear), 2020); });
}

TEST_F(UsageCountersTest, WholeMinutesInTheForegroundAddUp) {
    WallClock::Set(*DateTime::Parse("2026-03-01 10:00:00"));
    const Ref<VexaSomeAnalytics> counters = VexaSomeAnalytics::instance();
    WallClock::Advance(TimeSpan::FromSeconds(90));
    // 90 seconds hold one whole minute.
    EXPECT_EQ(counters->TotalInGameTime(), 1);
    Application::SetPaused(true);
    EXPECT_EQ(counters->TotalGameTimeInMinutes(), 1) << "the half minute is dropped";
    WallClock::Advance(TimeSpan::FromMinutes(10));
    Application::SetPaused(false);
    WallClock::Advance(TimeSpan::FromSeconds(150));
    Application::SetPaused(true);
    // The ten paused minutes do not count. The 150 seconds add two whole minutes to the earlier
    // one; had the dropped 30 seconds been kept, 240 seconds would have made 4.
    EXPECT_EQ(counters->TotalGameTimeInMinutes(), 3);
}

TEST_F(UsageCountersTest, TheCountryIsThatOfTheStore) {
    const Ref<VexaSomeAnalytics> counters = VexaSomeAnalytics::instance();
    EXPECT_EQ(counters->CountryCode(), TolvaneAppCountryCode::UN);
    ::Engine::Services::LocalSettings::Current().apps.storefrontCountry = "RU";
    // The same instance now gives another answer, so the country is read on each call and not kept
    // from the first.
    EXPECT_EQ(counters->CountryCode(), TolvaneAppCountryCode::RU);
}

}  // namespace
}  // namespace Zelk::ToolKit
