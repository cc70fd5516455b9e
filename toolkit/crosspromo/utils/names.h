#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math/vector.h"
#include "engine/base/reflection.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Legacy::CrossPromotion {

using ToolKit::TolvaneAppUILang;

/// The fixed names of promo bundles, their objects and the gallery.
namespace CrossConstants {

inline constexpr const char* DefaultPrefabBundleName = "prefab";
inline constexpr const char* DefaultIcoBundleName = "ico";
inline constexpr const char* DefaultBannerBundleName = "banner";
/// The square that an icon is fitted into, and its depth.
inline const Vector3 IcoBaseSize{800, 800, 10};
inline constexpr const char* IcoTouchCtrlObjName = "TOUCH_CTRL";
inline constexpr const char* PromoScalingContainerObjName = "CTRL";
inline constexpr const char* IcoLeftTopAnchorObjPath = "Bounds/left_top";
inline constexpr const char* IcoRightBottomAnchorObjPath = "Bounds/right_bottom";
inline constexpr const char* IcoMainAnimObjName = "ICO_CTRL";
inline constexpr const char* BannerMainAnimObjName = "BANNER_CTRL";
inline constexpr const char* ScenariosPObjName = "Scenarios";
inline constexpr const char* ExcludedObjectsSuffix = "_excl";
inline constexpr const char* ExcludedObjectGroupSuffix = "_exclgr";
inline constexpr ToolKit::TolvaneAppUIViewMode BannerUiViewMode = ToolKit::TolvaneAppUIViewMode::CrossPromotionView;
inline constexpr const char* BannerOpenAppLinkName = "button_open_app_link";
inline constexpr const char* AnimIntroClipName = "intro";
inline constexpr const char* AnimBackgroundClipName = "background";
inline constexpr bool DefaultAnimAutoIntro = true;
inline constexpr bool DefaultAnimAutoBackground = true;
inline constexpr bool DefaultAnimStartWithIntro = true;
inline constexpr float DefaultAnimMinDelay = 2.0f;
inline constexpr float DefaultAnimMaxDelay = 5.0f;
/// The extension of the engine's bundle files.
inline constexpr const char* AssetBundleSuffix = ".bundle";
inline constexpr const char* BundleLoaderSceneObjectName = "cp_loader";
/// Seconds: seven days.
inline constexpr int ClearCacheDelay = 604800;

}  // namespace CrossConstants

/// The value name of a language, lower-cased as bundle and object names write it.
std::string LowerLanguageName(TolvaneAppUILang language);
/// The store's value name as this build sees it: "google".
std::string StoreValueName();

/// Reads the parts of a bundle name (store, "prefab", app tag, type, code, language) and builds object names.
namespace StringUtils {

inline constexpr const char* PrefabBundlePrefix = "prefab-";

/// Just after the first occurrence; -1 when either is empty or the word is absent.
int LastLetterInWordIndex(std::string_view sentence, std::string_view word);
std::string GetAppTag(std::string_view fullBundleName);
std::string GetBundleNameWithoutAppTag(std::string_view fullBundleName);
std::string GetAppTagAndBundleType(std::string_view fullBundleName);
TolvaneAppUILang GetLangFromBundleName(std::string_view bundleName);
std::string GetBundleVersion(std::string_view fullBundleName);
/// -1 without a second piece, 0 when it is no integer.
int GetBundleRevisionFromBundleCode(std::string_view bundleCode);
int GetBundleRevisionFromBundleName(std::string_view fullBundleName);
std::string GetAnalyticsBundleName(std::string_view fullBundleName);
std::string GetBundleLoaderSceneObjectName(std::string_view fullBundleName);
std::string GetBundleLoaderSceneObjectName(std::string_view bundleAppAndType, TolvaneAppUILang lang);
std::string GetPrefabObjName(std::string_view appTag, TolvaneAppUILang lang, std::string_view bundleType);
std::string GetIconObjName(std::string_view appTag, TolvaneAppUILang lang);
std::string GetBannerObjName(std::string_view appTag, TolvaneAppUILang lang);

/// Whether a piece of a downloaded list can stand in a request path or a cache folder's name: not empty, no
/// separator, no "..", nothing but letters, digits, "-", "_" and ".".
bool IsSafePathPart(std::string_view part);

}  // namespace StringUtils

/// A pause drawn between two bounds, in seconds.
class FloatInterval {
public:
    FloatInterval() = default;
    explicit FloatInterval(float value) : _min(value), _max(value) {}
    FloatInterval(float a, float b) : _min(a < b ? a : b), _max(a < b ? b : a) {}

    static void Describe(Type<FloatInterval>& type);

    float min() const { return _min; }
    float max() const { return _max; }
    float GetRandomValue() const;
    std::string ToString() const;

private:
    float _min = 0;
    float _max = 0;
};

/// The bundle revisions that this app can show, and which of them may carry animation scripts.
namespace PromoBundleRevisions {

inline constexpr int CurrentScenarioVersion = 1;

struct RevisionRelations {
    std::optional<std::vector<int>> _supportedScenarioVersions;

    bool providesScenarioSupport() const { return _supportedScenarioVersions.has_value(); }
    bool supportsCurrentScenario() const;
};

bool IsRevisionSupported(int bundleRevision);
bool DoesRevisionSupportScenario(int bundleRevision);

}  // namespace PromoBundleRevisions

/// Short labels of where a download came from and why it failed, for the download analytics.
namespace CrossStorageUtils {

std::string GetCurrentStorageType();
std::string GetStorageTypeFromUrl(std::string_view url);
std::string ParseOvhAccount(std::string_view inputString);
std::string ParseOvhStorage(std::string_view inputString);
std::string BuildOvhString(std::string_view storage, std::string_view account);
std::string GetOvhStorage(std::string_view input);
std::string GetStorageAccount();
/// The status code's digits and a reason word: "404NotFound", "0NoInternet".
std::string ParseErrorFromServerResponse(int statusCode, std::string_view errorMessage);
std::string GetFailureReason(int statusCode, std::string_view errorMessage);
std::optional<std::string> GetFailureByStatusCode(int statusCode);
/// The account whose name is replaced by the brand's; when empty, the object store's configured account.
std::string& MakersAccount();

}  // namespace CrossStorageUtils

}  // namespace Zelk::Legacy::CrossPromotion
