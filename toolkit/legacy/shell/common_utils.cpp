/*
 * Gathers small lookups for the older shell and the reflection data of its two behaviours. The
 * version and bundle-code functions pass straight through to AppInformation, so a change of the
 * version rules belongs there and not here.
 */
#include "toolkit/legacy/shell/common_utils.h"

#include "engine/base/type_name.h"
#include "engine/scene/resources.h"
#include "toolkit/core/system/system_utilities.h"
#include "toolkit/core/system/uri_utilities.h"
#include "toolkit/storage/state/app_information.h"

namespace Zelk::ToolKit {

Ref<SceneObject> TolvCommonUtils::LoadCustomizeTemplate(std::string_view customizePath) {
    // The custom template wins, and the default one is looked up just when no custom one exists.
    // For the path "a/b" the order is "custom/a/b", then "default/a/b".
    if (const Ref<SceneObject> custom = Resources::FindTemplate("custom/" + std::string(customizePath))) return custom;
    return Resources::FindTemplate("default/" + std::string(customizePath));
}

std::string TolvCommonUtils::appVersion() { return AppVersionPlugin::GetAppVersion(); }

std::string TolvCommonUtils::GetTypeForEnginePrefs(const std::type_info& type) {
    return "vexa_" + UnqualifiedName(type);
}

bool TolvCommonUtils::IsAppInstalled(std::string_view appId) {
    // The empty test comes first, so no URI is built for an empty id.
    return !appId.empty() && SystemUtilitiesProxy::AppIsInstalled(UriUtilities::GetAppLocalUri(appId));
}

// The build's settings read versions by the same rules.
Version TolvCommonUtils::GetAppVersion(std::string_view configVersion) {
    return AppInformation::GetAppVersion(configVersion);
}

int TolvCommonUtils::GetAppBundleCode(const Version& version) { return AppInformation::GetAppBundleCode(version); }

int TolvCommonUtils::GetAppBundleCode(std::string_view configVersion) {
    return AppInformation::GetAppBundleCode(configVersion);
}

int TolvCommonUtils::GetAssetBundleCode(const Version& version) { return AppInformation::GetAssetBundleCode(version); }

int TolvCommonUtils::GetAssetBundleCode(std::string_view configVersion) {
    return AppInformation::GetAssetBundleCode(configVersion);
}

void TolvFps::Describe(Type<TolvFps>& type) {
    type.Field("isShowFps", &TolvFps::isShowFps)
        .Field("updateInterval", &TolvFps::updateInterval)
        .Field("fontSize", &TolvFps::fontSize)
        .Field("fontColor", &TolvFps::fontColor);
}

void TolvSceneObjectUid::Describe(Type<TolvSceneObjectUid>& type) {
    type.Field("uid", &TolvSceneObjectUid::uid).Method("DestroyThis", &TolvSceneObjectUid::DestroyThis);
}

void TolvSceneObjectUid::OnAdded() {
    // The new component counts itself, so a size of 1 means that it is alone. The invoked name
    // must match the one registered in Describe.
    if (GetComponents<TolvSceneObjectUid>().size() > 1) Invoke("DestroyThis", 0);
}

}  // namespace Zelk::ToolKit
