/*
 * Looks up the app's remote values, each under a key made of a prefix, a topic and an action.
 * Simple values go straight to RemoteConfig with a constant default. Documents take a longer path:
 * the shipped file is read as a fallback, RemoteConfig is asked with that text as the default, and
 * the first text that parses becomes the record. The getters share one set of keys, whose prefix
 * is settled when the first getter runs.
 */
#include "app/core/settings/remote_manager.h"

#include "app/core/app.h"
#include "app/core/flow/learning_flow.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/serializer.h"
#include "toolkit/core/configuration/data_path.h"
#include "toolkit/menus/rate_app/rate_app_remote_settings.h"
#include "toolkit/services/remoteconfig/remote_config.h"

namespace Zelk::Quorvane::QuorvaneRemoteManager {
namespace {

using ToolKit::AnalyticsKey;
using ToolKit::RemoteConfig;

// Gives the last argument of Key a readable name; keys made without it are not per store.
constexpr bool kPerStore = true;

/// The keys are made once, when first asked for, so the project settings must be set by then.
struct Keys {
    AnalyticsKey rateAppFirstLaunchMinigamesCountKey;
    AnalyticsKey rateAppDefaultLaunchMinigamesCountKey;
    AnalyticsKey islandCrossPromosCountKey;
    AnalyticsKey tutorialVideoShowStatus;
    AnalyticsKey starsCollectingConfigKey;
    AnalyticsKey surveyQuestionsListKey;
    AnalyticsKey surveyCloseButtonShowStatusKey;
    AnalyticsKey surveyAnimationStatusKey;
    AnalyticsKey rateAppSettings;
    AnalyticsKey selectionSceneSettingsKey;
    AnalyticsKey gameRoomLettersFlowConfigKey;
    AnalyticsKey gameRoomSyllablesFlowConfigKey;
    AnalyticsKey mainMapTypeKey;
    AnalyticsKey bannerSceneEnabledKey;
    AnalyticsKey intetsitialSceneEnabledKey;
};

// With RemoteSettingsMode at Platform, Key(Toolkit, "rw", "rateUs") is built from "vexa_qrv", "rw"
// and "rateUs", and is not per store.
AnalyticsKey Key(KeyType type, std::string_view topic, std::string_view action, bool perStore = false) {
    return AnalyticsKey(GetRemotePrefix(type), topic, action, perStore);
}

const Keys& TheKeys() {
    using enum KeyType;
    // Designated initialisers must follow the order of the fields in Keys, so a new key goes in at
    // the same place in both lists.
    static const Keys keys{
        .rateAppFirstLaunchMinigamesCountKey = Key(Toolkit, "rw", "firstRate", kPerStore),
        .rateAppDefaultLaunchMinigamesCountKey = Key(Toolkit, "rw", "rate", kPerStore),
        .islandCrossPromosCountKey = Key(Application, "cp", "maxCountOnIsland", kPerStore),
        .tutorialVideoShowStatus = Key(Application, "mn", "videoShowStatus", kPerStore),
        .starsCollectingConfigKey = Key(Application, "gp", "starsCollectingConfig", kPerStore),
        .surveyQuestionsListKey = Key(Application, "pu", "surveySlidesConfig", kPerStore),
        .surveyCloseButtonShowStatusKey = Key(Application, "pu", "surveyCloseButtonShowStatus", kPerStore),
        .surveyAnimationStatusKey = Key(Application, "pu", "surveyAnimationStatus", kPerStore),
        .rateAppSettings = Key(Toolkit, "rw", "rateUs"),
        .selectionSceneSettingsKey = Key(Application, "sc", "selectionSceneConfig"),
        .gameRoomLettersFlowConfigKey = Key(Application, "sc", "gameRoomLettersFlowConfig"),
        .gameRoomSyllablesFlowConfigKey = Key(Application, "sc", "gameRoomSyllablesFlowConfig"),
        .mainMapTypeKey = Key(Application, "sc", "lineMapType"),
        .bannerSceneEnabledKey = Key(Application, "ad", "BannerSettings"),
        .intetsitialSceneEnabledKey = Key(Application, "ad", "InterstitialSettings"),
    };
    return keys;
}

constexpr std::string_view kDefaultMapType = "DefaultMainMap";
constexpr int kDefaultIslandCrossPromos = 2;
constexpr int kDefaultFirstRateLaunches = 2;
constexpr int kDefaultRateLaunches = 4;
// Has the same shape as the remote value, a list of language and flag, because callers receive
// either one as raw text.
constexpr std::string_view kPreloadedVideoStatus = R"([{"Lang":"en","Value":false},{"Lang":"zh","Value":false}])";

// These names begin with a slash because pathDefaultConfigs ends without one: the banner file ends
// up under "Configs/Configs/Ads/BannerSceneConfig.json".
constexpr std::string_view kStarsConfig = "/DefaultStarsCollectionConfig.json";
constexpr std::string_view kSurveyConfig = "/DefaultSurveyConfig.json";
constexpr std::string_view kRateAppConfig = "/DefaultRateAppConfig.json";
constexpr std::string_view kSelectionSceneConfig = "/DefaultSelectionSceneConfig.json";
constexpr std::string_view kLettersFlowConfig = "/NewGameRoom/DefaultLettersFlow.json";
constexpr std::string_view kSyllablesFlowConfig = "/NewGameRoom/DefaultSyllablesFlow.json";
constexpr std::string_view kBannerConfig = "/Ads/BannerSceneConfig.json";
constexpr std::string_view kInterstitialConfig = "/Ads/InterstitialSceneConfig.json";

// A missing file does not stop the caller: it yields an empty text, which Parse then tries like
// the others.
std::string DefaultDocument(std::string_view name) {
    return GetDefaultConfig(pathDefaultConfigs() + std::string(name));
}

/// A text that is no such record, remote or shipped, is logged and gives way to the next: the remote value, the
/// shipped document, an empty record.
template <class T>
T Parse(std::string_view what, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        try {
            // A text can be turned down in two ways: an empty optional simply moves the loop on,
            // while an Error is logged below first. Exceptions of other types leave the function.
            if (std::optional<T> record = DataJson::Deserialize<T>(text, what)) return std::move(*record);
        } catch (const Error& error) {
            Log::Error(fmt::format("The remote value {} cannot be read, and its shipped default is used: {}", what,
                                   error.what()));
        }
    }
    // Reached when no text gave a record. The caller then gets the initial values of the struct,
    // for example a BannerSceneEnabledConfig with an empty list.
    return T{};
}

/// The remote document, or the shipped one if there is none.
template <class T>
T Document(const AnalyticsKey& key, std::string_view defaultFile) {
    const std::string fallback = DefaultDocument(defaultFile);
    // The fallback is passed twice for two different cases. As the default of GetString it covers
    // a value that is not set remotely; as the second text it covers a remote value that is set
    // but cannot be parsed.
    return Parse<T>(key.ToStringWithoutStore(), {RemoteConfig::GetString(key, fallback), fallback});
}

}  // namespace

// The results are dropped, as the calls matter for the look-ups they make in RemoteConfig. The
// first one also builds all the keys, so the project settings must be in place before this runs.
void PreloadValues() {
    GetSurveyCloseButtonShowStatus();
    GetSurveyQuestions();
    GetIslandCrossPromosCount();
    GetInterstitialSceneConfig();
    GetBannerSceneConfig();
    // This getter has no default of its own, so the preload has to bring one.
    GetTutorialVideoShowStatusConfig(kPreloadedVideoStatus);
    GetSelectionScenePreferences();
}

// The text is returned as it came; whoever uses it must cope with a map type it does not know.
std::string GetDefaultMapType() { return RemoteConfig::GetString(TheKeys().mainMapTypeKey, kDefaultMapType); }

SelectionSceneSettings GetSelectionScenePreferences() {
    return Document<SelectionSceneSettings>(TheKeys().selectionSceneSettingsKey, kSelectionSceneConfig);
}

StarsCountingConfig GetStarsCountingConfig() {
    return Document<StarsCountingConfig>(TheKeys().starsCollectingConfigKey, kStarsConfig);
}

int GetIslandCrossPromosCount() {
    return RemoteConfig::GetInteger(TheKeys().islandCrossPromosCountKey, kDefaultIslandCrossPromos);
}

BannerSceneEnabledConfig GetBannerSceneConfig() {
    return Document<BannerSceneEnabledConfig>(TheKeys().bannerSceneEnabledKey, kBannerConfig);
}

InterstitialSceneEnabledConfig GetInterstitialSceneConfig() {
    return Document<InterstitialSceneEnabledConfig>(TheKeys().intetsitialSceneEnabledKey, kInterstitialConfig);
}

LearningFlowContainer GetGameRoomLettersFlow() {
    return Document<LearningFlowContainer>(TheKeys().gameRoomLettersFlowConfigKey, kLettersFlowConfig);
}

LearningFlowContainer GetGameRoomSyllableFlow() {
    return Document<LearningFlowContainer>(TheKeys().gameRoomSyllablesFlowConfigKey, kSyllablesFlowConfig);
}

SurveySlidesConfig GetSurveyQuestions() {
    const AnalyticsKey& key = TheKeys().surveyQuestionsListKey;
    // Unlike in Document, the shipped survey is not given to RemoteConfig as the default; it is
    // only the second text that Parse tries.
    const std::string remote = RemoteConfig::GetString(key, "");
    return Parse<SurveySlidesConfig>(key.ToStringWithoutStore(), {remote, DefaultDocument(kSurveyConfig)});
}

// The two switches fall back to opposite values: the close button to false, the animation to true.
bool GetSurveyCloseButtonShowStatus() { return RemoteConfig::GetBool(TheKeys().surveyCloseButtonShowStatusKey, false); }
bool GetSurveyAnimationStatus() { return RemoteConfig::GetBool(TheKeys().surveyAnimationStatusKey, true); }

std::string GetTutorialVideoShowStatusConfig(std::string_view defaultValue) {
    return RemoteConfig::GetString(TheKeys().tutorialVideoShowStatus, defaultValue);
}

// Follows the same order as Document, remote text and then shipped text, but has its own loop
// because this record is read with RecordJson and not with DataJson. If both texts fail, the
// caller gets a default record.
ToolKit::RateAppRemoteSettings GetRateAppPreferences() {
    const AnalyticsKey& key = TheKeys().rateAppSettings;
    const std::string fallback = DefaultDocument(kRateAppConfig);
    // The braced list holds its own copies of both strings and lives until the loop ends, so the
    // reference stays valid throughout.
    for (const std::string& text : {RemoteConfig::GetString(key, fallback), fallback}) {
        try {
            if (auto settings = RecordJson::FromJson<ToolKit::RateAppRemoteSettings>(text)) return *settings;
        } catch (const Error& error) {
            Log::Error(fmt::format("The remote value {} cannot be read: {}", key.ToStringWithoutStore(), error.what()));
        }
    }
    return {};
}

int GetRateWindowFirstLaunchMinigamesCount() {
    return RemoteConfig::GetInteger(TheKeys().rateAppFirstLaunchMinigamesCountKey, kDefaultFirstRateLaunches);
}

int GetRateWindowDefaultLaunchMinigamesCount() {
    return RemoteConfig::GetInteger(TheKeys().rateAppDefaultLaunchMinigamesCountKey, kDefaultRateLaunches);
}

// There are four possible results: "vexa", "app", "vexa_qrv" and "app_qrv". The suffix depends on
// RemoteSettingsMode, not on ProjectTarget, and is left out when there are no settings yet. Keys
// that exist already keep the prefix they were made with.
std::string GetRemotePrefix(KeyType type) {
    std::string prefix = type == KeyType::Toolkit ? "vexa" : "app";
    if (App::HasQuorvaneSettings() &&
        App::QuorvaneSettings().servicesSettings.RemoteSettingsMode == QuorvaneProjectStatus::Platform) {
        prefix += "_qrv";
    }
    return prefix;
}

// Nothing is put between the two parts, so the result relies on StreamingPath ending in a
// separator.
std::string pathDefaultConfigs() { return DataPathStringExtension::StreamingPath() + "Configs/Configs"; }

std::string GetDefaultConfig(const std::string& filePath) { return Files::ReadText(filePath).value_or(""); }

}  // namespace Zelk::Quorvane::QuorvaneRemoteManager
