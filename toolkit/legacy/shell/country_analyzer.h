#pragma once

// In which country the user lives, decided once per installation and kept in the local preferences: from the store,
// from remote values, or from a country table by the store's currency or by the device's language and time zone.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/reflection.h"
#include "toolkit/core/analytics/analytics_key.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/services/analytics/analytics_service.h"
#include "toolkit/services/remoteconfig/remote_config.h"

namespace Zelk::ToolKit {

/// One country of the table.
struct Country {
    std::string code;
    /// As the engine names them: "Russian".
    std::vector<std::string> systemLanguage;
    /// "03:00:00", "-05:00:00".
    std::vector<std::string> utcOffset;
    std::vector<std::string> currencyName;

    static void Describe(Type<Country>& type);
};

/// The country table.
struct CountryChecker {
    int version = 0;
    /// Countries that a currency alone may not decide.
    std::vector<std::string> countriesForForceCheck;
    std::vector<Country> countries;

    static void Describe(Type<CountryChecker>& type);
};

class CountryAnalyzer {
public:
    static constexpr const char* ResourceConfigName = "ad/country_config";
    static constexpr const char* UserCountryKey = "userCountry";
    static constexpr const char* UserCountryConfig = "userCountryJson";
    /// Below the store's configuration folder.
    static constexpr const char* RemoteConfigPath = "/release/country_config.json";

    /// The decided country; the first read decides it and reports how.
    static TolvaneAppCountryCode UserCountry();
    /// Raised when the store reports a country other than the decided one.
    static Event<TolvaneAppCountryCode>& CountryChanged();
    /// Every parameter that the analysis has looked at in this run; each conclusion event carries all of them.
    static const AnalyticsParameters& ParamsForAnalytics();
    static std::string ConclusionEvent();

    /// Both do nothing; asking for the class sets it up.
    static void Initialize();
    static void Init() {}
    /// The app state's country step asks for it.
    static void AddToInitialization();

    /// The offset of the local time zone as the table writes it: its standard offset, less an hour while summer time
    /// is in effect.
    static std::string LocalOffsetText();

private:
    struct State;
    static State& GetState();

    static bool StorefrontStep(std::string_view code);
    static bool RemoteStep();
    static bool CurrencyStep(const CountryChecker& table, std::vector<std::string>& possible);
    static bool LanguageAndTimeStep(const CountryChecker& table, const std::vector<std::string>& possible);
    static void RunFullCheck();
    static bool ParseName(std::string_view name);
    static void SendConclusion();
    static void SetParameter(const std::string& name, AnalyticsValue value);

    static void RemoteUpdated();
    static void AppStateInitialized();
    static void RefreshTable();
};

}  // namespace Zelk::ToolKit
