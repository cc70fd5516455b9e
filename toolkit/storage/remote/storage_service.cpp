/*
 * Reads, writes and deletes objects in one container of a remote object store. The client takes
 * its account, address and token from remote values, with the app's own configuration standing in
 * for a missing account or address. The functions in `Auth` turn a path into an escaped address
 * below the container and add the token. `StorageService` sends the resulting request through
 * `SendThen` and reads it with the operation that fits the content. Results and failures reach the
 * caller through the callback, provided the owner still exists.
 */
#include "toolkit/storage/remote/storage_service.h"

#include <algorithm>
#include <ranges>

#include "engine/base/log.h"
#include "engine/base/text/encodings.h"
#include "engine/base/text/strings.h"
#include "toolkit/services/remoteconfig/remote_config.h"
#include "toolkit/storage/state/app_config.h"

namespace Zelk::ToolKit::StorageServices {
namespace {

AnalyticsKey StoreKey(std::string_view action) { return VexaAnalyticsKey("ss", action, true); }

/// Whether a part of the path would climb out of the container, even once the server has unescaped it.
bool ClimbsOut(std::string_view path) {
    // Unescaping comes first so that "%2e%2e/x" is recognised as "../x". Only a whole part counts:
    // "a..b/c" passes, while "a\..\b" does not, because a backslash separates parts too.
    const std::string unescaped = Url::Unescape(path);
    for (const std::string& part : Text::SplitAny(unescaped, {"/", "\\"})) {
        if (part == "..") return true;
    }
    // A null character, which "%00" would hide, is refused as well.
    return unescaped.find('\0') != std::string::npos;
}

/// Each part of the path escaped, so that no name can add a query or a fragment to the address.
std::string EscapedPath(std::string_view path) {
    std::string escaped;
    bool first = true;
    // The path is split before escaping because escaping it whole would also change the slashes
    // between its parts. "a/c?d" becomes "a/c%3Fd".
    for (const std::string& part : Text::Split(path, '/')) {
        // `std::exchange` gives true only on the first round, so the separators stand between
        // parts and not in front.
        if (!std::exchange(first, false)) escaped += '/';
        escaped += Url::Escape(part);
    }
    return escaped;
}

}  // namespace

bool EveryRemoteClientHasAnswered() {
    if (!RemoteConfig::IsInitialized()) return false;
    // With no clients registered `all_of` is true, so the answer then rests on `RemoteConfig`
    // alone.
    return std::ranges::all_of(RemoteConfigServiceLocator::All(), &IRemoteConfig::IsInitialized);
}

// Passes false for `forceHttps`, so the address keeps the scheme it was given. It is
// `AuthorizeRequest` that looks at the scheme before it adds a token.
StorageServiceClient::StorageServiceClient(std::string_view url, std::string account, std::string authToken)
    : RestClient(url, false), authToken_(std::move(authToken)) {
    if (account.empty()) {
        // An empty account is only logged. The client is still built, with `account_` left at its
        // default.
        Log::Error("No account!!!");
    } else {
        account_ = std::move(account);
    }
}

StorageServiceClient StorageServiceClient::Create() {
    std::string account = RemoteConfig::GetString(OVH_SERVER_ACC_KEY(), "", true);
    // The remote value wins, and the app's configuration is used only when that value is empty.
    if (account.empty()) account = AppConfig::OVHStorageAccount();
    // The account is copied and not moved, because the endpoint argument reads it too and the
    // order in which arguments are evaluated is not fixed.
    StorageServiceClient client(GetPrimaryEndpoint(account), account, ConfiguredToken());
    // From here on `AuthToken` asks the remote values at each call and ignores the stored token,
    // so a changed token or switch applies to the next request.
    client.tokenFromRemoteValues_ = true;
    return client;
}

std::string StorageServiceClient::ConfiguredToken() {
    // Authentication is off unless the remote values turn it on. The empty token then makes
    // `AuthorizeRequest` add no header.
    if (!RemoteConfig::GetBool(ServerUseAuthentication(), false, true)) return {};
    return RemoteConfig::GetString(ServerTokenKey(), "", true);
}

std::string StorageServiceClient::AuthToken() const { return tokenFromRemoteValues_ ? ConfiguredToken() : authToken_; }

AnalyticsKey StorageServiceClient::OVH_SERVER_ACC_KEY() {
    // The key is built on the first call and kept. The other three key functions do the same, so
    // no key is made during static initialization.
    static const AnalyticsKey key = StoreKey("ovhAcc");
    return key;
}
AnalyticsKey StorageServiceClient::OVH_SERVER_URL_KEY() {
    static const AnalyticsKey key = StoreKey("ovhUrl");
    return key;
}
AnalyticsKey StorageServiceClient::ServerTokenKey() {
    static const AnalyticsKey key = StoreKey("ovhToken");
    return key;
}
AnalyticsKey StorageServiceClient::ServerUseAuthentication() {
    static const AnalyticsKey key = StoreKey("ovhUseToken");
    return key;
}

std::string StorageServiceClient::GetPrimaryEndpoint(std::string_view account) {
    std::string base = RemoteConfig::GetString(OVH_SERVER_URL_KEY(), "", true);
    if (base.empty()) base = AppConfig::OVHStorageUrl();
    // Nothing is put between the base and "AUTH_", so the configured address must end with a
    // slash: "b/", the account "x" and the container "c" give "b/AUTH_x/c".
    return base + "AUTH_" + std::string(account) + "/" + AppConfig::OVHContainer();
}

StorageService StorageServiceClient::GetBlobService() const { return StorageService(*this); }

void StorageRequest::AuthorizeRequest(const StorageServiceClient& client) {
    const std::string token = client.AuthToken();
    if (token.empty()) return;
    // The token opens the whole account: it goes only where nobody on the way can read it.
    if (!Http::IsPrivateChannel(Request->url)) {
        Log::Warning("The object store's token is not sent to " + Request->url + ", which is not HTTPS");
        // Only the header is left out. The request itself stays usable and goes on without the
        // token.
        return;
    }
    AddHeader("X-Auth-Token", token);
}

namespace Auth {
namespace {

// Each request made in this namespace passes through here, so the rule for sending the token is
// kept in one place. The address must be final by now, since `AuthorizeRequest` decides by it.
RequestPtr Authorized(const StorageServiceClient& client, std::shared_ptr<WebRequest> request) {
    auto storageRequest = std::make_shared<StorageRequest>(std::move(request));
    storageRequest->AuthorizeRequest(client);
    return storageRequest;
}

}  // namespace

std::string RequestUrl(const StorageServiceClient& client, const StringPairs& queryParams,
                       std::string_view resourcePath) {
    // The check needs the path as the caller gave it, so it comes before the escaping.
    if (ClimbsOut(resourcePath)) {
        Log::Warning("The object store refuses the path " + std::string(resourcePath) + ", which leaves its container");
        // A refusal is an empty address, neither an exception nor a null: the functions below
        // still make and return a request with it.
        return {};
    }
    // The endpoint is worked out anew from the account for each request, so a changed remote
    // address takes effect at once; the client's own `Url` plays no part. `BuildQuery` escapes
    // nothing, so the path is escaped here and `queryParams` must come in escaped.
    return UrlHelper::BuildQuery(StorageServiceClient::GetPrimaryEndpoint(client.Account()), queryParams,
                                 {EscapedPath(resourcePath)});
}

RequestPtr CreateAuthorizedStorageRequest(const StorageServiceClient& client, Method method,
                                          std::string_view resourcePath, const StringPairs& queryParams) {
    return Authorized(client, WebRequest::Create(RequestUrl(client, queryParams, resourcePath), EnumName(method)));
}

RequestPtr GetAuthorizedStorageRequest(const StorageServiceClient& client, std::string_view resourcePath,
                                       const StringPairs& queryParams) {
    return CreateAuthorizedStorageRequest(client, Method::GET, resourcePath, queryParams);
}

RequestPtr GetAuthorizedStorageRequestTexture(const StorageServiceClient& client, std::string_view resourcePath,
                                              const StringPairs& queryParams) {
    // `ForTexture` is used in place of `Create` because `GetTexture` can read only a request made
    // for pictures. The sound and bundle variants below follow the same rule.
    return Authorized(client, WebRequest::ForTexture(RequestUrl(client, queryParams, resourcePath)));
}

RequestPtr GetAuthorizedStorageRequestAudioClip(const StorageServiceClient& client, std::string_view resourcePath,
                                                const StringPairs& queryParams) {
    return Authorized(client, WebRequest::ForAudioClip(RequestUrl(client, queryParams, resourcePath)));
}

RequestPtr GetAuthorizedStorageRequestAssetBundle(const StorageServiceClient& client, std::string_view resourcePath,
                                                  const BundleOptions& options, const StringPairs& queryParams) {
    // The identity and the checksum have to be given when the request is made; `GetAssetBundle` on
    // the finished request takes neither.
    return Authorized(
        client, WebRequest::ForBundle(RequestUrl(client, queryParams, resourcePath), options.identity, options.crc));
}

}  // namespace Auth

// Tidies a path for joining to the container's address: "/a//b/" becomes "a/b". An empty path is
// logged and comes back empty, without an exception.
std::string StorageService::CheckPath(std::string_view path) {
    if (path.empty()) {
        Debug::Log("BlobService: error in path. it is empty.");
        return {};
    }
    std::string tidy = Text::Replace(path, "//", "/");
    tidy = Text::Replace(tidy, "///", "/");
    if (tidy.starts_with('/')) tidy.erase(0, 1);
    if (tidy.ends_with('/')) tidy.pop_back();
    return tidy;
}

void StorageService::GetTextBlob(Owner owner, ResponseCallback<> callback, std::string_view resourcePath,
                                 std::uint64_t mostBytes) {
    const Auth::RequestPtr request = Auth::CreateAuthorizedStorageRequest(client_, Method::GET, resourcePath);
    // 0 means that the caller sets no bound, and the request keeps whatever bound it has.
    if (mostBytes > 0) request->Request->mostBytes = mostBytes;
    // Passing true makes an empty text an error, even when the status is good.
    SendThen(request, owner, [callback](RestRequest& ended) { ended.GetText(callback, true); });
}

// The path is used as given, as it is for texts and sounds. Only bundles and raw bytes go through
// `CheckPath`, so here the caller must leave out stray slashes.
void StorageService::GetImageBlob(Owner owner, TextureCallback callback, std::string_view resourcePath) {
    SendThen(Auth::GetAuthorizedStorageRequestTexture(client_, resourcePath), owner,
             [callback](RestRequest& ended) { ended.GetTexture(callback); });
}

void StorageService::GetAudioBlob(Owner owner, AudioClipCallback callback, std::string_view resourcePath) {
    SendThen(Auth::GetAuthorizedStorageRequestAudioClip(client_, resourcePath), owner,
             [callback](RestRequest& ended) { ended.GetAudioClip(callback); });
}

void StorageService::GetAssetBundle(Owner owner, BundleCallback callback, std::string_view resourcePath,
                                    const BundleOptions& options) {
    SendThen(Auth::GetAuthorizedStorageRequestAssetBundle(client_, CheckPath(resourcePath), options), owner,
             [callback](RestRequest& ended) { ended.GetAssetBundle(callback); });
}

void StorageService::GetBlob(Owner owner, ResponseCallback<Bytes> callback, std::string_view resourcePath) {
    SendThen(Auth::CreateAuthorizedStorageRequest(client_, Method::GET, CheckPath(resourcePath)), owner,
             [callback](RestRequest& ended) { ended.GetBytes(callback); });
}

// The request is returned unsent. The caller sends it, reads it with `GetAssetBundle` and so
// decides when the load starts.
std::shared_ptr<RestRequest> StorageService::GetAssetBundleRequest(std::string_view resourcePath, Hash128 hash,
                                                                   std::uint32_t crc) {
    return Auth::GetAuthorizedStorageRequestAssetBundle(client_, CheckPath(resourcePath), BundleOptions(hash, crc));
}

void StorageService::PutBlob(Owner owner, ResponseCallback<> callback, Bytes bytes, std::string_view resourcePath,
                             std::string_view filename, std::string contentType, Method method) {
    // Only the last part of `filename` names the object, so a local path can be passed:
    // "tmp/pic.png" with the resource path "img" is stored as "img/pic.png", and with an empty one
    // as "pic.png".
    const std::string name = std::filesystem::path(filename).filename().string();
    const std::string objectPath = resourcePath.empty() ? name : std::string(resourcePath) + "/" + name;
    const auto request = Auth::CreateAuthorizedStorageRequest(client_, method, objectPath);
    request->AddBody(std::move(bytes), std::move(contentType));
    // Passing false accepts an empty body, so an upload is judged by its status alone.
    SendThen(request, owner, [callback](RestRequest& ended) { ended.GetText(callback, false); });
}

void StorageService::DeleteBlob(Owner owner, ResponseCallback<> callback, std::string_view resourcePath,
                                std::string_view filename) {
    // Here `filename` is kept whole, unlike in `PutBlob`: "tmp/pic.png" under "img" means
    // "img/tmp/pic.png". To delete what was uploaded from a local path, pass only the last part.
    const std::string objectPath =
        resourcePath.empty() ? std::string(filename) : std::string(resourcePath) + "/" + std::string(filename);
    SendThen(Auth::CreateAuthorizedStorageRequest(client_, Method::DELETE, objectPath), owner,
             [callback](RestRequest& ended) { ended.GetText(callback, false); });
}

// Gives an unsent GET request that already carries the token if one applies; sending and reading
// are left to the caller.
std::shared_ptr<RestRequest> StorageService::GetRequest(std::string_view resourcePath) {
    return Auth::GetAuthorizedStorageRequest(client_, resourcePath);
}

// This and the three functions below fix the method to PUT and leave naming, authorization and
// sending to `PutBlob`. Only text needs turning into bytes first.
void StorageServiceBase::PutTextBlob(Owner owner, ResponseCallback<> callback, std::string_view text,
                                     std::string_view resourcePath, std::string_view filename,
                                     std::string contentType) {
    PutBlob(owner, std::move(callback), ToBytes(text), resourcePath, filename, std::move(contentType), Method::PUT);
}

// The bytes are not examined, so `contentType` has to match the picture's real format.
void StorageServiceBase::PutImageBlob(Owner owner, ResponseCallback<> callback, Bytes bytes,
                                      std::string_view resourcePath, std::string_view filename,
                                      std::string contentType) {
    PutBlob(owner, std::move(callback), std::move(bytes), resourcePath, filename, std::move(contentType), Method::PUT);
}

void StorageServiceBase::PutAudioBlob(Owner owner, ResponseCallback<> callback, Bytes bytes,
                                      std::string_view resourcePath, std::string_view filename,
                                      std::string contentType) {
    PutBlob(owner, std::move(callback), std::move(bytes), resourcePath, filename, std::move(contentType), Method::PUT);
}

// No hash or checksum is sent with the bundle. Whoever loads it later has to supply them in
// `BundleOptions`.
void StorageServiceBase::PutAssetBundle(Owner owner, ResponseCallback<> callback, Bytes bytes,
                                        std::string_view resourcePath, std::string_view filename,
                                        std::string contentType) {
    PutBlob(owner, std::move(callback), std::move(bytes), resourcePath, filename, std::move(contentType), Method::PUT);
}

}  // namespace Zelk::ToolKit::StorageServices
