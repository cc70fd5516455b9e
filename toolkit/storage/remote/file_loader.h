#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/storage/remote/storage_service.h"

namespace Zelk::ToolKit::StorageServices {

enum class TolvaneAppStorageServices { OVH = 1 };

/// Which storage service each group of callers uses. The remote values choose, and the choice is kept in the local
/// preferences; there is only one service to choose so far.
namespace Client {

/// Once. All that follows calls it if need be.
void Init();

/// The top folders of the store.
std::string AppConfigContainer();
std::string AppCommunicationContainer();
std::string AppFilesContainer();

StorageServiceBase& StorageService();
StorageServiceBase& StorageServiceForShell();
StorageServiceBase& StorageServiceForAudioLoader();
StorageServiceBase& StorageServiceForCrossPromo();
StorageServiceBase& GetStorageService(TolvaneAppStorageServices service);

const StorageServiceClient& defaultClient();
const StorageServiceClient& audioLoaderClient();
const StorageServiceClient& crossPromotionClient();
const StorageServiceClient& GetStorageClient(TolvaneAppStorageServices service);

/// Made on first use, with the account of that moment; the token is read at each request.
const StorageServiceClient& ovhClient();
StorageServiceBase& ovhStorageService();

AnalyticsKey defaultServerKey();
AnalyticsKey alServerKey();
AnalyticsKey cpServerKey();

void UpdateRemoteSettingsValues();
/// Takes the remote choice if it names a service.
void ProcessRemoteSettingsValue(const AnalyticsKey& rsKey, TolvaneAppStorageServices& valueStorage);

}  // namespace Client

/// The way to remote files. A path begins with one of the store's top folders. Each download returns at once and
/// calls back later, with an error response if it fails, unless the owner is gone by then.
namespace FileLoader {

enum class LoadSet { Default = 0, SHELL = 1, AUDIO_LOADER = 5, CROSS_PROMO = 6 };

StorageServiceBase& GetStorageService(LoadSet loadSet);

namespace Detail {

/// Notes the operation in the debug log and gives the service for it.
StorageServiceBase& Begin(std::string_view operation, LoadSet loadSet, std::string_view resourcePath);

}  // namespace Detail

/// A text longer than `mostBytes`, if that is not 0, is cut off as it arrives.
void GetTextBlob(LoadSet loadSet, Owner owner, ResponseCallback<> callback, std::string_view resourcePath,
                 std::uint64_t mostBytes = 0);
template <class T>
void GetJsonBlob(LoadSet loadSet, Owner owner, ResponseCallback<T> callback, std::string_view resourcePath) {
    Detail::Begin("GetJsonBlob<T>() ", loadSet, resourcePath).GetJsonBlob<T>(owner, callback, resourcePath);
}
template <class T>
void GetJsonArrayBlob(LoadSet loadSet, Owner owner, ResponseCallback<std::vector<T>> callback,
                      std::string_view resourcePath) {
    Detail::Begin("GetJsonArrayBlob<T>() ", loadSet, resourcePath).GetJsonArrayBlob<T>(owner, callback, resourcePath);
}
template <class T>
void GetXmlBlob(LoadSet loadSet, Owner owner, ResponseCallback<T> callback, std::string_view resourcePath) {
    Detail::Begin("GetXmlBlob<T>() ", loadSet, resourcePath).GetXmlBlob<T>(owner, callback, resourcePath);
}
void GetImageBlob(LoadSet loadSet, Owner owner, TextureCallback callback, std::string_view resourcePath);
void GetAudioBlob(LoadSet loadSet, Owner owner, AudioClipCallback callback, std::string_view resourcePath);
void GetBlob(LoadSet loadSet, Owner owner, ResponseCallback<Bytes> callback, std::string_view resourcePath);
/// The options are `crc`, `{version, crc}`, `{hash, crc}` or `{cachedBundle, crc}`.
void GetAssetBundle(LoadSet loadSet, Owner owner, BundleCallback callback, std::string_view resourcePath,
                    const BundleOptions& options = {});
/// Not yet sent.
std::shared_ptr<RestRequest> GetAssetBundleRequest(LoadSet loadSet, std::string_view resourcePath, Hash128 hash,
                                                   std::uint32_t crc);

}  // namespace FileLoader

/// Bundles in memory, by name. One that has been unloaded counts as absent.
class AssetBundleCache {
public:
    /// Replaces the bundle of that name. Without a name or a bundle it does nothing.
    void Add(const std::string& name, std::shared_ptr<AssetBundle> assetBundle);
    std::shared_ptr<AssetBundle> Get(const std::string& name);
    bool Has(const std::string& name) { return Get(name) != nullptr; }

private:
    std::map<std::string, std::shared_ptr<AssetBundle>> cache_;
};

}  // namespace Zelk::ToolKit::StorageServices
