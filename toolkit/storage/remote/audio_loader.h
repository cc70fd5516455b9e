#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/storage/remote/audio_versions.h"
#include "toolkit/storage/remote/downloading_progress.h"

/// Downloads audio bundles in the version that the versions file names for this app, and keeps them in memory and on
/// the disk. A newer versions file is fetched when the remote values announce one.
namespace Zelk::ToolKit::StorageServices::AudioLoader {

/// App versions up to this one are never used.
inline constexpr Version MinVersion{0, 0, 0};

/// Once.
void Init();
bool& isInited();
/// Whether the versions file in force is known to be the newest.
bool& isUpdated();
/// The folder of this app's bundles in the store.
std::string basePath();

/// None if the versions file does not know the bundle. Asking again gives the same download, even a failed one.
std::shared_ptr<DownloadingProgress> GetAssetBundle(const std::string& bundleName, int attempts, float attemptsDelay);
std::shared_ptr<RestRequest> CreateRestRequest(std::string_view path, Hash128 hash128, std::uint32_t crc);

/// That of the highest entry, up to the app's version, that lists the bundle; -1 if there is none.
int GetBundleVersion(std::string_view bundleName);
int GetHighestSupportedBundleVersion(const Version& appVersion, std::string_view bundleName);
/// `MinVersion` if there is none.
Version GetHighestSupportedAppVersion(const Version& maxVersion, bool includeMaxVersion);

using VersionIndex = std::map<Version, AudioVersions_r1::AppBundleVersion>;
/// Rebuilds the index. Throws `FormatError`, and changes nothing, if a version cannot be read or occurs twice.
const VersionIndex& CacheAppBundleVersions(const std::vector<AudioVersions_r1::AppBundleVersion>& versions);

void UpdateRemoteSettingsValue();
void OnLoadedNewConfig(const RestResponse<>& response);
void OnBundleDownloaded(DownloadingProgress& progress);

}  // namespace Zelk::ToolKit::StorageServices::AudioLoader
