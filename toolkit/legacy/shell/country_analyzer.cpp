/*
 * Works out the user's country through a chain of sources: the store's report, then remote values,
 * then a table matched by currency and after that by language and time offset. The chain stops at
 * the first answer. One lazily built State holds the result, the analytics parameters and the
 * subscriptions, and the steps reach it through GetState. The first UserCountry call runs the
 * chain unless the preferences already hold a readable country; later calls return the result in
 * memory. Beside that, a store report can replace the country later, and a newer table can be
 * downloaded for a later decision.
 */
#include "toolkit/legacy/shell/country_analyzer.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "engine/base/asset.h"
#include "engine/base/serializer.h"
#include "engine/base/text/date_time.h"
#include "engine/base/text/strings.h"
#include "engine/scene/resources.h"
#include "engine/services/device.h"
#include "engine/services/other_apps.h"
#include "toolkit/core/enums/enum_extensions.h"
#include "toolkit/legacy/shell/debug.h"
#include "toolkit/services/analytics/usage_counters.h"
#include "toolkit/storage/apps/remote_json_config.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/remote/file_loader.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::ToolKit {
namespace {

/// Remote answers that name no country.
constexpr std::string_view kRestOfWorld = "RestOfWorld";
constexpr std::string_view kAllCurrentUsers = "AllCurrentUsers";

struct RemoteSource {
    Source source;
    const char* parameter;
};
// The order is the priority: RemoteStep takes the first source with a non-empty answer and records
// it under the parameter beside it.
constexpr RemoteSource kSources[] = {
    {Source::CloudRemoteConfig, "rsCloudResult"},
    {Source::EngineConfig, "rsEngineConfigResult"},
    {Source::EngineRemoteSettings, "rsEngineSettingsResult"},
};

// Gives no table both for empty text and for text that does not parse, but fills error just in the
// second case. RunFullCheck uses the difference to report a broken table apart from a missing one.
std::optional<CountryChecker> ReadTable(std::string_view text, std::string* error = nullptr) {
    if (text.empty()) return std::nullopt;
    try {
        return RecordJson::FromJson<CountryChecker>(text);
    } catch (const std::exception& failure) {
        if (error) *error = failure.what();
        return std::nullopt;
    }
}

/// A member name exactly as spelled, or a decimal number for the numeric code.
std::optional<TolvaneAppCountryCode> CodeOf(std::string_view name) {
    // The leading digit is required on top of a successful parse, so "12" becomes the code 12,
    // while "-1" goes on to the name lookup.
    if (const std::optional<int> number = Text::ParseInt(name); number && !name.empty() && std::isdigit(name[0]))
        return static_cast<TolvaneAppCountryCode>(*number);
    return ParseEnum<TolvaneAppCountryCode>(name);
}

bool Contains(const std::vector<std::string>& list, std::string_view value) {
    return std::ranges::find(list, value) != list.end();
}

}  // namespace

void Country::Describe(Type<Country>& type) {
    type.Field("code", &Country::code)
        .Field("systemLanguage", &Country::systemLanguage)
        .Field("utcOffset", &Country::utcOffset)
        .Field("currencyName", &Country::currencyName);
}

void CountryChecker::Describe(Type<CountryChecker>& type) {
    type.Field("version", &CountryChecker::version)
        .Field("countriesForForceCheck", &CountryChecker::countriesForForceCheck)
        .Field("countries", &CountryChecker::countries);
}

struct CountryAnalyzer::State {
    Tracked owner;
    Event<TolvaneAppCountryCode> countryChanged;
    VexaAnalyticsKey userCountryConfigVersion{"ad", "configCountryVersion"};
    VexaAnalyticsKey userCountryRemoteKey{"ad", "userCountry"};
    std::string conclusionEvent = VexaAnalyticsKey("ad", "userCountry").SetStore().ToString();
    AnalyticsParameters params;
    TolvaneAppCountryCode country = TolvaneAppCountryCode::UN;
    bool countryWasChecked = false;
    bool remoteWasUpdated = false;
    bool appStateWasInitialized = false;

    // The store handler is added before the early return, so a report can still correct a country
    // that is already stored. The table and its refresh matter just while none is stored. The
    // handlers use GetState, so they may run only after this constructor has returned.
    State() {
        Services::OtherApps().storefrontCountryReported.Add(
            owner, [](const std::string& code) { CountryAnalyzer::StorefrontStep(code); });
        if (LocalPrefs::HasKey(UserCountryKey)) return;
        // A table already in the preferences, perhaps a downloaded one, is not overwritten by the
        // shipped one.
        if (!LocalPrefs::HasKey(UserCountryConfig)) {
            if (const auto shipped = Resources::Find<TextAsset>(ResourceConfigName))
                LocalPrefs::SetBy(UserCountryConfig, shipped->text);
        }
        RemoteConfig::Initialized().Add(owner, &CountryAnalyzer::RemoteUpdated);
        AppState::OnInited().Add(owner, &CountryAnalyzer::AppStateInitialized);
    }
};

CountryAnalyzer::State& CountryAnalyzer::GetState() {
    static State state;
    return state;
}

Event<TolvaneAppCountryCode>& CountryAnalyzer::CountryChanged() { return GetState().countryChanged; }

const AnalyticsParameters& CountryAnalyzer::ParamsForAnalytics() { return GetState().params; }

std::string CountryAnalyzer::ConclusionEvent() { return GetState().conclusionEvent; }

void CountryAnalyzer::Initialize() { GetState(); }

void CountryAnalyzer::AddToInitialization() {
    GetState();
    AppState::CountryAnalyzerInitialization().Add(Owner::RunLong(), &CountryAnalyzer::Initialize);
}

// A stored name that cannot be read is no answer: ParseName leaves UN and the full check runs. The
// conclusion is sent after a full check, not after a read from the preferences.
TolvaneAppCountryCode CountryAnalyzer::UserCountry() {
    State& state = GetState();
    if (!state.countryWasChecked && LocalPrefs::HasKey(UserCountryKey)) {
        const std::string stored = LocalPrefs::GetBy(UserCountryKey);
        if (ParseName(stored)) {
            Debug::Log("CountryAnalyzer, source: LocalPrefs, region: ", stored);
            state.countryWasChecked = true;
        } else {
            Debug::Log("CountryAnalyzer: can't convert \"", stored, "\", from local prefs, to TolvaneAppCountryCode");
        }
    }
    if (state.countryWasChecked) return state.country;
    RunFullCheck();
    state.countryWasChecked = true;
    Debug::Log("CountryAnalyzer current country is:  ", EnumName(state.country));
    SendConclusion();
    return state.country;
}

// A step that returns true has already set the country; if none does, the result is UN. The store
// and remote steps also write the preference, while a match from the table stays in memory and is
// worked out again in the next run.
void CountryAnalyzer::RunFullCheck() {
    State& state = GetState();
    if (StorefrontStep(Services::OtherApps().StorefrontCountry())) return;
    if (RemoteStep()) return;

    std::string error;
    const std::string text = LocalPrefs::GetBy(UserCountryConfig);
    const std::optional<CountryChecker> table = ReadTable(text, &error);
    if (!table) {
        if (!error.empty()) {
            Log::Error(error);
            SetParameter("badParseJson", error);
            Debug::Log("CountryAnalyzer exception while checking country, ",
                       "from user config file, country code set to default value ", EnumName(state.country));
        }
        Debug::Log("Country data not found, check you country_config.json file at Resources/ad and OVH server");
        state.country = TolvaneAppCountryCode::UN;
        return;
    }
    // CurrencyStep fills this list even when it returns false, and LanguageAndTimeStep searches
    // only in it, so the two calls must keep their order.
    std::vector<std::string> possible;
    if (CurrencyStep(*table, possible)) return;
    if (LanguageAndTimeStep(*table, possible)) return;
    Debug::Log("CountryAnalyzer set default value ", "UN", ", no one country source not found");
    state.country = TolvaneAppCountryCode::UN;
}

// Serves both the full check and the store's own event. A known country is saved at once, but
// CountryChanged is raised only when a different country other than UN was in memory. Going from
// UN to a country is therefore a first answer and not a change.
bool CountryAnalyzer::StorefrontStep(std::string_view code) {
    State& state = GetState();
    Debug::Log("CountryAnalyzer try to detect by store");
    const TolvaneAppCountryCode reported = EnumExtensions::ConvertToEnum(code, TolvaneAppCountryCode::UN);
    // A report that names no country tells nothing, and leaves an earlier answer as it was.
    if (reported == TolvaneAppCountryCode::UN) return false;
    const TolvaneAppCountryCode previous = std::exchange(state.country, reported);
    const std::string name = EnumName(reported);
    SetParameter("tierResult", name);
    LocalPrefs::SetBy(UserCountryKey, name);
    Debug::Log("CountryAnalyzer: Store detected new country - ", name, ", old value - ", EnumName(previous));
    if (previous != TolvaneAppCountryCode::UN && previous != reported) {
        SetParameter("changedByStore", true);
        Debug::Log("CountryAnalyzer was updated by store, result is ", name);
        SendConclusion();
        state.countryChanged.Raise(reported);
    }
    return true;
}

bool CountryAnalyzer::RemoteStep() {
    State& state = GetState();
    std::string value;
    for (const RemoteSource& each : kSources) {
        // Clearing comes before the skip, so each source has its parameter in the event, and those
        // after the winner show an empty text.
        SetParameter(each.parameter, std::string());
        if (!value.empty()) continue;
        const std::string answer = RemoteConfig::GetString(state.userCountryRemoteKey, {}, true, each.source);
        if (answer.empty()) continue;
        value = answer;
        SetParameter(each.parameter, value);
        Debug::Log("CountryAnalyzer, source: RemoteConfig (", EnumName(each.source), "), region: ", value);
    }
    // These answers end the step without a result, and the check goes on to the table. The answer
    // itself stays in the parameters.
    if (value.empty() || value == kRestOfWorld || value == kAllCurrentUsers) return false;
    if (!ParseName(value)) {
        Debug::Log("CountryAnalyzer exception while checking country, ",
                   "from remote, country code set to default value ", EnumName(state.country));
        return false;
    }
    LocalPrefs::SetBy(UserCountryKey, value);
    Debug::Log("CountryAnalyzer, source: Remotes, region: ", value);
    return true;
}

// Narrows the table to the countries that use the store's currency; a currency that the table does
// not list narrows nothing. A single candidate outside countriesForForceCheck decides the country
// here. With two candidates, or one that is on that list, the choice is left to language and time.
bool CountryAnalyzer::CurrencyStep(const CountryChecker& table, std::vector<std::string>& possible) {
    std::map<std::string, std::vector<std::string>, std::less<>> byCurrency;
    for (const Country& country : table.countries) {
        for (const std::string& currency : country.currencyName) byCurrency[currency].push_back(country.code);
    }
    const std::string currency = Services::OtherApps().StorefrontCurrency();
    SetParameter("userCurrency", currency);
    if (const auto found = byCurrency.find(currency); found != byCurrency.end()) {
        possible = found->second;
    } else {
        possible.clear();
        for (const Country& country : table.countries) possible.push_back(country.code);
    }
    if (possible.size() != 1 || Contains(table.countriesForForceCheck, possible.front())) return false;
    if (!ParseName(possible.front())) {
        Debug::Log("CountryAnalyzer exception, from store (currency), country code set to default value ",
                   EnumName(GetState().country));
        return false;
    }
    Debug::Log("CountryAnalyzer, source: Store, region:  ", currency);
    return true;
}

// The first candidate that lists both the device's language and its offset wins, so the table's
// order decides between equals. A match whose code cannot be read ends the search.
bool CountryAnalyzer::LanguageAndTimeStep(const CountryChecker& table, const std::vector<std::string>& possible) {
    const std::string offset = LocalOffsetText();
    const std::string language = Services::Device().SystemLanguage();
    SetParameter("userLanguage", language);
    SetParameter("userUtcOffset", offset);
    for (const std::string& code : possible) {
        const auto found = std::ranges::find(table.countries, code, &Country::code);
        if (found == table.countries.end()) continue;
        if (!Contains(found->systemLanguage, language) || !Contains(found->utcOffset, offset)) continue;
        Debug::Log("CountryAnalyzer, source: Device, region:  ", found->code);
        if (ParseName(found->code)) return true;
        Debug::Log("CountryAnalyzer exception, from device region, country code set to default value ",
                   EnumName(GetState().country));
        return false;
    }
    return false;
}

std::string CountryAnalyzer::LocalOffsetText() {
    // The engine tells the offset of a moment; the standard one is the smaller of midwinter's and midsummer's.
    const DateTime now = DateTime::UtcNow();
    const TimeSpan january = WallClock::UtcOffset(DateTime(now.Year(), 1, 1, 0, 0, 0, DateTimeKind::Utc));
    const TimeSpan july = WallClock::UtcOffset(DateTime(now.Year(), 7, 1, 0, 0, 0, DateTimeKind::Utc));
    // With one hour in January and two in July, the standard offset is one hour. A January date
    // then gives "01:00:00" and a July date "00:00:00". Where summer falls in January the smaller
    // value is July's, so the same line serves both hemispheres.
    const TimeSpan standard = std::min(january, july);
    const bool summerTime = WallClock::UtcOffset(now) > standard;
    return (summerTime ? standard - TimeSpan::FromHours(1) : standard).ToString();
}

// Writes the country on failure too, as UN, so a caller that gets false no longer has the earlier
// value.
bool CountryAnalyzer::ParseName(std::string_view name) {
    State& state = GetState();
    const std::optional<TolvaneAppCountryCode> code = CodeOf(name);
    state.country = code.value_or(TolvaneAppCountryCode::UN);
    if (!code) Debug::Log("Can not convert '", name, "' to TolvaneAppCountryCode");
    return code.has_value();
}

void CountryAnalyzer::SendConclusion() {
    State& state = GetState();
    if (const Ref<VexaSomeAnalytics> counters = VexaSomeAnalytics::instance()) {
        SetParameter("gameLaunchNumber", counters->GameLaunchCount());
        SetParameter("minutesAfterFirstLaunch", counters->TimeSinceFirstLaunch());
    }
    SetParameter("conclusion", EnumName(state.country));
    AnalyticsService::TrackEvent(state.conclusionEvent, state.params);
}

void CountryAnalyzer::SetParameter(const std::string& name, AnalyticsValue value) {
    GetState().params[name] = std::move(value);
}

// The refresh needs both the remote values and the app state, which may come in either order; the
// handler that runs second starts it. This one stays subscribed, so a later signal compares the
// versions again.
void CountryAnalyzer::RemoteUpdated() {
    State& state = GetState();
    state.remoteWasUpdated = true;
    if (state.appStateWasInitialized) RefreshTable();
}

void CountryAnalyzer::AppStateInitialized() {
    State& state = GetState();
    state.appStateWasInitialized = true;
    AppState::OnInited().RemoveAll(state.owner);
    if (state.remoteWasUpdated) RefreshTable();
}

// Downloads a table only when the remote version is above the stored one: 3 stored and 4 remote
// loads it, 3 and 3 does not. The default of -1 stands for a version that is not set.
void CountryAnalyzer::RefreshTable() {
    State& state = GetState();
    const int remoteVersion = RemoteConfig::GetInteger(state.userCountryConfigVersion, -1, true);
    if (remoteVersion == -1) return;
    const std::optional<CountryChecker> stored = ReadTable(LocalPrefs::GetBy(UserCountryConfig));
    if (!stored || stored->version >= remoteVersion) return;
    const std::string path = StorageServices::Client::AppConfigContainer() + RemoteConfigPath;
    StorageServices::FileLoader::GetTextBlob(
        StorageServices::FileLoader::LoadSet::Default, state.owner,
        [](const StorageServices::RestResponse<>& response) {
            if (response.IsError || response.Content.empty()) return;
            // Whatever precedes the first brace, such as a byte-order mark, is cut off. A text
            // without a brace becomes empty, which ReadTable turns down, so the stored table is
            // replaced only by a readable one.
            const std::size_t brace = response.Content.find('{');
            const std::string text = brace == std::string::npos ? std::string() : response.Content.substr(brace);
            if (!ReadTable(text)) {
                Debug::Log("Bad json for CountryAnalyzer");
                return;
            }
            // The new table serves the next full check; a country already decided in this run is
            // not worked out again.
            LocalPrefs::SetBy(UserCountryConfig, text);
            LocalPrefs::SaveInBackground();
        },
        path, RemoteJsonConfigBase::kMostBytes);
}

}  // namespace Zelk::ToolKit
