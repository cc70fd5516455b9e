#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/core/analytics/analytics_key.h"
#include "toolkit/storage/remote/rest_request.h"

namespace Zelk::ToolKit::StorageServices {

using TextureCallback = ResponseCallback<std::shared_ptr<Texture>>;
using AudioClipCallback = ResponseCallback<std::shared_ptr<AudioClip>>;
using BundleResponse = RestResponse<std::shared_ptr<AssetBundle>>;
using BundleCallback = ResponseCallback<std::shared_ptr<AssetBundle>>;

/// How a bundle is cached and checked. Without a hash it is not cached; a CRC of 0 is not checked.
struct BundleOptions {
    /// Without a name, that of the file.
    CachedBundle identity;
    std::uint32_t crc = 0;

    BundleOptions(std::uint32_t expectedCrc = 0) : crc(expectedCrc) {}
    BundleOptions(std::uint32_t version, std::uint32_t expectedCrc)
        : BundleOptions(Hash128(0, 0, 0, version), expectedCrc) {}
    BundleOptions(Hash128 hash, std::uint32_t expectedCrc) : identity{"", hash}, crc(expectedCrc) {}
    BundleOptions(CachedBundle cached, std::uint32_t expectedCrc) : identity(std::move(cached)), crc(expectedCrc) {}
};

/// What a storage back-end offers. Each operation returns at once and calls back later, unless the owner is gone.
class StorageServiceBase {
public:
    virtual ~StorageServiceBase() = default;

    /// A text longer than `mostBytes`, if that is not 0, is cut off as it arrives and comes back as an error.
    virtual void GetTextBlob(Owner owner, ResponseCallback<> callback, std::string_view resourcePath,
                             std::uint64_t mostBytes = 0) = 0;
    template <class T>
    void GetJsonBlob(Owner owner, ResponseCallback<T> callback, std::string_view resourcePath) {
        SendThen(GetRequest(resourcePath), owner, [callback](RestRequest& ended) { ended.ParseJson<T>(callback); });
    }
    template <class T>
    void GetJsonArrayBlob(Owner owner, ResponseCallback<std::vector<T>> callback, std::string_view resourcePath) {
        SendThen(GetRequest(resourcePath), owner,
                 [callback](RestRequest& ended) { ended.ParseJsonArray<T>(callback); });
    }
    template <class T>
    void GetXmlBlob(Owner owner, ResponseCallback<T> callback, std::string_view resourcePath) {
        SendThen(GetRequest(resourcePath), owner, [callback](RestRequest& ended) { ended.ParseXML<T>(callback); });
    }
    virtual void GetImageBlob(Owner owner, TextureCallback callback, std::string_view resourcePath) = 0;
    /// A WAV.
    virtual void GetAudioBlob(Owner owner, AudioClipCallback callback, std::string_view resourcePath) = 0;
    virtual void GetAssetBundle(Owner owner, BundleCallback callback, std::string_view resourcePath,
                                const BundleOptions& options = {}) = 0;
    virtual void GetBlob(Owner owner, ResponseCallback<Bytes> callback, std::string_view resourcePath) = 0;
    /// Not yet sent.
    virtual std::shared_ptr<RestRequest> GetAssetBundleRequest(std::string_view resourcePath, Hash128 hash,
                                                               std::uint32_t crc) = 0;

    /// Uploads to the folder `resourcePath`, under the last part of `filename`.
    virtual void PutBlob(Owner owner, ResponseCallback<> callback, Bytes bytes, std::string_view resourcePath,
                         std::string_view filename, std::string contentType, Method method) = 0;
    void PutTextBlob(Owner owner, ResponseCallback<> callback, std::string_view text, std::string_view resourcePath,
                     std::string_view filename, std::string contentType);
    void PutImageBlob(Owner owner, ResponseCallback<> callback, Bytes bytes, std::string_view resourcePath,
                      std::string_view filename, std::string contentType);
    void PutAudioBlob(Owner owner, ResponseCallback<> callback, Bytes bytes, std::string_view resourcePath,
                      std::string_view filename, std::string contentType);
    void PutAssetBundle(Owner owner, ResponseCallback<> callback, Bytes bytes, std::string_view resourcePath,
                        std::string_view filename, std::string contentType);
    virtual void DeleteBlob(Owner owner, ResponseCallback<> callback, std::string_view resourcePath,
                            std::string_view filename) = 0;

protected:
    /// A plain GET, not yet sent.
    virtual std::shared_ptr<RestRequest> GetRequest(std::string_view resourcePath) = 0;
};

class StorageService;

/// Whether every client of remote values has had its first update. Until then the values that come from what an
/// earlier run kept may still change, and the store's token, which no run keeps, is not known yet: a list that is
/// asked for at start-up waits for this.
bool EveryRemoteClientHasAnswered();

/// One account of an object store that speaks the REST interface of OpenStack Object Storage.
class StorageServiceClient final : public RestClient {
public:
    StorageServiceClient(std::string_view url, std::string account, std::string authToken);
    /// With the account that the remote values give now. Its token is theirs at each request: a secret that no run
    /// keeps comes only with the first fetch of a run, which may end after the first requests.
    static StorageServiceClient Create();

    static AnalyticsKey OVH_SERVER_ACC_KEY();
    static AnalyticsKey OVH_SERVER_URL_KEY();
    static AnalyticsKey ServerTokenKey();
    static AnalyticsKey ServerUseAuthentication();

    /// The address of the account's container, with the base address that holds now. It ends with "/".
    static std::string GetPrimaryEndpoint(std::string_view account);
    std::string PrimaryEndpoint() const { return GetPrimaryEndpoint(account_); }
    StorageService GetBlobService() const;

    /// Empty for none. For a client made by `Create`, the one that the remote values give now, if they say to use one.
    std::string AuthToken() const;
    const std::string& Account() const { return account_; }
    /// This store knows no account keys, so it is always empty.
    const Bytes& Key() const { return key_; }

private:
    /// The remote values' token, or empty if they do not say to send one.
    static std::string ConfiguredToken();

    std::string authToken_;
    std::string account_;
    Bytes key_;
    bool tokenFromRemoteValues_ = false;
};

class StorageRequest final : public RestRequest {
public:
    using RestRequest::RestRequest;

    /// Adds the client's token, if it has one and nobody on the way could read it.
    void AuthorizeRequest(const StorageServiceClient& client);
};

/// Makes authorised requests.
namespace Auth {

using RequestPtr = std::shared_ptr<StorageRequest>;

/// Empty for a path that would climb out of the container; a request without an address fails when it is sent.
std::string RequestUrl(const StorageServiceClient& client, const StringPairs& queryParams,
                       std::string_view resourcePath);

RequestPtr CreateAuthorizedStorageRequest(const StorageServiceClient& client, Method method,
                                          std::string_view resourcePath, const StringPairs& queryParams = {});
RequestPtr GetAuthorizedStorageRequest(const StorageServiceClient& client, std::string_view resourcePath,
                                       const StringPairs& queryParams = {});
RequestPtr GetAuthorizedStorageRequestTexture(const StorageServiceClient& client, std::string_view resourcePath,
                                              const StringPairs& queryParams = {});
RequestPtr GetAuthorizedStorageRequestAudioClip(const StorageServiceClient& client, std::string_view resourcePath,
                                                const StringPairs& queryParams = {});
RequestPtr GetAuthorizedStorageRequestAssetBundle(const StorageServiceClient& client, std::string_view resourcePath,
                                                  const BundleOptions& options = {},
                                                  const StringPairs& queryParams = {});

}  // namespace Auth

/// The back-end over such a client.
class StorageService final : public StorageServiceBase {
public:
    explicit StorageService(StorageServiceClient client) : client_(std::move(client)) {}

    /// Tidies the slashes of a path.
    static std::string CheckPath(std::string_view path);

    void GetTextBlob(Owner owner, ResponseCallback<> callback, std::string_view resourcePath,
                     std::uint64_t mostBytes = 0) override;
    void GetImageBlob(Owner owner, TextureCallback callback, std::string_view resourcePath) override;
    void GetAudioBlob(Owner owner, AudioClipCallback callback, std::string_view resourcePath) override;
    void GetAssetBundle(Owner owner, BundleCallback callback, std::string_view resourcePath,
                        const BundleOptions& options = {}) override;
    void GetBlob(Owner owner, ResponseCallback<Bytes> callback, std::string_view resourcePath) override;
    std::shared_ptr<RestRequest> GetAssetBundleRequest(std::string_view resourcePath, Hash128 hash,
                                                       std::uint32_t crc) override;
    void PutBlob(Owner owner, ResponseCallback<> callback, Bytes bytes, std::string_view resourcePath,
                 std::string_view filename, std::string contentType, Method method) override;
    void DeleteBlob(Owner owner, ResponseCallback<> callback, std::string_view resourcePath,
                    std::string_view filename) override;

private:
    std::shared_ptr<RestRequest> GetRequest(std::string_view resourcePath) override;

    StorageServiceClient client_;
};

}  // namespace Zelk::ToolKit::StorageServices
