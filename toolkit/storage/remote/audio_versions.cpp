#include "toolkit/storage/remote/audio_versions.h"

#include <map>

#include "engine/base/log.h"
#include "engine/base/text/regex.h"
#include "toolkit/storage/state/prj_settings.h"
#include "toolkit/storage/state/settings_loading.h"

namespace Zelk::ToolKit::StorageServices {
namespace {

constexpr Version kLowestAppVersion{1, 0};

}  // namespace

void AudioVersions_r1::BundleVersions::Describe(Type<BundleVersions>& type) {
    type.Field("Name", &BundleVersions::Name).Field("Version", &BundleVersions::Version);
}

void AudioVersions_r1::AppBundleVersion::Describe(Type<AppBundleVersion>& type) {
    type.Field("AppVersion", &AppBundleVersion::AppVersion).Field("BundleVersions", &AppBundleVersion::BundleVersions);
}

void AudioVersions_r1::Describe(Type<AudioVersions_r1>& type) {
    type.Field("VersionOfFile", &AudioVersions_r1::VersionOfFile)
        .Field("VersionsInfo", &AudioVersions_r1::VersionsInfo);
}

bool AudioVersions_r1::AppBundleVersion::hasCopy(std::string_view name, std::size_t start_index) const {
    for (std::size_t index = start_index; index < BundleVersions.size(); ++index) {
        if (BundleVersions[index].Name == name) return true;
    }
    return false;
}

std::string AudioVersions_r1::AppBundleVersion::checkChars(const std::string& str) {
    static const Regex allowed("^[a-zA-Z0-9_]+$");
    return allowed.IsMatch(str) ? "" : "'" + str + "' Name must contain only letters, numbers and '_'";
}

std::string AudioVersions_r1::AppBundleVersion::CheckBundleNames() const {
    // Each name is counted once, so that a long list is checked in one pass rather than pair by pair.
    std::map<std::string_view, std::size_t> count;
    for (const AudioVersions_r1::BundleVersions& bundle : BundleVersions) ++count[bundle.Name];
    for (const AudioVersions_r1::BundleVersions& bundle : BundleVersions) {
        const std::string& name = bundle.Name;
        if (name.empty()) return "Empty bundle name!";
        if (std::string fault = checkChars(name); !fault.empty()) return fault;
        if (--count[name] > 0) return "Bundle with name '" + name + "' has copy!";
    }
    return {};
}

bool AudioVersions_r1::hasVersionCopy(const Version& version, std::size_t start_index) const {
    for (std::size_t index = start_index; index < VersionsInfo.size(); ++index) {
        if (VersionsInfo[index].GetAppVersion() == version) return true;
    }
    return false;
}

std::string AudioVersions_r1::CheckAppVersions() const {
    // Each version is read once and counted, so that a long file is checked in one pass rather than pair by pair.
    std::vector<Version> versions;
    versions.reserve(VersionsInfo.size());
    std::map<Version, std::size_t> count;
    for (const AppBundleVersion& entry : VersionsInfo) {
        if (entry.AppVersion.empty()) return "Empty version field!";
        const std::optional<Version> version = entry.GetAppVersion();
        if (!version || *version < kLowestAppVersion) return "Version '" + entry.AppVersion + "' is not correct!";
        versions.push_back(*version);
        ++count[*version];
    }
    for (std::size_t index = 0; index < VersionsInfo.size(); ++index) {
        if (--count[versions[index]] > 0) return "Version '" + VersionsInfo[index].AppVersion + "' has copy!";
    }
    return {};
}

std::string AudioVersions_r1::ErrorCheck() const {
    if (std::string fault = CheckAppVersions(); !fault.empty()) return fault;
    if (isEmpty()) return "Empty version info!!!";
    for (const AppBundleVersion& entry : VersionsInfo) {
        if (entry.BundleVersions.empty()) return "Empty bundle version information for version: " + entry.AppVersion;
    }
    for (const AppBundleVersion& entry : VersionsInfo) {
        if (std::string fault = entry.CheckBundleNames(); !fault.empty()) return fault;
    }
    return {};
}

void AudioVersionsEditor::Describe(Type<AudioVersionsEditor>& type) {
    type.Field("audioVersions", &AudioVersionsEditor::audioVersions);
}

AudioVersionsEditor& AudioVersionsEditor::instance() {
    static const std::shared_ptr<AudioVersionsEditor> loaded =
        SettingsLoading::LoadOrDefaults<AudioVersionsEditor>(subPath, assetFullName());
    return *loaded;
}

std::string AudioVersionsEditor::assetFullName() { return PrjSettings::GetAssetNameToActivePlatform(assetName); }

}  // namespace Zelk::ToolKit::StorageServices
