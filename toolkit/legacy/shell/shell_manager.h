#pragma once

// The entry of the older shell: it starts the remote configuration, keeps four lists of its bundles (all, cached, not
// cached, new) and downloads them. The app itself never starts it; a host does, with `ShellManager::Init`.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"
#include "toolkit/legacy/shell/shell_config.h"
#include "toolkit/storage/remote/downloading_progress.h"

namespace Zelk::ToolKit::Shell {

using StorageServices::DownloadingProgress;
/// The configuration's own records, or the plain record of a finished download.
using BundleList = std::vector<std::shared_ptr<const BundleInfo>>;

class ShellManager {
public:
    /// The preference that keeps the new bundles between runs.
    static constexpr const char* L_NEW = "SM_L_N";
    /// Seconds between two attempts of a download.
    static constexpr float kRetryDelay = 20;

    /// Once: the version table, then the configuration.
    static void Init();
    /// None for a record that is not in the configuration.
    static std::shared_ptr<DownloadingProgress> DownloadBundle(const BundleInfo* bundleInfo, int attempts);

    /// Absent until the first configuration.
    static const std::optional<BundleList>& All();
    static const std::optional<BundleList>& Downloaded();
    static const std::optional<BundleList>& NotDownloaded();
    static const std::optional<BundleList>& New();
    /// After the lists were rebuilt.
    static Event<>& OnUpdated();

    /// "null", "empty", or a line for each record.
    static std::string ListToDebugLog(const std::optional<BundleList>& bundleInfos);

private:
    static void OnConfigUpdated(const BundleVersions& versions);
    static void UpdateBundlesLists();
    static void RemoveOldBundlsFromCache(const std::optional<BundleList>& old, const std::optional<BundleList>& now);
    static void UpdateListOfNewBundles(const std::optional<BundleList>& old, const std::optional<BundleList>& now);
    static void SaveBundleInfoList(const std::optional<BundleList>& bundleInfos, std::string_view key);
    static void LoadBundleInfoList(std::optional<BundleList>& bundleInfos, std::string_view key);
    static void OnBundleDownloaded(DownloadingProgress& progress);
};

/// Lists the bundles and downloads all of them, reporting each step.
class Tester final : public Behaviour {
public:
    /// The downloads it started, kept so that they run to their end.
    std::vector<std::shared_ptr<DownloadingProgress>> downloads;
    /// Bundles that arrived, and those that did not.
    int loaded = 0;
    int failed = 0;

private:
    void Start() override;
    void ListAndDownload();
    void OnDownloaded(DownloadingProgress& progress);
};

}  // namespace Zelk::ToolKit::Shell
