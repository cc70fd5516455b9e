#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/base/text/date_time.h"
#include "engine/base/text/strings.h"
#include "toolkit/core/analytics/analytics_key.h"
#include "toolkit/core/logging/color_logger.h"
#include "toolkit/crosspromo/utils/names.h"
#include "toolkit/services/analytics/analytics_service.h"
#include "toolkit/services/remoteconfig/remote_config.h"
#include "toolkit/storage/state/promo_settings.h"

namespace Zelk::Legacy::CrossPromotion {

using ToolKit::AnalyticsKey;
using ToolKit::AnalyticsParameters;
using ToolKit::LogOptions;

/// Which animations a promo plays, and the pauses between them.
struct PromoAnimationSettings {
    bool useIntro = false;
    FloatInterval switchDelay;
    bool useBckg = false;
    FloatInterval bckgDelay;

    static void Describe(Type<PromoAnimationSettings>& type);

    bool disabled() const { return !useIntro && !useBckg; }
    bool useSwitchDelay() const { return useIntro && useBckg && switchDelay.max() > 0; }
    bool useBckgDelay() const { return bckgDelay.max() > 0; }
};

/// The promotion's remote values: keys of the topic "cp", looked up as "vexa_cp_" + name.
namespace CPRemoteSettings {

const AnalyticsKey& ConfigVersionKey();
const AnalyticsKey& BundleConfigVersionKey();
const AnalyticsKey& IsPayingUserKey();
const AnalyticsKey& UseSharedConfigKey();
const AnalyticsKey& ChangeListAlgorithmKey();
const AnalyticsKey& ShiftingValueKey();
const AnalyticsKey& BundleRequestDelayKey();
const AnalyticsKey& FullBundleAnalyticsKey();
const AnalyticsKey& ShowBundleStorageKey();
const AnalyticsKey& DeleteCachedBundlesKey();
const AnalyticsKey& LangLoadingDelaysKey();
const AnalyticsKey& IconAnalyticsKey();
const AnalyticsKey& IconAnimationKey();
const AnalyticsKey& PositionScrollKey();
const AnalyticsKey& BannerComeBackTimeKey();
const AnalyticsKey& BannerAnimationKey();
const AnalyticsKey& EnableCustomBannerKey();
const AnalyticsKey& EnablePgBeforeAsvKey();

bool GetIsPayingUserValue(bool defaultValue = false, bool cache = true);
bool GetUseSharedConfigValue(bool defaultValue = false, bool cache = true);
int GetChangeListAlgorithmValue(int defaultValue = 0, bool cache = true);
int GetShiftingValue(int defaultValue = 4, bool cache = true);
int GetBundleRequestDelayValue(int defaultValue = 300, bool cache = true);
bool GetExtendedBundleAnalyticsValue(bool defaultValue = false, bool cache = true);
std::string GetShowBundleStorageValue(std::string_view defaultValue = {}, bool cache = true);
bool GetDeleteCachedBundlesValue(bool defaultValue = false, bool cache = true);
std::string GetLangLoadingDelaysValue(std::string_view defaultValue = {}, bool cache = true);
std::string GetIconAnalyticsValue(std::string_view defaultValue = {}, bool cache = true);
std::string GetIconAnimationValue(std::string_view defaultValue = {}, bool cache = true);
int GetPositionScrollValue(int defaultValue = 0, bool cache = true);
int GetBannerComeBackTimeValue(int defaultValue = 600, bool cache = true);
std::string GetBannerAnimationValue(std::string_view defaultValue = {}, bool cache = true);
bool GetEnableCustomBannerAnalyticsValue(bool defaultValue = true, bool cache = true);
bool GetEnablePgBeforeAsvValue(bool defaultValue = false, bool cache = true);

/// Subscribes, on first use, to the remote configuration so that every value is read and kept once a client is in.
void EnsureSubscribed();
void UpdateRemoteConfigData();

/// "a=1, b=2": pieces at ",", each split at "=", spaces removed; a repeated key keeps its first value.
std::map<std::string, std::string> ParseStringValue(std::string_view text);
std::map<std::string, std::string> ParseRemoteSettingsString(std::string_view keyText);
bool TryParseBool(std::string_view text, bool& value);
bool TryParseInterval(std::string_view text, FloatInterval& interval);
template <class T>
bool TryParseEnum(std::string_view text, T& value) {
    if (text.empty()) return false;
    if (const auto number = Text::ParseInt(text)) {
        value = static_cast<T>(*number);
        return true;
    }
    const auto parsed = ParseEnum<T>(text);
    if (parsed) value = *parsed;
    return parsed.has_value();
}
std::vector<std::string> SplitWithoutEmptyEntries(std::string_view text, char separator);

}  // namespace CPRemoteSettings

/// The animation settings of icons and banners, parsed once from their remote values.
namespace CPAnimRemoteSettings {

const PromoAnimationSettings& iconSettings();
const PromoAnimationSettings& bannerSettings();
bool tieIconAnimToVisibility();
float visibilityProportion();
PromoAnimationSettings ParseAnimationKey(std::string_view remoteValue, bool isIcon);
/// Forgets what was parsed, so that the next request reads the remote values again.
void Reset();

}  // namespace CPAnimRemoteSettings

/// The settings of the icons' visibility analytics.
namespace CPIconRemoteSettings {

enum class BoundsType { Collider = 0, Visual = 1 };

void ParseAnalyticsKey();
float visibilityProportion();
float visibilityMinTime();
BoundsType visibilityBoundsType();
bool enableTestDrawBounds();
bool enableVisibilityAnalytics();
void Reset();

}  // namespace CPIconRemoteSettings

/// The promotion's analytics events, named "vexa_goo_cp_" + name.
namespace CPAnalytics {

const std::string& IconEvent();
const std::string& BannerCustomEvent();
const std::string& BannerScrollEvent();
const std::string& BannerAdsEvent();
const std::string& LoadingConfigEvent();
const std::string& LoadingBundlesEvent();

std::string CreateStoreSpecificKey(std::string_view name);
AnalyticsKey CreateStoreSpecificAnalyticsKey(std::string_view name);
std::string CreateTestStoreSpecificKey(std::string_view name);
AnalyticsKey CreateTestStoreSpecificAnalyticsKey(std::string_view name);

void SendEvent(std::string_view eventName, const AnalyticsParameters& eventData, const LogOptions& logOptions);
void SendEvent(std::string_view eventName, const AnalyticsParameters& eventData, bool canLog, Color logColor);

}  // namespace CPAnalytics

/// How well the promo bundles download, counted across runs.
namespace CPBundleLoadingAnalytics {

void SendAnalyticsFromPreviousSession();
void IncreaseBundlesToLoadCounter();
void SendSuccessfulLoadAnalytics(std::string_view fullBundleName, int attempt, std::string_view server,
                                 std::string_view downloadSpeed);
void SendFailedProcessingAnalytics(std::string_view fullBundleName, int attempt, std::string_view server);
void SendFailedLoadAnalytics(std::string_view analyticsBundleName, int attempt, std::string_view server,
                             std::string_view failureReason);
void SendStageAnalytics(std::string_view analyticsBundleName, std::string_view stage, int attempt,
                        std::string_view server, AnalyticsParameters otherParams = {});
/// The rate text for so many bundles to load and so many loaded.
std::string SuccessRate(int toLoad, int loaded);

}  // namespace CPBundleLoadingAnalytics

/// The promotion's entries of the local preference file, under "vexa.cp.".
namespace CPLocalPrefs {

inline constexpr const char* TimeFormat = "yyyy.MM.dd HH:mm:ss.fff";

std::string CreateKey(std::string_view name);
bool HasKey(std::string_view key, bool logResult = false);
void DeleteKey(std::string_view key, bool logResult = false);
int GetInt(std::string_view key, int defaultValue = 0, bool logResult = false);
void SetInt(std::string_view key, int value, bool logResult = false);
bool GetBool(std::string_view key, bool defaultValue = false, bool logResult = false);
void SetBool(std::string_view key, bool value, bool logResult = false);
std::string GetString(std::string_view key, std::string_view defaultValue = {}, bool logResult = false);
void SetString(std::string_view key, std::string_view value, bool logResult = false);
DateTime GetTimeOffset(std::string_view key, DateTime defaultValue, bool logResult = false);
void SetCurrentTimeOffset(std::string_view key, bool logResult = false);
void TriggerSaveToFile();
int ConvertBoolToInt(bool value);
bool ConvertIntToBool(int value);

}  // namespace CPLocalPrefs

/// The promotion's log switches of the app settings.
namespace PromoLogs {

const ToolKit::PromoSettings& Settings();
/// Writes "source: parts" when the switch is on.
void Write(const LogOptions& options, ToolKit::ColorLogger::MessageType type, std::string_view source,
           std::string_view text);

}  // namespace PromoLogs

}  // namespace Zelk::Legacy::CrossPromotion
