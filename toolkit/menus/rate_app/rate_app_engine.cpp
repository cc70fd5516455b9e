/*
 * Decides when a player is asked to rate the app, shows the prompt and passes the answer on. Game
 * counters live in the preference file; `TryShow` weighs them against limits from remote
 * configuration, shows the menu held by the service locator and hands the answer to the configured
 * logic. When the prompt is closed or cannot be shown, the `Closed` event is raised. Switches and
 * settings sit in function-local statics that fill themselves on first use and are read again once
 * remote configuration is ready. `RateAppServiceLocator::Configure` has to run before a prompt is
 * shown, because reaching an unset menu throws.
 */
#include "toolkit/menus/rate_app/rate_app_engine.h"

#include <fmt/format.h>

#include "engine/base/ascii.h"
#include "engine/base/enums.h"
#include "engine/base/error.h"
#include "engine/base/serializer.h"
#include "engine/services/device.h"
#include "toolkit/core/logging/log.h"
#include "toolkit/core/system/uri_utilities.h"
#include "toolkit/services/analytics/analytics_service.h"
#include "toolkit/services/remoteconfig/remote_config.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::ToolKit::StandardMenus::RateApp {
namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

std::string ReachabilityName() { return EnumName(Services::Device().InternetReachability()); }

bool IsReachable() { return Services::Device().InternetReachability() != Services::Reachability::NotReachable; }

}  // namespace

// --- Keys and switches ---

namespace ReviewSettingManager {
namespace {

struct Switches {
    bool parentalGate = true;
    bool alwaysStore = false;
    int maxShows = 2;
};

// Kept apart from `TheSwitches` so that its initializer can reach the values. Calling
// `TheSwitches` from there would re-enter a static that is still being initialized, which is
// undefined behaviour.
Switches& Values() {
    static Switches switches;
    return switches;
}

// Passes each current value as the fallback, so a key without a remote value changes nothing. With
// `maxShows` at 2, a remote 5 makes it 5, and a later read without the key keeps 5. The two flags
// travel as integers, and anything but 0 means true.
void Read(Switches& switches) {
    switches.parentalGate = RemoteConfig::GetInteger(CreateAnalyticsKey("pg"), switches.parentalGate ? 1 : 0) != 0;
    switches.alwaysStore =
        RemoteConfig::GetInteger(CreateAnalyticsKey("moveToStore"), switches.alwaysStore ? 1 : 0) != 0;
    switches.maxShows = RemoteConfig::GetInteger(CreateAnalyticsKey("maxShows"), switches.maxShows);
    LocalPrefs::SaveInBackground();
}

/// On first use: the defaults, then the remote values, and again once remote configuration is ready.
Switches& TheSwitches() {
    static const bool started = [] {
        Read(Values());
        RemoteConfig::Initialized().Add(Owner::RunLong(), [] { Read(Values()); });
        return true;
    }();
    (void)started;
    return Values();
}

}  // namespace

AnalyticsKey CreateAnalyticsKey(std::string_view action) { return VexaAnalyticsKey(AnalyticsTopic, action, true); }
std::string CreateStringAnalyticsKey(std::string_view action) { return CreateAnalyticsKey(action).ToString(); }
std::string CreateLocalPrefsKey(std::string_view action) { return std::string(LocalPrefsPrefix) + std::string(action); }

bool IsParentalGateEnabled() { return TheSwitches().parentalGate; }
// Changes the value in memory only. `TheSwitches` does its first read before the assignment, so
// that read cannot undo it, but a later read that finds a remote "pg" replaces it. The other two
// setters work the same way.
void SetIsParentalGateEnabled(bool value) { TheSwitches().parentalGate = value; }
bool IsAlwaysStoreEnabled() { return TheSwitches().alwaysStore; }
void SetIsAlwaysStoreEnabled(bool value) { TheSwitches().alwaysStore = value; }
int MaxShowCount() { return TheSwitches().maxShows; }
void SetMaxShowCount(int value) { TheSwitches().maxShows = value; }

void UpdateSettings() { Read(TheSwitches()); }

}  // namespace ReviewSettingManager

// --- The store page ---

namespace ReviewRequestProxy {

const AnalyticsKey& remoteUrlKey() {
    static const AnalyticsKey key = ReviewSettingManager::CreateAnalyticsKey("url");
    return key;
}

void OpenStore() {
    const std::string store = UriUtilities::GetAppStoreUriWithoutReferral(AppSettings::instance().appInfo.appId());
    // Asked for on each call, so a changed remote value counts from the next opening.
    const std::string remote = RemoteConfig::GetString(remoteUrlKey(), "");
    // The leading `&` continues a query, so this relies on the store address already having one.
    if (remote.empty()) return UriUtilities::OpenUri(store + "&reviewId=0");
    if (Ascii::Equal(remote, "appPage", true)) return UriUtilities::OpenUri(store);
    // A remote address is opened only when it is a web or store address; `OpenUri` refuses anything else.
    UriUtilities::OpenUri(remote);
}

void OpenReview() { OpenStore(); }

void _RequestReview() {}

}  // namespace ReviewRequestProxy

// --- Preferences ---

const std::string RateAppPreferences::GameFinishedCountKey =
    ReviewSettingManager::CreateLocalPrefsKey("gameFinishedCount");
const std::string RateAppPreferences::RateAppShowedCountKey =
    ReviewSettingManager::CreateLocalPrefsKey("rateAppShowedCount");
const std::string RateAppPreferences::GameNotFinishedCountKey =
    ReviewSettingManager::CreateLocalPrefsKey("gameNotFinishedCount");
// These names are what saved values are found under, mixed capitals included. Renaming one would
// cut existing installs off from their stored value.
const std::string RateAppPreferences::AppRatedKey = ReviewSettingManager::CreateLocalPrefsKey("IsRated");
const std::string RateAppPreferences::FirstShowedKey = ReviewSettingManager::CreateLocalPrefsKey("isFirstShowed");

namespace {

// Every setter of `RateAppPreferences` writes through here, so none of them changes a value
// without also asking for a save.
void Store(const std::string& key, int value) {
    LocalPrefs::SetInt(key, value);
    LocalPrefs::SaveInBackground();
}

}  // namespace

// The class has only static data members, so an object carries no state of its own. Copies held by
// the engine, the settings and the states read and write the same stored values, which is also why
// the setters can be const.
int RateAppPreferences::GameFinishedCount() const { return LocalPrefs::GetInt(GameFinishedCountKey); }
void RateAppPreferences::SetGameFinishedCount(int value) const { Store(GameFinishedCountKey, value); }
int RateAppPreferences::ShowedCount() const { return LocalPrefs::GetInt(RateAppShowedCountKey); }
void RateAppPreferences::SetShowedCount(int value) const { Store(RateAppShowedCountKey, value); }
int RateAppPreferences::GameNotFinishedCount() const { return LocalPrefs::GetInt(GameNotFinishedCountKey); }
void RateAppPreferences::SetGameNotFinishedCount(int value) const { Store(GameNotFinishedCountKey, value); }
// Flags are stored as integers, and any value but 0 reads as true.
bool RateAppPreferences::IsRated() const { return LocalPrefs::GetInt(AppRatedKey) != 0; }
void RateAppPreferences::SetIsRated(bool value) const { Store(AppRatedKey, value ? 1 : 0); }
bool RateAppPreferences::IsFirstShowed() const { return LocalPrefs::GetInt(FirstShowedKey) != 0; }
void RateAppPreferences::SetIsFirstShowed(bool value) const { Store(FirstShowedKey, value ? 1 : 0); }

std::string RateAppPreferences::ToString() const {
    return fmt::format(
        "===RateAppPreferences===\nGameFinishedCount: {}\nGameNotFinishedCount: {}\nShowedCount: {}\nIsRated: "
        "{}\nIsFirstShowed: {}\n",
        GameFinishedCount(), GameNotFinishedCount(), ShowedCount(), TrueFalse(IsRated()), TrueFalse(IsFirstShowed()));
}

// --- Settings ---

RateAppSettings::RateAppSettings(RateAppRemoteSettings remote, RateAppPreferences prefs)
    : remoteSettings(std::move(remote)), preferences(prefs) {
    // Has to come after both members are set, since the printed text reads the remote record and
    // the counters.
    Print();
}

const ILog& RateAppSettings::Log() {
    static const std::shared_ptr<ILog> log = LogFactory::CreateFor<RateAppSettings>();
    return *log;
}

// Runs the vetoes first (no network, already rated, shutdown, too many prompts), and these leave
// the counters alone. Then one game counter has to reach its limit. A true answer is not a pure
// query: it spends that counter, so call this only when the prompt is to be shown right after.
bool RateAppSettings::CanShowRateApp() const {
    const RateAppSections::Periodicity& periodicity = remoteSettings.Periodicity;
    if (!IsReachable()) {
        Log().Debug("Will not show Rate App because of Internet ({0})", ReachabilityName());
        return false;
    }
    if (preferences.IsRated()) {
        Log().Debug("Will not show Rate App because app is already rated");
        return false;
    }
    if (remoteSettings.Settings.Shutdown) {
        Log().Debug("Will not show Rate App because it is shutdown by remotes");
        return false;
    }
    const int showed = preferences.ShowedCount();
    // With `MaxCount` 3, a count of 2 still passes and 3 is refused; a `MaxCount` of 0 refuses
    // every time. `ShowRateApp` raises the count for forced prompts too.
    if (showed >= periodicity.MaxCount) {
        Log().Debug("Will not show Rate App because ShowedCount is {0} and MaxCount is {1}", showed,
                    periodicity.MaxCount);
        return false;
    }
    // Kept in a local because the counter is reset before the log line that reports it.
    const int finished = preferences.GameFinishedCount();
    // Until the first prompt was allowed, only finished games count, against `First`. With `First`
    // 3, a count of 2 is refused, while 3 sets the flag, puts the counter back to 0 and allows the
    // prompt. From then on this branch is skipped and the two limits below apply.
    if (!preferences.IsFirstShowed()) {
        if (finished < periodicity.First) {
            Log().Debug("Will not show Rate App because First is {0} and GameFinishedCount is {1}", periodicity.First,
                        finished);
            return false;
        }
        preferences.MarkAsFirstShowed();
        preferences.ResetGameFinishedCount();
        Log().Debug("Will show Rate App because First is {0} and GameFinishedCount is {1}", periodicity.First,
                    finished);
        return true;
    }
    // Only the counter that reached its limit starts again. With `FinishedGame` 5, 5 finished and
    // 2 unfinished games allow the prompt and leave 0 and 2.
    if (finished >= periodicity.FinishedGame) {
        preferences.ResetGameFinishedCount();
        Log().Debug("Will show Rate App because FinishedGame is {0} and GameFinishedCount is {1}",
                    periodicity.FinishedGame, finished);
        return true;
    }
    // Looked at only when the finished games were too few, so one call never spends both counters.
    const int notFinished = preferences.GameNotFinishedCount();
    if (notFinished >= periodicity.NotFinishedGame) {
        preferences.ResetGameNotFinishedCount();
        Log().Debug("Will show Rate App because NotFinishedGame is {0} and GameNotFinishedCount is {1}",
                    periodicity.NotFinishedGame, notFinished);
        return true;
    }
    Log().Debug(
        "Will not show Rate App because not enough games were played ({0} out of {1}) or attempted ({2} out of "
        "{3})",
        finished, periodicity.FinishedGame, notFinished, periodicity.NotFinishedGame);
    return false;
}

void RateAppSettings::Print() const {
    Log().Debug([this] { return ToString(); });
}

std::string RateAppSettings::ToString() const {
    const RateAppSections::Periodicity& p = remoteSettings.Periodicity;
    const RateAppSections::Settings& s = remoteSettings.Settings;
    const RateAppSections::MenuType& m = remoteSettings.MenuType;
    const std::string remote = fmt::format(
        "===RateAppRemoteSettings===\n===Periodicity===\nFirst: {}\nFinishedGame: {}\nMaxCount: {}\nNotFinishedGame: "
        "{}\n\n===Settings===\nShutdown: {}\nParental: {}\nContactUs: {}\nSharingMenuLink: {}\n\n===MenuType===\n"
        "Parental: {}\nContactUs: {}\nRateUs: {}\nSharingMenuLink: {}\n\n===Internet===\nReachability: {}\n",
        p.First, p.FinishedGame, p.MaxCount, p.NotFinishedGame, TrueFalse(s.Shutdown), TrueFalse(s.Parental),
        TrueFalse(s.ContactUs), TrueFalse(s.SharingMenuLink), m.Parental, m.ContactUs, m.RateUs, m.SharingMenuLink,
        ReachabilityName());
    return remote + "\n" + preferences.ToString();
}

// --- Event data ---

std::optional<std::string> RateAppFinishEventArgs::Action() const {
    // The order is the priority: with both `StoreOpened` and `RateAppMenuClosed` set, the word is
    // "openStore".
    if (StoreOpened) return "openStore";
    if (RateAppMenuClosed) return "close";
    if (RateAppMenuSuccess) return "well";
    if (RateAppMenuFailure) return "badly";
    if (ParentalSuccess) return "request";
    return std::nullopt;
}

// --- Service locator ---

namespace RateAppServiceLocator {
namespace {

// The locator shares ownership of the menus and the logic. A null pointer or an empty link stands
// for an entry that was not configured.
struct Entries {
    std::shared_ptr<IMenuDesign> parentalMenu;
    std::shared_ptr<IMenuDesign> contactUsMenu;
    std::shared_ptr<IMenuDesign> sharingLinkMenu;
    std::shared_ptr<IMenuDesign> rateApplicationMenu;
    std::shared_ptr<IRateAppLogic> rateApplicationLogic;
    std::string shareAppLink;
};

Entries& TheEntries() {
    static Entries entries;
    return entries;
}

[[noreturn]] void NotConfigured(std::string_view entry) {
    throw InvalidOperationError(fmt::format(
        "{} for RateApp not configured, please call 'RateAppServiceLocator.Configure' before use RateApp", entry));
}

// Returns a plain reference to what the locator owns. A further `Configure` can destroy that
// object, so callers should fetch it anew rather than keep it.
template <class T>
T& Required(const std::shared_ptr<T>& value, std::string_view entry) {
    if (!value) NotConfigured(entry);
    return *value;
}

}  // namespace

// Replaces all six entries at once. Null entries are accepted here and come to light only when the
// matching accessor is called.
void Configure(std::shared_ptr<IMenuDesign> parentalMenuDesign, std::shared_ptr<IMenuDesign> contactUsMenuDesign,
               std::shared_ptr<IMenuDesign> sharingLinkMenuDesign, std::shared_ptr<IMenuDesign> rateAppMenuDesign,
               std::shared_ptr<IRateAppLogic> rateLogic, std::string shareAppText) {
    TheEntries() = {std::move(parentalMenuDesign), std::move(contactUsMenuDesign), std::move(sharingLinkMenuDesign),
                    std::move(rateAppMenuDesign),  std::move(rateLogic),           std::move(shareAppText)};
}

IMenuDesign& ParentalMenu() { return Required(TheEntries().parentalMenu, "parentalMenu"); }
IMenuDesign& ContactUsMenu() { return Required(TheEntries().contactUsMenu, "contactUsMenu"); }
IMenuDesign& SharingLinkMenu() { return Required(TheEntries().sharingLinkMenu, "sharingLinkMenu"); }
IMenuDesign& RateAppMenu() { return Required(TheEntries().rateApplicationMenu, "rateAppMenus"); }
IRateAppLogic& RateApplicationLogic() { return Required(TheEntries().rateApplicationLogic, "rateApplicationLogic"); }

const std::string& ShareAppLink() {
    if (TheEntries().shareAppLink.empty()) NotConfigured("shareAppLink");
    return TheEntries().shareAppLink;
}

}  // namespace RateAppServiceLocator

// --- The engine ---

namespace RateAppEngine {
namespace {

// The single state of the engine. Its `closed` event outlives each prompt, so handlers stay
// registered from one flow to the next.
struct EngineState {
    Event<> closed;
    std::shared_ptr<ILog> log = LogFactory::CreateFor<EngineState>("RateAppEngine");
    ToolKit::AnalyticsKey analyticsKey = ReviewSettingManager::CreateAnalyticsKey("rateUs");
    RateAppPreferences preferences;
    // Replaced as a whole and never edited in place, so a flow that still holds the earlier object
    // keeps a consistent set of values.
    std::shared_ptr<const RateAppSettings> settings;
};

// Gives the raw state without the first read. The initializer in `State` and the handler it
// registers use this, as going through `State` during its own initialization would re-enter it.
EngineState& Data() {
    static EngineState state;
    return state;
}

// Builds new settings from the remote text and swaps them in only after parsing succeeded. Empty
// text or a parse error leaves the current settings as they are; the error is logged with the key
// and the text.
void ReadRemote(EngineState& state) {
    const std::string text = RemoteConfig::GetString(state.analyticsKey, "");
    if (text.empty()) return;
    try {
        // Starts from a default record, not from the current settings, so values of an earlier
        // remote record do not carry over.
        RateAppRemoteSettings record;
        RecordJson::Overwrite(text, record);
        state.settings = std::make_shared<RateAppSettings>(std::move(record), state.preferences);
    } catch (const std::exception& error) {
        state.log->Error(fmt::format("{}\n{}\n{}", error.what(), state.analyticsKey.ToStringWithoutStore(), text));
    }
}

/// On first use: the default record, then the remote one, read again whenever a remote client is ready.
EngineState& State() {
    static const bool started = [] {
        EngineState& state = Data();
        // Set before the remote read because `ReadRemote` may return without storing anything, and
        // the functions below use `settings` without a null check.
        state.settings = std::make_shared<RateAppSettings>(RateAppRemoteSettings{}, state.preferences);
        ReadRemote(state);
        RemoteConfig::ClientInitialized().Add(Owner::RunLong(), [](Source) { ReadRemote(Data()); });
        return true;
    }();
    (void)started;
    return Data();
}

// Shows the menu and wires its two callbacks: an answer goes to `AppRated`, a closing goes through
// the logic to analytics and `Close`. Returns whether the menu appeared, not what was answered.
bool ShowRateApp() {
    EngineState& state = State();
    const std::string design = state.settings->RateUsMenuDesign();
    const bool shown = RateAppServiceLocator::RateAppMenu().Show(
        design,
        [](const MenuEventArgs& args) {
            // The tag has to be checked before the `static_cast`, which does no check of its own.
            // `RateButtonEventArgs` sets this tag in its constructor.
            if (args.Action != RateButtonEventArgs::kAction) {
                throw InvalidOperationError(
                    fmt::format("The rate prompt answered \"{}\", which is no rating", args.Action));
            }
            AppRated(static_cast<const RateButtonEventArgs&>(args));
        },
        [](const MenuEventArgs&) {
            RateAppServiceLocator::RateApplicationLogic().Closed([](const RateAppFinishEventArgs& outcome) {
                SendAnalytics(outcome);
                Close();
            });
        });
    if (shown) {
        // Counted only once the menu is really up, so a failed attempt does not use up `MaxCount`.
        state.preferences.IncrementShowedCount();
        return true;
    }
    state.log->Error("Couldn't show RateAppMenu with design " + design);
    // No menu means no callback that could end the flow, so waiting listeners are told here.
    state.closed.Raise();
    return false;
}

}  // namespace

Event<>& Closed() { return State().closed; }
const ToolKit::AnalyticsKey& AnalyticsKey() { return State().analyticsKey; }

void IncrementGameFinished() { State().preferences.IncrementGameFinished(); }
void IncrementGameNotFinished() { State().preferences.IncrementGameNotFinished(); }

// The rule comes first, and `ShowRateApp` runs only if it agrees. False can mean two things: the
// rule refused and `Closed` stays silent, or the menu failed and `Closed` was raised.
bool TryShow() { return State().settings->CanShowRateApp() && ShowRateApp(); }
// Neither checks nor resets the game counters and leaves the first-prompt flag alone, yet a shown
// prompt still counts towards `MaxCount`.
bool ForceShow() { return ShowRateApp(); }

// The remote values in the returned object are fixed, but its counters are read live from the
// preferences.
std::shared_ptr<const IReadOnlySettings> Settings() { return State().settings; }
RateAppPreferences Preferences() { return State().preferences; }

void PrintSettings() { State().log->Debug(State().settings->ToString()); }

void AppRated(const RateButtonEventArgs& args) {
    RateAppServiceLocator::RateApplicationLogic().Rated(args, State().preferences);
}

void SendAnalytics(const RateAppFinishEventArgs& args) {
    EngineState& state = State();
    AnalyticsParameters parameters;
    const std::optional<std::string> action = args.Action();
    // An outcome with no flag set is still sent, with an empty value as its action.
    parameters["action"] = action ? AnalyticsValue(*action) : AnalyticsValue();
    parameters["menuType"] = AnalyticsValue(state.settings->RateUsMenuDesign());
    // An answer given after `Show` has returned includes its own prompt, so the first prompt
    // reports 1.
    parameters["number"] = AnalyticsValue(static_cast<std::int32_t>(state.preferences.ShowedCount()));
    AnalyticsService::TrackEvent(state.analyticsKey.ToString(), parameters);
}

void UpdateRemoteData() { ReadRemote(State()); }

// The common end of a flow, reached from a closed prompt and from the states when they restore the
// initial one.
void Close() {
    if (State().closed.HasHandlers()) State().closed.Raise();
}

}  // namespace RateAppEngine
}  // namespace Zelk::ToolKit::StandardMenus::RateApp
