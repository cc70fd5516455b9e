/*
 * Turns the promotion's remote values into typed settings, and holds its analytics senders and its
 * access to local preferences. Remote text passes through small parsers that leave the caller's
 * default in place when an entry is absent or unreadable. The icon and banner settings are parsed
 * once and kept in function-local state until their Reset. Bundle loading keeps two persistent
 * counters, which a later run turns into a success rate and then sets back to zero. Events go out
 * through one sender that drops those lacking a name or parameters, and logging is governed by
 * switches in the app settings.
 */
#include "toolkit/crosspromo/settings/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/base/log.h"
#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "engine/services/device.h"
#include "toolkit/core/threading/dispatchers.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::Legacy::CrossPromotion {

using ToolKit::LocalPrefs;
using ToolKit::RemoteConfig;
using ToolKit::ColorLogger::MessageType;

// Ties each field to a text name for the type description; a field added to the struct has to be
// listed here as well to be part of it.
void PromoAnimationSettings::Describe(Type<PromoAnimationSettings>& type) {
    type.Field("useIntro", &PromoAnimationSettings::useIntro)
        .Field("switchDelay", &PromoAnimationSettings::switchDelay)
        .Field("useBckg", &PromoAnimationSettings::useBckg)
        .Field("bckgDelay", &PromoAnimationSettings::bckgDelay);
}

namespace PromoLogs {

// Hands out a reference into the app settings rather than a copy, so each call sees the switches
// as they are at that moment.
const ToolKit::PromoSettings& Settings() { return ToolKit::AppSettings::instance().promo; }

// The switch is tested only here, after the caller has already built the text. Where building it
// is costly, test the switch first, as LogSettings does.
void Write(const LogOptions& options, MessageType type, std::string_view source, std::string_view text) {
    if (options.enabled()) ToolKit::ColorLogger::WriteLine(type, source, text);
}

}  // namespace PromoLogs

namespace CPRemoteSettings {
namespace {

AnalyticsKey PlainKey(std::string_view name) { return ToolKit::VexaAnalyticsKey("cp", name, true); }

AnalyticsKey TestKey(std::string_view name) {
    AnalyticsKey key = PlainKey(name);
    key.MarkAsTest();
    return key;
}

// Defines an accessor whose key is built on the first call and then shared, so no key is created
// during static initialisation and the returned reference stays valid for the rest of the run.
#define CP_KEY(Function, name, make)                \
    const AnalyticsKey& Function() {                \
        static const AnalyticsKey key = make(name); \
        return key;                                 \
    }

}  // namespace

// The accessors expand outside the unnamed namespace because the header declares them. The last
// argument picks the maker: the keys for showing the bundle storage and for deleting cached
// bundles are marked as test keys, the others are plain.
CP_KEY(ConfigVersionKey, "configVersion", PlainKey)
CP_KEY(BundleConfigVersionKey, "bundleConfigVersion", PlainKey)
CP_KEY(IsPayingUserKey, "isPayingUser", PlainKey)
CP_KEY(UseSharedConfigKey, "useSharedConfig", PlainKey)
CP_KEY(ChangeListAlgorithmKey, "changeListAlgorithm", PlainKey)
CP_KEY(ShiftingValueKey, "shiftingValue", PlainKey)
CP_KEY(BundleRequestDelayKey, "bundleRequestDelay", PlainKey)
CP_KEY(FullBundleAnalyticsKey, "fullBundleAnalytics", PlainKey)
CP_KEY(ShowBundleStorageKey, "showBundleStorage", TestKey)
CP_KEY(DeleteCachedBundlesKey, "deleteCachedBundles", TestKey)
CP_KEY(LangLoadingDelaysKey, "langLoadingDelays", PlainKey)
CP_KEY(IconAnalyticsKey, "iconAnalytics", PlainKey)
CP_KEY(IconAnimationKey, "iconAnimation", PlainKey)
CP_KEY(PositionScrollKey, "positionScroll", PlainKey)
CP_KEY(BannerComeBackTimeKey, "bannerComeBackTime", PlainKey)
CP_KEY(BannerAnimationKey, "bannerAnimation", PlainKey)
CP_KEY(EnableCustomBannerKey, "enableCustomBanner", PlainKey)
CP_KEY(EnablePgBeforeAsvKey, "enablePgBeforeAsv", PlainKey)
#undef CP_KEY

bool GetIsPayingUserValue(bool d, bool c) { return RemoteConfig::GetBool(IsPayingUserKey(), d, c); }
bool GetUseSharedConfigValue(bool d, bool c) { return RemoteConfig::GetBool(UseSharedConfigKey(), d, c); }
int GetChangeListAlgorithmValue(int d, bool c) { return RemoteConfig::GetInteger(ChangeListAlgorithmKey(), d, c); }
int GetShiftingValue(int d, bool c) { return RemoteConfig::GetInteger(ShiftingValueKey(), d, c); }
int GetBundleRequestDelayValue(int d, bool c) { return RemoteConfig::GetInteger(BundleRequestDelayKey(), d, c); }
bool GetExtendedBundleAnalyticsValue(bool d, bool c) { return RemoteConfig::GetBool(FullBundleAnalyticsKey(), d, c); }
std::string GetShowBundleStorageValue(std::string_view d, bool c) {
    return RemoteConfig::GetString(ShowBundleStorageKey(), d, c);
}
bool GetDeleteCachedBundlesValue(bool d, bool c) { return RemoteConfig::GetBool(DeleteCachedBundlesKey(), d, c); }
std::string GetLangLoadingDelaysValue(std::string_view d, bool c) {
    return RemoteConfig::GetString(LangLoadingDelaysKey(), d, c);
}
std::string GetIconAnalyticsValue(std::string_view d, bool c) {
    return RemoteConfig::GetString(IconAnalyticsKey(), d, c);
}
std::string GetIconAnimationValue(std::string_view d, bool c) {
    return RemoteConfig::GetString(IconAnimationKey(), d, c);
}
int GetPositionScrollValue(int d, bool c) { return RemoteConfig::GetInteger(PositionScrollKey(), d, c); }
int GetBannerComeBackTimeValue(int d, bool c) { return RemoteConfig::GetInteger(BannerComeBackTimeKey(), d, c); }
std::string GetBannerAnimationValue(std::string_view d, bool c) {
    return RemoteConfig::GetString(BannerAnimationKey(), d, c);
}
bool GetEnableCustomBannerAnalyticsValue(bool d, bool c) {
    return RemoteConfig::GetBool(EnableCustomBannerKey(), d, c);
}
bool GetEnablePgBeforeAsvValue(bool d, bool c) { return RemoteConfig::GetBool(EnablePgBeforeAsvKey(), d, c); }

// The results are dropped on purpose: the calls matter for their default arguments, which ask the
// remote configuration to cache. A getter added above needs a line here too, or its value is first
// read only when somebody asks for it.
void UpdateRemoteConfigData() {
    GetIsPayingUserValue();
    GetUseSharedConfigValue();
    GetChangeListAlgorithmValue();
    GetShiftingValue();
    GetBundleRequestDelayValue();
    GetExtendedBundleAnalyticsValue();
    GetShowBundleStorageValue();
    GetDeleteCachedBundlesValue();
    GetLangLoadingDelaysValue();
    GetIconAnalyticsValue();
    GetIconAnimationValue();
    GetPositionScrollValue();
    GetBannerComeBackTimeValue();
    GetBannerAnimationValue();
    GetEnableCustomBannerAnalyticsValue();
    GetEnablePgBeforeAsvValue();
}

// The flag is set before anything else, so repeated calls add no second handler. The direct read
// serves a configuration that was initialised before this call, and the handler serves later
// announcements.
void EnsureSubscribed() {
    static bool subscribed = false;
    if (std::exchange(subscribed, true)) return;
    if (RemoteConfig::IsInitialized()) UpdateRemoteConfigData();
    RemoteConfig::ClientInitialized().Add(Owner::RunLong(), [](ToolKit::Source) {
        // The handler does not read the values itself but passes the work to the engine
        // dispatcher, so the reading happens where that dispatcher runs its jobs.
        ToolKit::Multithreading::EngineDispatcher::Dispatch(Owner::RunLong(), [] { UpdateRemoteConfigData(); });
    });
}

// Dropping empty pieces makes stray separators harmless: "a,,b" gives two pieces. It also means
// that "a=" split at "=" gives one piece, not two.
std::vector<std::string> SplitWithoutEmptyEntries(std::string_view text, char separator) {
    return Text::Split(text, separator, Text::kRemoveEmpty);
}

std::map<std::string, std::string> ParseStringValue(std::string_view text) {
    std::map<std::string, std::string> entries;
    for (const std::string& piece : SplitWithoutEmptyEntries(text, ',')) {
        const auto parts = SplitWithoutEmptyEntries(piece, '=');
        // A piece must have exactly a name and a value. "a", "a=" and "a=b=c" split into one, one
        // and three parts, so they are skipped without an error while the remaining pieces are
        // still read.
        if (parts.size() != 2) continue;
        entries.try_emplace(Text::Replace(parts[0], " ", ""), Text::Replace(parts[1], " ", ""));
    }
    return entries;
}

// The default is empty text, which splits into no pieces, so a key without a remote value gives an
// empty map.
std::map<std::string, std::string> ParseRemoteSettingsString(std::string_view keyText) {
    return ParseStringValue(RemoteConfig::GetString(ToolKit::StringExtensions::AsAnalyticsKey(keyText), {}, true));
}

// Writes value only when it returns true, so callers load their default first and may ignore the
// result. Letter case does not matter, and of the numbers only 0 and 1 count: "TRUE" and "1" give
// true, while "2" fails and leaves value alone.
bool TryParseBool(std::string_view text, bool& value) {
    if (text.empty()) return false;
    const std::string lower = Text::ToLower(text);
    if (lower == "true" || lower == "false") {
        value = lower == "true";
        return true;
    }
    if (const auto number = Text::ParseInt(text); number && (*number == 0 || *number == 1)) {
        value = *number == 1;
        return true;
    }
    return false;
}

// Accepts "1-3" as a range or "0.5" as a single number, and writes interval only on success.
// Because "-" is the separator, a bound cannot carry a minus sign. Three or more pieces are
// refused.
bool TryParseInterval(std::string_view text, FloatInterval& interval) {
    if (text.empty()) return false;
    const auto pieces = SplitWithoutEmptyEntries(text, '-');
    if (pieces.size() == 2) {
        const auto a = Text::ParseFloat(pieces[0]);
        const auto b = Text::ParseFloat(pieces[1]);
        if (!a || !b) return false;
        interval = FloatInterval(*a, *b);
        return true;
    }
    if (pieces.size() == 1) {
        const auto a = Text::ParseFloat(pieces[0]);
        if (!a) return false;
        interval = FloatInterval(*a);
        return true;
    }
    return false;
}

}  // namespace CPRemoteSettings

namespace CPAnimRemoteSettings {
namespace {

// An empty optional means not parsed yet, which differs from parsed with default results. The tie
// and proportion fields sit outside the optionals because only the icon's text can set them; the
// banner has no counterpart.
struct Parsed {
    std::optional<PromoAnimationSettings> icon;
    std::optional<PromoAnimationSettings> banner;
    bool tie = true;
    float proportion = 0.2f;
};

Parsed& State() {
    static Parsed parsed;
    return parsed;
}

// The starting point for both icon and banner. Entries that are missing or unreadable keep these
// values, and an empty remote text yields exactly this set.
PromoAnimationSettings Defaults() {
    PromoAnimationSettings settings;
    settings.useIntro = true;
    settings.switchDelay = FloatInterval(0.5f);
    settings.useBckg = true;
    settings.bckgDelay = FloatInterval(1, 3);
    return settings;
}

std::string_view Bool(bool value) { return value ? "True" : "False"; }

// Lists only what takes effect: the switch delay needs both animations on, and the visibility
// lines are for icons with at least one animation. It reads the tie and proportion from the shared
// state, so the icon's text must be parsed before this runs.
void LogSettings(const PromoAnimationSettings& s, bool isIcon) {
    const auto& options = PromoLogs::Settings().promoUsageLog.animation;
    if (!options.enabled()) return;
    std::string text = Text::Concat(isIcon ? "icon" : "banner", " settings:", "\n   * intro = ", Bool(s.useIntro));
    if (s.useIntro && s.useBckg) text += "\n   * switch delay = " + s.switchDelay.ToString();
    text += Text::Concat("\n   * bckg = ", Bool(s.useBckg));
    if (s.useBckg) text += "\n   * bckg delay = " + s.bckgDelay.ToString();
    if (isIcon && (s.useIntro || s.useBckg)) {
        text += Text::Concat("\n   * tie to visibility = ", Bool(State().tie));
        if (State().tie) text += Text::Concat("\n   * visibility proportion = ", State().proportion);
    }
    ToolKit::ColorLogger::WriteLine(MessageType::Info, "Animation", text);
}

}  // namespace

// Starts from the defaults and overrides what the text names. "intro=0, bckgDelay=2-4" turns the
// intro off, leaves the background on, sets its delay to 2 to 4 and keeps the switch delay at 0.5.
// With isIcon set it also writes the shared tie and proportion, so even a direct call changes what
// tieIconAnimToVisibility and visibilityProportion return.
PromoAnimationSettings ParseAnimationKey(std::string_view remoteValue, bool isIcon) {
    PromoAnimationSettings settings = Defaults();
    const auto entries = CPRemoteSettings::ParseStringValue(remoteValue);
    if (entries.empty()) return settings;
    // Gives an empty view for a missing key, which the TryParse helpers refuse, so the default
    // survives. The views point into entries and must not outlive it.
    const auto value = [&](const char* key) -> std::string_view {
        const auto found = entries.find(key);
        return found == entries.end() ? std::string_view() : std::string_view(found->second);
    };
    CPRemoteSettings::TryParseBool(value("intro"), settings.useIntro);
    CPRemoteSettings::TryParseBool(value("bckg"), settings.useBckg);
    // Delays are read only for the animations that will run. Without the intro there is nothing to
    // switch from, so only the background delay counts; with the background off, both delays stay
    // at their defaults.
    if (!settings.useIntro && settings.useBckg)
        CPRemoteSettings::TryParseInterval(value("bckgDelay"), settings.bckgDelay);
    if (settings.useIntro && settings.useBckg) {
        CPRemoteSettings::TryParseInterval(value("switchDelay"), settings.switchDelay);
        CPRemoteSettings::TryParseInterval(value("bckgDelay"), settings.bckgDelay);
    }
    if (isIcon) {
        CPRemoteSettings::TryParseBool(value("tieToVisibility"), State().tie);
        // The proportion is read only while the tie is on. Percents are held within 1 to 100
        // before the division, so 0 becomes 0.01 and 150 becomes 1.0.
        if (State().tie) {
            if (const auto percents = Text::ParseInt(value("percents")))
                State().proportion = static_cast<float>(std::clamp(*percents, 1, 100)) / 100.f;
        }
    }
    return settings;
}

// The first call parses and logs, and later calls return the stored result, so a changed remote
// value is not noticed until Reset. The result is stored before logging because LogSettings reads
// the state that the parse has just filled.
const PromoAnimationSettings& iconSettings() {
    if (!State().icon) {
        State().icon = ParseAnimationKey(CPRemoteSettings::GetIconAnimationValue(), true);
        LogSettings(*State().icon, true);
    }
    return *State().icon;
}

// Kept separately from the icon's settings, so asking for one does not parse the other. Passing
// false leaves the shared tie and proportion untouched.
const PromoAnimationSettings& bannerSettings() {
    if (!State().banner) {
        State().banner = ParseAnimationKey(CPRemoteSettings::GetBannerAnimationValue(), false);
        LogSettings(*State().banner, false);
    }
    return *State().banner;
}

// The call's result is unused, but it must come first: parsing the icon's text is what fills the
// tie. Without it a caller arriving early would get the default true. The function below relies on
// the same step.
bool tieIconAnimToVisibility() {
    iconSettings();
    return State().tie;
}

float visibilityProportion() {
    iconSettings();
    return State().proportion;
}

// Replaces the whole state, tie and proportion included. It also destroys the stored settings, so
// references obtained earlier from iconSettings or bannerSettings must not be used afterwards.
void Reset() { State() = {}; }

}  // namespace CPAnimRemoteSettings

namespace CPIconRemoteSettings {
namespace {

// These defaults are also what the getters below return until ParseAnalyticsKey has run, since
// none of them starts the parse.
struct Values {
    bool parsed = false;
    float proportion = 0.5f;
    float minTime = 1.0f;
    BoundsType bounds = BoundsType::Visual;
    bool drawBounds = false;
};

Values& State() {
    static Values values;
    return values;
}

}  // namespace

// Must be called before the getters for the remote values to show. The flag is set at once, so
// even an empty remote text counts as parsed and is not read again before Reset.
void ParseAnalyticsKey() {
    Values& v = State();
    if (std::exchange(v.parsed, true)) return;
    const auto entries = CPRemoteSettings::ParseStringValue(CPRemoteSettings::GetIconAnalyticsValue());
    const auto value = [&](const char* key) -> std::string_view {
        const auto found = entries.find(key);
        return found == entries.end() ? std::string_view() : std::string_view(found->second);
    };
    // Unlike the animation's percents, 0 is allowed here: it gives a proportion of 0, for which
    // enableVisibilityAnalytics returns false. "percents=75" gives 0.75.
    if (const auto percents = Text::ParseInt(value("percents")))
        v.proportion = static_cast<float>(std::clamp(*percents, 0, 100)) / 100.f;
    if (const auto minTime = Text::ParseFloat(value("minTime"))) v.minTime = *minTime;
    // Takes either a number or an enumerator's name, trying the number first, so "1" selects
    // Visual.
    CPRemoteSettings::TryParseEnum(value("bounds"), v.bounds);
    // In builds other than debug the entry is not even looked at, so drawBounds stays false
    // whatever the remote text says.
    if (::Engine::Services::Device().IsDebugBuild())
        CPRemoteSettings::TryParseBool(value("testDrawBounds"), v.drawBounds);
}

float visibilityProportion() { return State().proportion; }
float visibilityMinTime() { return State().minTime; }
BoundsType visibilityBoundsType() { return State().bounds; }
bool enableTestDrawBounds() { return State().drawBounds; }
bool enableVisibilityAnalytics() { return State().proportion > 0; }
// Clears the parsed flag along with the values, so the getters fall back to the defaults until
// ParseAnalyticsKey is called again.
void Reset() { State() = {}; }

}  // namespace CPIconRemoteSettings

namespace CPAnalytics {
namespace {

// Builds each full event name once. Map nodes do not move when others are added, so the returned
// references stay valid, and the transparent comparison lets a string_view be looked up without
// building a string.
const std::string& Named(std::string_view name) {
    static std::map<std::string, std::string, std::less<>> names;
    const auto found = names.find(name);
    if (found != names.end()) return found->second;
    return names.emplace(std::string(name), CreateStoreSpecificKey(name)).first->second;
}

}  // namespace

const std::string& IconEvent() { return Named("icon"); }
const std::string& BannerCustomEvent() { return Named("bannerCustom"); }
const std::string& BannerScrollEvent() { return Named("bannerScroll"); }
const std::string& BannerAdsEvent() { return Named("bannerAds"); }
const std::string& LoadingConfigEvent() { return Named("loadingConfig"); }
const std::string& LoadingBundlesEvent() { return Named("loadingBundles"); }

AnalyticsKey CreateStoreSpecificAnalyticsKey(std::string_view name) {
    return ToolKit::VexaAnalyticsKey("cp", name, true);
}
std::string CreateStoreSpecificKey(std::string_view name) { return CreateStoreSpecificAnalyticsKey(name).ToString(); }
AnalyticsKey CreateTestStoreSpecificAnalyticsKey(std::string_view name) {
    AnalyticsKey key = CreateStoreSpecificAnalyticsKey(name);
    key.MarkAsTest();
    return key;
}
std::string CreateTestStoreSpecificKey(std::string_view name) {
    return CreateTestStoreSpecificAnalyticsKey(name).ToString();
}

void SendEvent(std::string_view eventName, const AnalyticsParameters& eventData, const LogOptions& logOptions) {
    SendEvent(eventName, eventData, logOptions.enabled(), logOptions.messageColor);
}

// Logging and sending are decided separately: an event is tracked even with the log off, and one
// without a name or parameters is dropped even with the log on. In that case the log line is an
// error that gives the reason.
void SendEvent(std::string_view eventName, const AnalyticsParameters& eventData, bool canLog, Color) {
    if (canLog) {
        std::string text;
        if (eventName.empty()) {
            text = "can't send anything, because event name is empty.";
        } else if (eventData.empty()) {
            text = Text::Concat("can't send anything, because there are no parameters to work with. Event name: ",
                                eventName);
        } else {
            text = Text::Concat("custom event = '", eventName, "', ", eventData.size(), " parameter(s): ");
            for (const auto& [name, value] : eventData)
                text += Text::Concat("\n     * parameter = '", name, "', value = '",
                                     ToolKit::AnalyticsValues::ToText(value), "'");
        }
        ToolKit::ColorLogger::WriteLine(eventName.empty() || eventData.empty() ? MessageType::Error : MessageType::Info,
                                        "CP analytics", text);
    }
    if (!eventName.empty() && !eventData.empty()) ToolKit::AnalyticsService::TrackEvent(eventName, eventData);
}

}  // namespace CPAnalytics

namespace CPBundleLoadingAnalytics {
namespace {

const std::string& ToLoadKey() {
    static const std::string key = CPLocalPrefs::CreateKey("bundlesToLoadCounter");
    return key;
}
const std::string& LoadedKey() {
    static const std::string key = CPLocalPrefs::CreateKey("loadedBundlesCounter");
    return key;
}

// A missing counter reads as 0, so the first call stores 1. Saving is requested after each step
// because the counts are meant for a later run and must not depend on an orderly exit.
void Increase(const std::string& key) {
    CPLocalPrefs::SetInt(key, CPLocalPrefs::GetInt(key, 0) + 1);
    CPLocalPrefs::TriggerSaveToFile();
}

const LogOptions& Options() { return PromoLogs::Settings().loadingBundlesLog.analytics; }

}  // namespace

// Reports bands of ten instead of exact rates, with 0% and 100% kept apart. For 3 of 8 the ratio
// 37.5 is floored to 37, cut to 30 and shown as "[30, 40)%". For 1 of 20 the band is "(0, 10)%",
// open at 0 because exactly none has its own text. More loaded than requested is held in the top
// band, and a zero or negative total gives "unknown".
std::string SuccessRate(int c, int r) {
    if (c == 0 || c < 0 || r < 0) return "unknown";
    if (r == 0) return "0%";
    if (r == c) return "100%";
    const float ratio = static_cast<float>(r) / static_cast<float>(c) * 100.f;
    int d = static_cast<int>(std::floor(ratio));
    d = std::clamp(d / 10 * 10, 0, 90);
    return Text::Format("{0}{1}, {2})%", d == 0 ? "(" : "[", d, d + 10);
}

// Has to run before this session counts its first bundle, otherwise old and new counts mix. With 8
// to load and 6 loaded it sends "[70, 80)%".
void SendAnalyticsFromPreviousSession() {
    const bool hasToLoad = CPLocalPrefs::HasKey(ToLoadKey());
    const bool hasLoaded = CPLocalPrefs::HasKey(LoadedKey());
    if (!hasToLoad && !hasLoaded) return;
    const int c = CPLocalPrefs::GetInt(ToLoadKey(), 0);
    const int r = CPLocalPrefs::GetInt(LoadedKey(), 0);
    // Reported counters are set to 0, not deleted, so their keys still exist on the next run; this
    // test is what prevents a report about nothing.
    if (c == 0 && r == 0) return;
    const std::string rate = SuccessRate(c, r);
    // The rate has been computed by now, so the counters can be cleared. They are cleared and
    // saved before the event goes out, so that the same counts are not reported again, and a key
    // that did not exist is not created.
    if (hasToLoad) CPLocalPrefs::SetInt(ToLoadKey(), 0);
    if (hasLoaded) CPLocalPrefs::SetInt(LoadedKey(), 0);
    CPLocalPrefs::TriggerSaveToFile();
    AnalyticsParameters parameters;
    parameters["successRate"] = rate;
    CPAnalytics::SendEvent(CPAnalytics::LoadingBundlesEvent(), parameters, Options());
}

void IncreaseBundlesToLoadCounter() { Increase(ToLoadKey()); }

// Takes the extra parameters by value, so the caller's map is unchanged. The four written here
// replace entries of the same name. The event is the same one that carries the success rate; the
// parameters tell the two apart.
void SendStageAnalytics(std::string_view name, std::string_view stage, int attempt, std::string_view server,
                        AnalyticsParameters otherParams) {
    otherParams["bundle"] = std::string(name);
    otherParams["stage"] = std::string(stage);
    otherParams["attempt"] = attempt;
    otherParams["server"] = std::string(server);
    CPAnalytics::SendEvent(CPAnalytics::LoadingBundlesEvent(), otherParams, Options());
}

// Raises the counter that the next run compares with the bundles to load, so it should be called
// once per loaded bundle. It expects the full name and shortens it for analytics.
void SendSuccessfulLoadAnalytics(std::string_view fullBundleName, int attempt, std::string_view server,
                                 std::string_view downloadSpeed) {
    Increase(LoadedKey());
    AnalyticsParameters parameters;
    parameters["downloadSpeed"] = std::string(downloadSpeed);
    SendStageAnalytics(StringUtils::GetAnalyticsBundleName(fullBundleName), "success", attempt, server, parameters);
}

// Expects the name already in its analytics form and passes it on as it is, whereas the success
// and processing variants take the full name. The loaded counter is not raised.
void SendFailedLoadAnalytics(std::string_view name, int attempt, std::string_view server,
                             std::string_view failureReason) {
    AnalyticsParameters parameters;
    parameters["failureReason"] = std::string(failureReason);
    SendStageAnalytics(name, "failure", attempt, server, parameters);
}

void SendFailedProcessingAnalytics(std::string_view fullBundleName, int attempt, std::string_view server) {
    SendFailedLoadAnalytics(StringUtils::GetAnalyticsBundleName(fullBundleName), attempt, server, "unusable");
}

}  // namespace CPBundleLoadingAnalytics

namespace CPLocalPrefs {
namespace {

// The flag suppresses only the writing; the callers have already put the text together.
void Note(bool logResult, std::string_view text) {
    if (logResult) ::Engine::Log::Info(Text::Concat(text, " at ", Time::Real()));
}

}  // namespace

// The accessors below use the key exactly as given and add no prefix, so callers should pass the
// result of this function: "loadedBundlesCounter" becomes "vexa.cp.loadedBundlesCounter".
std::string CreateKey(std::string_view name) { return Text::Concat("vexa.cp.", name); }

bool HasKey(std::string_view key, bool logResult) {
    const bool has = LocalPrefs::HasKey(key);
    Note(logResult,
         Text::Concat("CrossPromotion: HasKey (key = '", key, "') in local prefs: ", has ? "True" : "False"));
    return has;
}

void DeleteKey(std::string_view key, bool logResult) {
    LocalPrefs::DeleteKey(key);
    Note(logResult, Text::Concat("CrossPromotion: DeleteKey (key = '", key, "') in local prefs"));
}

int GetInt(std::string_view key, int defaultValue, bool logResult) {
    const int value = LocalPrefs::GetInt(key, defaultValue);
    Note(logResult, Text::Concat("LocalPrefs: Get Int32 key = '", key, "', value = '", value, "'"));
    return value;
}

void SetInt(std::string_view key, int value, bool logResult) {
    LocalPrefs::SetInt(key, value);
    Note(logResult, Text::Concat("LocalPrefs: Save Int32 to key = '", key, "', value = '", value, "'"));
}

// Booleans are stored as integers, and only 1 reads as true; any other stored number gives false.
// The default makes the same trip through an integer, so it comes back unchanged.
bool GetBool(std::string_view key, bool defaultValue, bool logResult) {
    const bool value = ConvertIntToBool(LocalPrefs::GetInt(key, ConvertBoolToInt(defaultValue)));
    Note(logResult,
         Text::Concat("LocalPrefs: Get Boolean key = '", key, "', value = '", value ? "True" : "False", "'"));
    return value;
}

void SetBool(std::string_view key, bool value, bool logResult) {
    LocalPrefs::SetInt(key, ConvertBoolToInt(value));
    Note(logResult,
         Text::Concat("LocalPrefs: Save Boolean to key = '", key, "', value = '", value ? "True" : "False", "'"));
}

std::string GetString(std::string_view key, std::string_view defaultValue, bool logResult) {
    std::string value = LocalPrefs::HasKey(key) ? LocalPrefs::GetBy(key) : std::string(defaultValue);
    // An entry that exists but holds empty text is treated like a missing one, so callers cannot
    // tell the two apart here.
    if (value.empty()) value = defaultValue;
    Note(logResult, Text::Concat("LocalPrefs: Get String key = '", key, "', value = '", value, "'"));
    return value;
}

void SetString(std::string_view key, std::string_view value, bool logResult) {
    LocalPrefs::SetBy(key, value);
    Note(logResult, Text::Concat("LocalPrefs: Save String to key = '", key, "', value = '", value, "'"));
}

// No stored text gives the caller's default, but text that does not yield all seven numbers gives
// the current time, so an unreadable entry looks as if it had just been written.
DateTime GetTimeOffset(std::string_view key, DateTime defaultValue, bool logResult) {
    const std::string text = GetString(key, {}, logResult);
    if (text.empty()) return defaultValue;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    if (std::sscanf(text.c_str(), "%d.%d.%d %d:%d:%d.%d", &year, &month, &day, &hour, &minute, &second, &millisecond) !=
        7)
        return DateTime::UtcNow();
    // The constructor takes whole seconds, so the milliseconds are added afterwards. The kind is
    // UTC to match SetCurrentTimeOffset, which writes UTC.
    return DateTime(year, month, day, hour, minute, second, DateTimeKind::Utc).AddMilliseconds(millisecond);
}

// The zero-padded layout is the one GetTimeOffset scans, so both must change together. A time part
// such as "07:08:09.045" reads back as 7, 8, 9 and 45, because %d takes leading zeros as decimal.
void SetCurrentTimeOffset(std::string_view key, bool logResult) {
    const DateTime now = DateTime::UtcNow();
    SetString(key,
              Text::Format("{0:0000}.{1:00}.{2:00} {3:00}:{4:00}:{5:00}.{6:000}", now.Year(), now.Month(), now.Day(),
                           now.Hour(), now.Minute(), now.Second(), now.Millisecond()),
              logResult);
}

void TriggerSaveToFile() { LocalPrefs::SaveInBackground(); }
int ConvertBoolToInt(bool value) { return value ? 1 : 0; }
bool ConvertIntToBool(int value) { return value == 1; }

}  // namespace CPLocalPrefs

}  // namespace Zelk::Legacy::CrossPromotion
