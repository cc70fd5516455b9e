#include "toolkit/storage/state/app_information.h"

#include <cstdlib>

#include "engine/base/text/regex.h"
#include "engine/base/text/strings.h"
#include "toolkit/storage/state/app_config.h"

namespace Zelk::ToolKit {
namespace {

constexpr const char* kDefaultBundleVersion = "1.0.0.0";
constexpr Version kDefaultAppVersion{1, 0, 0, 1};
constexpr int kDefaultAssetBundleCode = 1000;
// Where each part of a version carries into the next.
constexpr int kMaxRevision = 999;
constexpr int kMaxBuild = 99;
constexpr int kMaxMinor = 9;

}  // namespace

void AppInformation::Describe(Type<AppInformation>& type) {
    type.Field("_productNames", &AppInformation::productNames_)
        .Field("_activeAppType", &AppInformation::activeAppType_)
        .Field("_bundleVersions", &AppInformation::bundleVersions_)
        .Field("_prerenderedIcon", &AppInformation::prerenderedIcon)
        .Field("_shortBundleIds", &AppInformation::shortBundleIds_)
        .Field("_prefixBundleId", &AppInformation::prefixBundleId_)
        .Field("_appTag", &AppInformation::appTag)
        .Field("_googleProjectNumber", &AppInformation::googleProjectNumber_)
        .Field("_splitBinary", &AppInformation::splitBinary_);
}

std::string AppInformation::companyName() const { return AppConfig::GetCompanyName(); }

std::string AppInformation::productName() {
    if (!productNames_.ContainsKey(activeAppType_)) productNames_.Add(activeAppType_, AppConfig::DefaultProductName);
    return productNames_.at(activeAppType_);
}

void AppInformation::UpdateAppTag(std::string_view tag) {
    if (!tag.empty() && appTag.empty()) appTag = tag;
}

std::string AppInformation::bundleVersion() {
    if (!bundleVersions_.ContainsKey(activeAppType_)) bundleVersions_.Add(activeAppType_, kDefaultBundleVersion);
    return bundleVersions_.at(activeAppType_);
}

void AppInformation::SetBundleVersion(std::string_view version) {
    bundleVersions_[activeAppType_] = GetAppVersion(version).ToString();
}

Version AppInformation::GetAppVersion(std::string_view text) {
    static const Regex pattern(AppConfig::BundleVersionPattern);
    if (!pattern.IsMatch(text)) return kDefaultAppVersion;
    std::optional<Version> parsed = Version::Parse(text);
    if (!parsed) {
        Log::Error("TolvCommonUtils: GetAppVersion: version parsing error!");
        return kDefaultAppVersion;
    }
    Version version = *parsed;
    version.major = std::max(version.major, 1);
    version.minor = std::max(version.minor, 0);
    version.build = std::max(version.build, 0);
    version.revision = std::max(version.revision, 1);
    if (version.revision > kMaxRevision) {
        version.revision = 0;
        ++version.build;
    }
    if (version.build > kMaxBuild) {
        version.build = 0;
        ++version.minor;
    }
    if (version.minor > kMaxMinor) {
        version.minor = 0;
        ++version.major;
    }
    return version;
}

int AppInformation::GetAppBundleCode(const Version& version) {
    return version.major * 1'000'000 + version.minor * 100'000 + version.build * 1'000 + version.revision;
}

int AppInformation::GetAssetBundleCode(const Version& version) {
    return version.major * 1'000 + version.minor * 100 + version.build;
}

int AppInformation::GetAssetBundleCode(std::string_view text) {
    const std::vector<std::string> parts = Text::Split(text, '.');
    if (parts.size() != 3 && parts.size() != 4) return kDefaultAssetBundleCode;
    std::array<int, 3> numbers{};
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        const std::optional<int> number = Text::ParseInt(parts[index]);
        if (!number) return kDefaultAssetBundleCode;
        numbers[index] = std::abs(*number);
    }
    const int build = numbers[2];
    const int minor = numbers[1] + (build > kMaxBuild ? 1 : 0);
    const int major = numbers[0] + (minor > kMaxMinor ? 1 : 0);
    return major * 1'000 + (minor <= kMaxMinor ? minor * 100 : 0) + (build <= kMaxBuild ? build : 0);
}

std::string AppInformation::GetLowerInvariantPrefixBundleId() const { return Text::ToLower(prefixBundleId()); }

void AppInformation::FillEmptyShortIds() {
    if (!shortBundleIds_.empty()) return;
    for (const TolvaneAppType type : {TolvaneAppType::freemium, TolvaneAppType::paid, TolvaneAppType::free}) {
        shortBundleIds_.Add(type, std::string(AppConfig::DefaultProductName) + EnumName(type));
    }
}

std::string AppInformation::GetShortBundleId(TolvaneAppType type) {
    FillEmptyShortIds();
    return shortBundleIds_.at(type);
}

std::string AppInformation::GetBundleIdentifier(TolvaneAppType type) {
    const std::string prefix = GetPrefixBundleId(type);
    if (shortBundleIds_.empty()) return prefix + ".*";
    const std::string& shortId = shortBundleIds_[type];
    return prefix + "." + (shortId.empty() ? "*" : shortId);
}

bool AppInformation::IsCurrentAppProduct(std::string_view shortId) {
    FillEmptyShortIds();
    for (const TolvaneAppType type : {TolvaneAppType::free, TolvaneAppType::freemium, TolvaneAppType::paid}) {
        const std::string* own = shortBundleIds_.Find(type);
        if (own && *own == shortId) return true;
    }
    return false;
}

bool AppInformation::splitBinary() {
    if (splitBinary_.empty()) SetValueForEnumKeys(splitBinary_, false);
    const bool* split = splitBinary_.Find(activeAppType_);
    return split && *split;
}

void AppInformation::SetSplitBinary(bool split) {
    if (splitBinary_.empty()) SetValueForEnumKeys(splitBinary_, false);
    splitBinary_[activeAppType_] = split;
}

}  // namespace Zelk::ToolKit
