#pragma once

#include "engine/base/text/date_time.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/singletons/singletons.h"

namespace Zelk::ToolKit {

/// Long-lived counters of how the app is used, kept in the local preferences. Times are whole minutes of the local
/// clock since the start of year 1.
class VexaSomeAnalytics final : public GlobalSingletonBehaviour<VexaSomeAnalytics> {
public:
    static constexpr std::int64_t TicksToMinutes = TimeSpan::kTicksPerMinute;
    static constexpr const char* KeyCurrentGameLaunchCount = "CurrentGameLaunchCount";
    static constexpr const char* KeyTimeFirstLaunchInMinutes = "TimeFristLaunchInMinutes";
    static constexpr const char* KeyTotalGameTimeInMinutes = "TotalGameTimeInMinutes";
    static constexpr const char* KeyUserBirthYear = "UserBirthYear";

    /// Both are 0 if the year is not known.
    int UserAge() const;
    int UserBirthYear() const;
    void SetUserBirthYear(int year);

    int GameLaunchCount() const;
    int FirstLaunch() const;
    int TimeSinceFirstLaunch() const;
    /// With the present stay in the foreground, and without it.
    int TotalInGameTime() const;
    int TotalGameTimeInMinutes() const;

    /// That of the store.
    TolvaneAppCountryCode CountryCode() const;

private:
    void DoAwake() override;
    void OnApplicationPause(bool paused) override;

    std::int64_t timeSessionsStart_ = 0;
};

}  // namespace Zelk::ToolKit
