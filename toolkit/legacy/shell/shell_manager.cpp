#include "toolkit/legacy/shell/shell_manager.h"

#include <algorithm>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_cache.h"
#include "engine/base/serializer.h"
#include "toolkit/legacy/shell/debug.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/remote/file_loader.h"

namespace Zelk::ToolKit::Shell {
namespace {

constexpr int kStatusOk = 200;

struct ManagerState {
    Tracked owner;
    std::optional<BundleList> all;
    std::optional<BundleList> downloaded;
    std::optional<BundleList> notDownloaded;
    std::optional<BundleList> added;
    bool isInited = false;
    Event<> onUpdated;
};

ManagerState& Manager() {
    static ManagerState state;
    return state;
}

bool Holds(const std::optional<BundleList>& list, const BundleInfo& record) {
    return list && std::ranges::any_of(*list, [&](const auto& each) { return *each == record; });
}

bool HasRecords(const std::optional<BundleList>& list) { return list && !list->empty(); }

/// What a stored list is written as: every record with its version, a plain one with an empty hash.
BundleVersion AsVersion(const BundleInfo& record) {
    if (const auto* version = dynamic_cast<const BundleVersion*>(&record)) return *version;
    return {record.Name, record.Subpath, {}, 0};
}

}  // namespace

const std::optional<BundleList>& ShellManager::All() { return Manager().all; }
const std::optional<BundleList>& ShellManager::Downloaded() { return Manager().downloaded; }
const std::optional<BundleList>& ShellManager::NotDownloaded() { return Manager().notDownloaded; }
const std::optional<BundleList>& ShellManager::New() { return Manager().added; }
Event<>& ShellManager::OnUpdated() { return Manager().onUpdated; }

void ShellManager::Init() {
    ManagerState& state = Manager();
    if (std::exchange(state.isInited, true)) return;
    Debug::Log("ShellManager: Init: Start initialization...");
    ConfigManager::OnUpdated().Add(state.owner, &OnConfigUpdated);
    RemoteSettingsManager::Init();
    ConfigManager::Init();
}

void ShellManager::OnConfigUpdated(const BundleVersions& /*versions*/) {
    UpdateBundlesLists();
    Manager().onUpdated.Raise();
}

void ShellManager::UpdateBundlesLists() {
    const std::shared_ptr<const BundleVersions> config = ConfigManager::bundleVersions();
    if (!config || !config->VersionsInfo) return;
    ManagerState& state = Manager();
    const std::optional<BundleList> previous = state.all;
    state.all.emplace();
    state.downloaded.emplace();
    state.notDownloaded.emplace();
    std::string report = "ShellManager: UpdateBundlesLists: ";
    for (const BundleVersion& record : *config->VersionsInfo) {
        const auto held = std::make_shared<const BundleVersion>(record);
        state.all->push_back(held);
        const bool cached = BundleCache::IsVersionCached(record.Name, record.GetHash128());
        (cached ? state.downloaded : state.notDownloaded)->push_back(held);
        report += (cached ? "\n + \"" : "\n - \"") + record.Name + "\"";
    }
    Debug::Log(report);
    RemoveOldBundlsFromCache(previous, state.all);
    UpdateListOfNewBundles(previous, state.notDownloaded);
}

void ShellManager::RemoveOldBundlsFromCache(const std::optional<BundleList>& old,
                                            const std::optional<BundleList>& now) {
    if (!HasRecords(old) || !HasRecords(now)) return;
    std::string report = "ShellManager: RemoveOldBundlsFromCache: Removed:";
    for (const auto& record : *old) {
        if (Holds(now, *record)) continue;
        BundleCache::ClearAllCachedVersions(record->Name);
        report += "\n   " + record->Name;
    }
    Debug::Log(report);
}

void ShellManager::UpdateListOfNewBundles(const std::optional<BundleList>& old, const std::optional<BundleList>& now) {
    std::optional<BundleList>& added = Manager().added;
    if (!HasRecords(added)) LoadBundleInfoList(added, L_NEW);
    if (!now) {
        LocalPrefs::SetBy(L_NEW, "");
        LocalPrefs::SaveInBackground();
        return;
    }
    if (HasRecords(old)) {
        if (!added) added.emplace();
        std::erase_if(*added, [&](const auto& record) { return !Holds(now, *record); });
        for (const auto& record : *now) {
            if (!Holds(old, *record)) added->push_back(record);
        }
        SaveBundleInfoList(added, L_NEW);
        Debug::Log("ShellManager: UpdateListOfNewBundles: List \" New\":\n", ListToDebugLog(added));
        return;
    }
    // The first configuration of a run: everything not cached is new, each record once.
    if (!added) added.emplace();
    for (const auto& record : *now) {
        if (!Holds(added, *record)) added->push_back(record);
    }
    LocalPrefs::SetBy(L_NEW, "");
    LocalPrefs::SaveInBackground();
    Debug::Log("ShellManager: UpdateListOfNewBundles: List \" New\":", ListToDebugLog(added));
}

void ShellManager::SaveBundleInfoList(const std::optional<BundleList>& bundleInfos, std::string_view key) {
    if (key.empty()) return;
    std::string text;
    if (HasRecords(bundleInfos)) {
        std::vector<BundleVersion> records;
        for (const auto& record : *bundleInfos) records.push_back(AsVersion(*record));
        text = RecordJson::ToJson(records);
    }
    LocalPrefs::SetBy(key, text);
    LocalPrefs::SaveInBackground();
}

void ShellManager::LoadBundleInfoList(std::optional<BundleList>& bundleInfos, std::string_view key) {
    if (key.empty()) return;
    bundleInfos.reset();
    const std::string text = LocalPrefs::GetBy(key);
    if (text.empty()) return;
    try {
        const std::optional<std::vector<BundleVersion>> records =
            RecordJson::FromJson<std::vector<BundleVersion>>(text);
        if (!records) return;
        bundleInfos.emplace();
        for (const BundleVersion& record : *records)
            bundleInfos->push_back(std::make_shared<const BundleVersion>(record));
    } catch (const std::exception&) {
        Debug::Log("ShellManager: SaveBundleInfoList: Can't pase data for key \"", key, "\"");
        bundleInfos.reset();
    }
}

std::string ShellManager::ListToDebugLog(const std::optional<BundleList>& bundleInfos) {
    if (!bundleInfos) return "null";
    if (bundleInfos->empty()) return "empty";
    std::string text;
    for (const auto& record : *bundleInfos) text += "\n   " + record->ToDebugStr(true);
    return text;
}

std::shared_ptr<DownloadingProgress> ShellManager::DownloadBundle(const BundleInfo* bundleInfo, int attempts) {
    if (!bundleInfo || bundleInfo->Name.empty()) return nullptr;
    const std::optional<BundleList>& all = Manager().all;
    const auto listed = all ? std::ranges::find_if(*all, [&](const auto& each) { return *each == *bundleInfo; })
                            : BundleList::const_iterator();
    const std::shared_ptr<const BundleVersions> config = ConfigManager::bundleVersions();
    const BundleVersion* record = config ? config->Find(*bundleInfo) : nullptr;
    if (!all || listed == all->end() || !record) {
        Debug::Log("ShellManager: DownloadingProgress: Can't find bundle: ", bundleInfo->ToDebugStr(true));
        return nullptr;
    }
    const std::optional<std::string> path = PathUtil::GetBundlePath(record);
    DownloadingProgress::RequestCreator maker;
    if (path) {
        maker = [path = *path, hash = record->GetHash128(), crc = record->CRC] {
            return StorageServices::FileLoader::GetAssetBundleRequest(StorageServices::FileLoader::LoadSet::SHELL, path,
                                                                      hash, crc);
        };
    }
    std::shared_ptr<StorageServices::RestRequest> request = maker ? maker() : nullptr;
    if (!request) {
        Debug::Log("ShellManager: DownloadingProgress: Can't create request for bundle: ",
                   bundleInfo->ToDebugStr(false));
        return nullptr;
    }
    Debug::Log("ShellManager: DownloadingProgress: Start loading bundle ", record->ToDebugStr());
    const std::shared_ptr<DownloadingProgress> progress =
        DownloadingProgress::Create(std::move(request), *record, maker, attempts, kRetryDelay);
    progress->OnComplited.Add(Manager().owner, &OnBundleDownloaded);
    return progress;
}

void ShellManager::OnBundleDownloaded(DownloadingProgress& progress) {
    ManagerState& state = Manager();
    // An answer without a bundle, such as one whose CRC was wrong, is no download.
    if (progress.responseCode == kStatusOk && progress.result) {
        const auto finished = std::make_shared<const BundleInfo>(progress.bundleInfo());
        if (!state.downloaded) state.downloaded.emplace();
        state.downloaded->push_back(finished);
        const auto sameFolder = [&](const auto& record) {
            return record->Name == finished->Name && record->Subpath == finished->Subpath;
        };
        if (state.notDownloaded) std::erase_if(*state.notDownloaded, sameFolder);
        if (state.added) std::erase_if(*state.added, sameFolder);
        SaveBundleInfoList(state.added, L_NEW);
        Debug::Log("ShellManager: OnBundleDownloaded: Downloading bundle is finished.", finished->ToDebugStr(true));
    } else if (progress.Attempts >= 1) {
        Debug::Log("ShellManager: OnBundleDownloaded: Downloading bundle is failded. ",
                   progress.bundleVersion.ToDebugStr(false), "  Attempts left:", progress.Attempts);
    } else {
        Debug::Log("ShellManager: OnBundleDownloaded: Downloading Error!. Code: ", progress.responseCode, "; ",
                   progress.bundleVersion.ToDebugStr(true));
    }
}

void Tester::Start() {
    if (HasRecords(ShellManager::All())) return ListAndDownload();
    Debug::Log("Bundle information was not loaded.");
    ShellManager::OnUpdated().Add(this, &Tester::ListAndDownload);
}

void Tester::ListAndDownload() {
    Debug::Log("Data was updated! All AssetBundles:", ShellManager::ListToDebugLog(ShellManager::All()));
    Debug::Log("Cached AssetBundles:", "\nThis bundles are downloaded and saved on device memory.",
               "\nThis bundles can be loaded very fast.", ShellManager::ListToDebugLog(ShellManager::Downloaded()));
    Debug::Log("Not cached AssetBundles:", "\nThis bundles is not downloaded. Loading will start from web.",
               ShellManager::ListToDebugLog(ShellManager::NotDownloaded()));
    Debug::Log("New AssetBundles:", "\nThis bundles is not downloaded at all or appears after config update.",
               ShellManager::ListToDebugLog(ShellManager::New()));
    Debug::Log("Start loading bundles:", "\nFor example loading all bundles.");
    if (!ShellManager::All()) return;
    const BundleList all = *ShellManager::All();
    for (const auto& record : all) {
        const std::shared_ptr<DownloadingProgress> download = ShellManager::DownloadBundle(record.get(), 3);
        if (!download) {
            Debug::Log("Error in DownloadBundle!", "\nPossible reason: try to load not existed bundle.",
                       "\nIf bundle exist in config you will get DownloadingProgress.");
            continue;
        }
        downloads.push_back(download);
        if (download->isDone) {
            OnDownloaded(*download);
        } else {
            download->OnComplited.Add(this, &Tester::OnDownloaded);
        }
    }
}

void Tester::OnDownloaded(DownloadingProgress& progress) {
    if (progress.result) {
        ++loaded;
        std::string names;
        for (const std::string& asset : progress.result->AssetNames()) names += "\n   " + asset;
        Debug::Log("Bundle Name: \"", progress.name(), "\" is downloaded. It contains next Assets:", names, "\n");
    } else {
        ++failed;
        Debug::Log("Bundle \"", progress.name(), "\" was not loaded. Response code: ", progress.responseCode);
    }
}

}  // namespace Zelk::ToolKit::Shell
