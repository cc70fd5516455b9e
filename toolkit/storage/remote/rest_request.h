#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/web_request.h"
#include "toolkit/storage/remote/rest_helpers.h"

namespace Zelk::ToolKit::StorageServices {

enum class Method { GET, POST, PATCH, DELETE, PUT };

/// The base of a service's client.
class RestClient {
public:
    const std::string Url;

    RestClient(std::string_view url, bool forceHttps) : Url(forceHttps ? HttpsUri(url) : std::string(url)) {}
    const std::string& ToString() const { return Url; }

    /// With "https://" for "http://", and without slashes at the end.
    static std::string HttpsUri(std::string_view appUrl);
    /// The first two labels of the host after any "www.", or the whole text if there are none.
    static std::string DomainName(std::string_view url);
};

class QueryParams {
public:
    /// Throws `ArgumentError` for a key that is already there.
    void AddParam(const std::string& key, std::string value) { parameters_.Add(key, std::move(value)); }
    /// "?a=1&b=2", escaped; empty without any.
    std::string ToString() const;

private:
    StringPairs parameters_;
};

/// A web request that is sent once and then read once, by one of the operations that take a callback. Each of those
/// calls back, disposes of the request and also gives the response. A failure is a response too, never an error.
class RestRequest {
public:
    const std::shared_ptr<WebRequest> Request;

    explicit RestRequest(std::shared_ptr<WebRequest> request) : Request(std::move(request)) {}
    RestRequest(std::string url, Method method) : Request(WebRequest::Create(std::move(url), EnumName(method))) {}
    virtual ~RestRequest() = default;

    void AddHeader(std::string_view key, std::string_view value) { Request->SetHeader(key, value); }
    void AddHeaders(const StringPairs& headers);
    /// The first body stays.
    void AddBody(Bytes bytes, std::string contentType);
    /// A text as it is, and a record as JSON.
    template <class T>
    void AddBody(const T& data, std::string contentType) {
        if constexpr (std::convertible_to<const T&, std::string_view>) {
            AddBody(ToBytes(data), std::move(contentType));
        } else {
            AddBody(ToBytes(RecordJson::ToJson(data)), std::move(contentType));
        }
    }

    virtual void AddQueryParam(const std::string& key, std::string value, bool shouldUpdateRequestUrl = false);
    void SetQueryParams(QueryParams params);
    /// Puts the parameters in the place of the address's query.
    virtual void UpdateRequestUrl();

    std::shared_ptr<WebRequest> Send() { return Request->Send(); }
    virtual void Dispose() { Request->Dispose(); }

    /// With `expectedBodyContent` an empty body is an error.
    RestResult<> GetRestResult(bool expectedBodyContent) const;
    template <class T>
    RestResult<T> GetRestResult() const {
        return {GetRestResult(true)};
    }

    /// The JSON forms parse the body even after an error status, and a failure to do so then replaces the message.
    template <class T>
    RestResult<T> TryParseJson() const {
        RestResult<T> result = GetRestResult<T>();
        TryParse(result, "object", typeid(T), [&] { RecordJson::Overwrite(Request->Text(), result.AnObject); });
        return result;
    }
    template <class T>
    RestResult<T> TryParseJsonArray() const {
        RestResult<T> result = GetRestResult<T>();
        TryParse(result, "an array of objects", typeid(T), [&] {
            if (!Request->Data().empty()) result.AnArrayOfObjects = JsonHelper::ReadArray<T>(Request->Text());
        });
        return result;
    }
    template <class T, class N>
    RestResult<N> TryParseJsonNestedArray(std::string_view namedArray) const {
        RestResult<N> result = GetRestResult<N>();
        TryParse(result, "object", typeid(T),
                 [&] { result.AnObject = JsonHelper::FromJsonNestedArray<T, N>(Request->Text(), namedArray); });
        return result;
    }
    template <class T>
    RestResult<T> TrySerializeXml() const {
        RestResult<T> result = GetRestResult<T>();
        if (result.StatusCode == HttpStatusCode::Forbidden) Debug::Log("Authentication Failed: ", Request->Text());
        if (result.IsError) return result;
        TryParse(result, "object", typeid(T), [&] { result.AnObject = XmlHelper::FromXml<T>(Request->Text()); });
        return result;
    }

    template <class T>
    RestResponse<T> ParseJson(const ResponseCallback<T>& callback = {}) {
        RestResult<T> result = TryParseJson<T>();
        return DeliverParsed(result, std::move(result.AnObject), callback, " Request url:");
    }
    template <class T>
    RestResponse<std::vector<T>> ParseJsonArray(const ResponseCallback<std::vector<T>>& callback = {}) {
        RestResult<T> result = TryParseJsonArray<T>();
        return DeliverParsed(result, std::move(result.AnArrayOfObjects), callback, " Request url:");
    }
    template <class T, class N>
    RestResponse<N> ParseJsonNestedArray(std::string_view namedArray, const ResponseCallback<N>& callback = {}) {
        RestResult<N> result = TryParseJsonNestedArray<T, N>(namedArray);
        return DeliverParsed(result, std::move(result.AnObject), callback, " request url:");
    }
    template <class T>
    RestResponse<T> ParseXML(const ResponseCallback<T>& callback = {}) {
        RestResult<T> result = TrySerializeXml<T>();
        return DeliverParsed(result, std::move(result.AnObject), callback, " request url:");
    }

    RestResponse<> GetText(const ResponseCallback<>& callback, bool expectedBodyContent);
    RestResponse<> Result(const ResponseCallback<>& callback = {}) { return GetText(callback, false); }
    /// The text, and no data.
    template <class T>
    RestResponse<T> GetText(const ResponseCallback<T>& callback = {}) {
        return Deliver<T>({Complete(GetRestResult(true), true)}, callback);
    }
    RestResponse<Bytes> GetBytes(const ResponseCallback<Bytes>& callback = {});

    /// Each of these needs a request that was made for that kind of content.
    RestResponse<std::shared_ptr<Texture>> GetTexture(const ResponseCallback<std::shared_ptr<Texture>>& callback = {});
    RestResponse<std::shared_ptr<AudioClip>> GetAudioClip(
        const ResponseCallback<std::shared_ptr<AudioClip>>& callback = {});
    /// A bundle from the cache is a success with the status 200.
    RestResponse<std::shared_ptr<AssetBundle>> GetAssetBundle(
        const ResponseCallback<std::shared_ptr<AssetBundle>>& callback = {});

private:
    /// Adds the address, the size and perhaps the text.
    Response Complete(Response result, bool withText) const;
    /// An answer whose body is not what was asked for is an error too.
    Response CompleteDecoded(bool decoded) const;
    void LogFailure(const Response& result, std::string_view urlLabel) const;
    static void TryParse(Response& result, std::string_view what, const std::type_info& type,
                         const std::function<void()>& parse);

    template <class T>
    RestResponse<T> Deliver(RestResponse<T> response, const ResponseCallback<T>& callback) {
        if (callback) callback(response);
        Dispose();
        return response;
    }

    template <class T>
    RestResponse<T> DeliverParsed(const Response& result, T data, const ResponseCallback<T>& callback,
                                  std::string_view urlLabel) {
        if (result.IsError) LogFailure(result, urlLabel);
        return Deliver<T>({Complete(result, true), result.IsError ? T{} : std::move(data)}, callback);
    }

    std::optional<QueryParams> queryParams_;
};

/// Why a request failed, in one line that names the file: its `ErrorMessage`, and the file or the address where that
/// does not name it.
std::string Why(const Response& response);

/// Sends the request. When it has ended, `read` is called with it, unless the owner is gone by then.
void SendThen(std::shared_ptr<RestRequest> request, Owner owner, std::function<void(RestRequest&)> read);

}  // namespace Zelk::ToolKit::StorageServices
