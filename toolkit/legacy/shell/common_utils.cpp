#include "toolkit/legacy/shell/common_utils.h"

#include "engine/base/math/scalar.h"
#include "engine/base/text/regex.h"
#include "engine/base/text/strings.h"
#include "engine/base/type_name.h"
#include "engine/scene/resources.h"
#include "toolkit/core/system/system_utilities.h"
#include "toolkit/core/system/uri_utilities.h"

namespace Zelk::ToolKit {
namespace {

constexpr Version kDefaultAppVersion{1, 0, 0, 1};
constexpr int kDefaultAssetBundleCode = 1000;
// The highest value of each number before it carries into the next.
constexpr int kMaxRevision = 999;
constexpr int kMaxBuild = 99;
constexpr int kMaxMinor = 9;

}  // namespace

Ref<SceneObject> TolvCommonUtils::LoadCustomizeTemplate(std::string_view customizePath) {
    if (const Ref<SceneObject> custom = Resources::FindTemplate("custom/" + std::string(customizePath))) return custom;
    return Resources::FindTemplate("default/" + std::string(customizePath));
}

std::string TolvCommonUtils::appVersion() { return AppVersionPlugin::GetAppVersion(); }

std::string TolvCommonUtils::GetTypeForEnginePrefs(const std::type_info& type) {
    return "vexa_" + UnqualifiedName(type);
}

bool TolvCommonUtils::IsAppInstalled(std::string_view appId) {
    return !appId.empty() && SystemUtilitiesProxy::AppIsInstalled(UriUtilities::GetAppLocalUri(appId));
}

Version TolvCommonUtils::GetAppVersion(std::string_view configVersion) {
    static const Regex digitsAndDots(R"(^([\d\.]+)$)");
    if (!digitsAndDots.IsMatch(configVersion)) return kDefaultAppVersion;
    std::optional<Version> read = Version::Parse(configVersion);
    if (!read) {
        Log::Error("TolvCommonUtils: GetAppVersion: version parsing error!");
        return kDefaultAppVersion;
    }
    Version version{Math::Max(read->major, 1), Math::Max(read->minor, 0), Math::Max(read->build, 0),
                    Math::Max(read->revision, 1)};
    // Each carry adds exactly one, however far the number overflows.
    if (version.revision > kMaxRevision) {
        ++version.build;
        version.revision = 0;
    }
    if (version.build > kMaxBuild) {
        ++version.minor;
        version.build = 0;
    }
    if (version.minor > kMaxMinor) {
        ++version.major;
        version.minor = 0;
    }
    return version;
}

int TolvCommonUtils::GetAppBundleCode(const Version& version) {
    return version.major * 1000000 + version.minor * 100000 + version.build * 1000 + version.revision;
}

int TolvCommonUtils::GetAppBundleCode(std::string_view configVersion) {
    return GetAppBundleCode(GetAppVersion(configVersion));
}

int TolvCommonUtils::GetAssetBundleCode(const Version& version) {
    return version.major * 1000 + version.minor * 100 + version.build;
}

int TolvCommonUtils::GetAssetBundleCode(std::string_view configVersion) {
    const std::vector<std::string> parts = Text::Split(configVersion, '.');
    if (parts.size() != 3 && parts.size() != 4) return kDefaultAssetBundleCode;
    const std::optional<int> build = Text::ParseInt(parts[2]);
    const std::optional<int> minor = Text::ParseInt(parts[1]);
    const std::optional<int> major = Text::ParseInt(parts[0]);
    if (!build || !minor || !major) return kDefaultAssetBundleCode;
    int a = Math::Abs(*build);
    int b = Math::Abs(*minor);
    int c = Math::Abs(*major);
    if (a > kMaxBuild) {
        ++b;
        a = 0;
    }
    if (b > kMaxMinor) {
        ++c;
        b = 0;
    }
    return c * 1000 + b * 100 + a;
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
    if (GetComponents<TolvSceneObjectUid>().size() > 1) Invoke("DestroyThis", 0);
}

}  // namespace Zelk::ToolKit
