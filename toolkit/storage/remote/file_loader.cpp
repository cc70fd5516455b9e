#include "toolkit/storage/remote/file_loader.h"

#include "engine/assets/asset_bundle.h"
#include "toolkit/services/remoteconfig/remote_config.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/state/app_config.h"

namespace Zelk::ToolKit::StorageServices {
namespace Client {
namespace {

struct Selections {
    TolvaneAppStorageServices _defaultStorageService = TolvaneAppStorageServices::OVH;
    TolvaneAppStorageServices _shellStorageService = TolvaneAppStorageServices::OVH;
    TolvaneAppStorageServices _alStorageService = TolvaneAppStorageServices::OVH;
    TolvaneAppStorageServices _cpStorageService = TolvaneAppStorageServices::OVH;
    bool _isInited = false;
};

Selections& State() {
    static Selections selections;
    return selections;
}

AnalyticsKey ServerKey(std::string_view action) { return VexaAnalyticsKey("ss", action, true); }

/// The name of a choice, or its number if it has none.
std::string NameOf(TolvaneAppStorageServices service) {
    return IsEnumDefined(service) ? EnumName(service) : std::to_string(static_cast<int>(service));
}

void LoadSaved(const AnalyticsKey& key, TolvaneAppStorageServices& selection) {
    int saved = 0;
    if (LocalPrefs::TryGetInt(key.ToString(), saved)) selection = static_cast<TolvaneAppStorageServices>(saved);
}

}  // namespace

void Init() {
    Selections& state = State();
    if (state._isInited) return;
    state = {};
    LoadSaved(defaultServerKey(), state._defaultStorageService);
    LoadSaved(alServerKey(), state._alStorageService);
    LoadSaved(cpServerKey(), state._cpStorageService);
    // Set first, so that what the remote values start below cannot start this again.
    state._isInited = true;
    RemoteConfig::Initialized().Add(Owner::RunLong(), [] { UpdateRemoteSettingsValues(); });
    UpdateRemoteSettingsValues();
    Debug::Log("Client: Init: Current storage services: Default: ", NameOf(state._defaultStorageService),
               "; Audio Loader: ", NameOf(state._alStorageService), "; Cross Promo: ", NameOf(state._cpStorageService),
               ".");
}

std::string AppConfigContainer() {
    Init();
    return AppConfig::AppConfigContainer;
}
std::string AppCommunicationContainer() {
    Init();
    return AppConfig::AppCommunicationContainer;
}
std::string AppFilesContainer() {
    Init();
    return AppConfig::AppFilesContainer;
}

StorageServiceBase& StorageService() {
    Init();
    return GetStorageService(State()._defaultStorageService);
}
StorageServiceBase& StorageServiceForShell() {
    Init();
    return GetStorageService(State()._shellStorageService);
}
StorageServiceBase& StorageServiceForAudioLoader() {
    Init();
    return GetStorageService(State()._alStorageService);
}
StorageServiceBase& StorageServiceForCrossPromo() {
    Init();
    return GetStorageService(State()._cpStorageService);
}
StorageServiceBase& GetStorageService(TolvaneAppStorageServices) { return ovhStorageService(); }

const StorageServiceClient& defaultClient() {
    Init();
    return GetStorageClient(State()._defaultStorageService);
}
const StorageServiceClient& audioLoaderClient() {
    Init();
    return GetStorageClient(State()._alStorageService);
}
const StorageServiceClient& crossPromotionClient() {
    Init();
    return GetStorageClient(State()._cpStorageService);
}
const StorageServiceClient& GetStorageClient(TolvaneAppStorageServices) { return ovhClient(); }

const StorageServiceClient& ovhClient() {
    static const StorageServiceClient client = StorageServiceClient::Create();
    return client;
}

StorageServiceBase& ovhStorageService() {
    static StorageServices::StorageService service = ovhClient().GetBlobService();
    return service;
}

AnalyticsKey defaultServerKey() {
    static const AnalyticsKey key = ServerKey("ssSrv");
    return key;
}
AnalyticsKey alServerKey() {
    static const AnalyticsKey key = ServerKey("alSrv");
    return key;
}
AnalyticsKey cpServerKey() {
    static const AnalyticsKey key = ServerKey("cpSrv");
    return key;
}

void UpdateRemoteSettingsValues() {
    Selections& state = State();
    ProcessRemoteSettingsValue(defaultServerKey(), state._defaultStorageService);
    ProcessRemoteSettingsValue(alServerKey(), state._alStorageService);
    ProcessRemoteSettingsValue(cpServerKey(), state._cpStorageService);
}

void ProcessRemoteSettingsValue(const AnalyticsKey& rsKey, TolvaneAppStorageServices& valueStorage) {
    constexpr int kAbsent = -1;
    const int value = RemoteConfig::GetInteger(rsKey, kAbsent, true);
    const auto service = static_cast<TolvaneAppStorageServices>(value);
    if (value == kAbsent) {
        Debug::Log("Client: RemoteConfig does not contain key = ", rsKey.ToString(), ".");
    } else if (!IsEnumDefined(service)) {
        Debug::Log("Client: Received new storage service value from RemoteConfig; value is unsuitable. Key = ",
                   rsKey.ToString(), " value = ", value, ".");
    } else if (service != valueStorage) {
        valueStorage = service;
        LocalPrefs::SetInt(rsKey.ToString(), value);
        Debug::Log("Client: Updated storage service from RemoteConfig. Key = ", rsKey.ToString(),
                   " value = ", NameOf(service), ".");
    } else {
        Debug::Log(
            "Client: Received storage service value from RemoteConfig. Value is equal to the saved one; no "
            "action required. Key = ",
            rsKey.ToString(), " value = ", value, ".");
    }
}

}  // namespace Client

namespace FileLoader {

StorageServiceBase& GetStorageService(LoadSet loadSet) {
    switch (loadSet) {
        case LoadSet::SHELL: return Client::StorageServiceForShell();
        case LoadSet::AUDIO_LOADER: return Client::StorageServiceForAudioLoader();
        case LoadSet::CROSS_PROMO: return Client::StorageServiceForCrossPromo();
        default: return Client::StorageService();
    }
}

namespace Detail {

StorageServiceBase& Begin(std::string_view operation, LoadSet loadSet, std::string_view resourcePath) {
    const std::string name = IsEnumDefined(loadSet) ? EnumName(loadSet) : std::to_string(static_cast<int>(loadSet));
    Debug::Log("FileLoader:", operation, "LoadSet: ", name, "; Path: ", resourcePath);
    return GetStorageService(loadSet);
}

}  // namespace Detail

void GetTextBlob(LoadSet loadSet, Owner owner, ResponseCallback<> callback, std::string_view resourcePath,
                 std::uint64_t mostBytes) {
    Detail::Begin("GetTextBlob() ", loadSet, resourcePath)
        .GetTextBlob(owner, std::move(callback), resourcePath, mostBytes);
}

void GetImageBlob(LoadSet loadSet, Owner owner, TextureCallback callback, std::string_view resourcePath) {
    Detail::Begin("GetImageBlob() ", loadSet, resourcePath).GetImageBlob(owner, std::move(callback), resourcePath);
}

void GetAudioBlob(LoadSet loadSet, Owner owner, AudioClipCallback callback, std::string_view resourcePath) {
    Detail::Begin("GetAudioBlob() ", loadSet, resourcePath).GetAudioBlob(owner, std::move(callback), resourcePath);
}

void GetBlob(LoadSet loadSet, Owner owner, ResponseCallback<Bytes> callback, std::string_view resourcePath) {
    Detail::Begin("GetBlob() ", loadSet, resourcePath).GetBlob(owner, std::move(callback), resourcePath);
}

void GetAssetBundle(LoadSet loadSet, Owner owner, BundleCallback callback, std::string_view resourcePath,
                    const BundleOptions& options) {
    Detail::Begin("GetAssetBundle() ", loadSet, resourcePath)
        .GetAssetBundle(owner, std::move(callback), resourcePath, options);
}

std::shared_ptr<RestRequest> GetAssetBundleRequest(LoadSet loadSet, std::string_view resourcePath, Hash128 hash,
                                                   std::uint32_t crc) {
    return Detail::Begin("GetAssetBundle() ", loadSet, resourcePath).GetAssetBundleRequest(resourcePath, hash, crc);
}

}  // namespace FileLoader

void AssetBundleCache::Add(const std::string& name, std::shared_ptr<AssetBundle> assetBundle) {
    if (name.empty() || !assetBundle) return;
    cache_[name] = std::move(assetBundle);
}

std::shared_ptr<AssetBundle> AssetBundleCache::Get(const std::string& name) {
    if (name.empty()) return nullptr;
    // Bundles that the engine has unloaded since go on the way.
    std::erase_if(cache_, [](const auto& entry) { return !entry.second || !entry.second->IsLoaded(); });
    const auto found = cache_.find(name);
    return found == cache_.end() ? nullptr : found->second;
}

}  // namespace Zelk::ToolKit::StorageServices
