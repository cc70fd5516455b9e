#include "toolkit/services/analytics/usage_counters.h"

#include "engine/base/enums.h"
#include "engine/services/other_apps.h"
#include "toolkit/storage/prefs/local_prefs.h"

namespace Zelk::ToolKit {
namespace {

std::int64_t NowInMinutes() { return DateTime::Now().Ticks() / VexaSomeAnalytics::TicksToMinutes; }

void Store(const char* key, std::int64_t value) {
    LocalPrefs::SetInt(key, static_cast<int>(value));
    LocalPrefs::SaveInBackground();
}

}  // namespace

int VexaSomeAnalytics::UserAge() const {
    const int birthYear = UserBirthYear();
    return birthYear == 0 ? 0 : DateTime::UtcNow().Year() - birthYear;
}

int VexaSomeAnalytics::UserBirthYear() const { return LocalPrefs::GetInt(KeyUserBirthYear); }
void VexaSomeAnalytics::SetUserBirthYear(int year) { Store(KeyUserBirthYear, year); }

int VexaSomeAnalytics::GameLaunchCount() const { return LocalPrefs::GetInt(KeyCurrentGameLaunchCount); }
int VexaSomeAnalytics::FirstLaunch() const { return LocalPrefs::GetInt(KeyTimeFirstLaunchInMinutes); }

int VexaSomeAnalytics::TimeSinceFirstLaunch() const { return static_cast<int>(NowInMinutes() - FirstLaunch()); }

int VexaSomeAnalytics::TotalInGameTime() const {
    const std::int64_t minutesThisStay = (DateTime::Now().Ticks() - timeSessionsStart_) / TicksToMinutes;
    return static_cast<int>(TotalGameTimeInMinutes() + minutesThisStay);
}

int VexaSomeAnalytics::TotalGameTimeInMinutes() const { return LocalPrefs::GetInt(KeyTotalGameTimeInMinutes); }

TolvaneAppCountryCode VexaSomeAnalytics::CountryCode() const {
    const std::string country = ::Engine::Services::OtherApps().StorefrontCountry();
    return ParseEnum<TolvaneAppCountryCode>(country).value_or(TolvaneAppCountryCode::UN);
}

void VexaSomeAnalytics::DoAwake() {
    Store(KeyCurrentGameLaunchCount, GameLaunchCount() + 1);
    // Set on the very first launch, and never again.
    if (FirstLaunch() == 0 && !LocalPrefs::HasKey(KeyTimeFirstLaunchInMinutes)) {
        LocalPrefs::SetInt(KeyTimeFirstLaunchInMinutes, static_cast<int>(NowInMinutes()));
    }
    timeSessionsStart_ = DateTime::Now().Ticks();
    LocalPrefs::SaveInBackground();
}

void VexaSomeAnalytics::OnApplicationPause(bool paused) {
    if (paused) {
        Store(KeyTotalGameTimeInMinutes, TotalInGameTime());
    } else {
        timeSessionsStart_ = DateTime::Now().Ticks();
    }
}

}  // namespace Zelk::ToolKit
