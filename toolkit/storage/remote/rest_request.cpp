/*
 * Builds web requests and turns finished ones into responses. `SendThen` attaches a reader and
 * sends; once the request has ended, the reader calls one of the `Get` operations. That operation
 * judges the status through `GetRestResult`, copies the transfer's details in `Complete` and hands
 * the response to `Deliver`, which calls back and then disposes of the request. Everything needed
 * from the request must therefore be read before `Deliver`.
 */
#include "toolkit/storage/remote/rest_request.h"

#include "engine/assets/asset_bundle.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/text/encodings.h"
#include "engine/base/text/regex.h"
#include "engine/render/texture.h"

namespace Zelk::ToolKit::StorageServices {

namespace HttpStatusCode {

std::string Name(int status) {
    static const std::map<int, std::string_view> names = {
        {100, "Continue"},
        {101, "SwitchingProtocols"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "NonAuthoritativeInformation"},
        {204, "NoContent"},
        {205, "ResetContent"},
        {206, "PartialContent"},
        {300, "Ambiguous"},
        {301, "Moved"},
        {302, "Redirect"},
        {303, "RedirectMethod"},
        {304, "NotModified"},
        {305, "UseProxy"},
        {307, "RedirectKeepVerb"},
        {308, "PermanentRedirect"},
        {400, "BadRequest"},
        {401, "Unauthorized"},
        {402, "PaymentRequired"},
        {403, "Forbidden"},
        {404, "NotFound"},
        {405, "MethodNotAllowed"},
        {406, "NotAcceptable"},
        {407, "ProxyAuthenticationRequired"},
        {408, "RequestTimeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "LengthRequired"},
        {412, "PreconditionFailed"},
        {413, "RequestEntityTooLarge"},
        {414, "RequestUriTooLong"},
        {415, "UnsupportedMediaType"},
        {416, "RequestedRangeNotSatisfiable"},
        {417, "ExpectationFailed"},
        {426, "UpgradeRequired"},
        {429, "TooManyRequests"},
        {500, "InternalServerError"},
        {501, "NotImplemented"},
        {502, "BadGateway"},
        {503, "ServiceUnavailable"},
        {504, "GatewayTimeout"},
        {505, "HttpVersionNotSupported"},
    };
    // An unlisted status is given as its number, which includes the 0 of a request that got no
    // answer.
    const auto found = names.find(status);
    return found == names.end() ? std::to_string(status) : std::string(found->second);
}

}  // namespace HttpStatusCode

std::string RestClient::HttpsUri(std::string_view appUrl) {
    static const Regex plain("(?si)^http://");
    std::string url = plain.Replace(appUrl, "https://");
    while (url.ends_with('/')) url.pop_back();
    return url;
}

std::string RestClient::DomainName(std::string_view url) {
    static const Regex domain(R"(^(https:\/\/|http:\/\/)(www\.)?([a-z0-9-_]+\.[a-z]+))", {.ignoreCase = true});
    const std::optional<RegexMatch> match = domain.Match(url);
    if (match && !match->Group(3).value.empty()) return match->Group(3).value;
    return std::string(url);
}

std::string QueryParams::ToString() const {
    std::string query;
    for (const auto& [key, value] : parameters_) {
        // Key and value are escaped separately, so an "&" or "=" inside a value does not start
        // another parameter. `UrlHelper::BuildQuery` joins its pairs raw, so the two are not
        // interchangeable.
        query += (query.empty() ? "?" : "&") + Url::Escape(key) + "=" + Url::Escape(value);
    }
    return query;
}

void RestRequest::AddHeaders(const StringPairs& headers) {
    for (const auto& [key, value] : headers) AddHeader(key, value);
}

void RestRequest::AddBody(Bytes bytes, std::string contentType) {
    // A second body is logged and dropped without an exception, so a caller that needs another
    // body has to make a new request.
    if (Request->HasBody()) {
        Debug::Log("Request body can only be set once");
        return;
    }
    Request->SetBody(std::move(bytes), std::move(contentType));
}

void RestRequest::AddQueryParam(const std::string& key, std::string value, bool shouldUpdateRequestUrl) {
    if (!queryParams_) queryParams_.emplace();
    // The parameter is only collected here. Unless the flag is set, it stays out of the address
    // until `UpdateRequestUrl` runs.
    queryParams_->AddParam(key, std::move(value));
    if (shouldUpdateRequestUrl) UpdateRequestUrl();
}

void RestRequest::SetQueryParams(QueryParams params) {
    if (queryParams_) Debug::Log("Replacing previous query params");
    // The whole set is replaced, not merged, and the address keeps its old query until
    // `UpdateRequestUrl` runs.
    queryParams_ = std::move(params);
}

void RestRequest::UpdateRequestUrl() {
    // Without collected parameters, a query that came with the address is left alone.
    if (!queryParams_) return;
    // The parameters take the place of any query, so that calling this again does not repeat them.
    std::string& url = Request->url;
    // With a=2 collected, "p?x=1" becomes "p?a=2". If there is no "?", `find` gives `npos` and
    // `substr` keeps the whole address.
    url = url.substr(0, url.find('?')) + queryParams_->ToString();
}

RestResult<> RestRequest::GetRestResult(bool expectedBodyContent) const {
    RestResult<> result;
    result.StatusCode = Request->Status();
    // A status of 0 lies outside 200 to 299, so a request that got no answer is an error here too.
    result.IsError = !HttpStatusCode::IsSuccess(result.StatusCode);
    if (result.IsError) {
        result.ErrorMessage = "Response failed with status: " + HttpStatusCode::Name(result.StatusCode);
        // Without an answer the status says nothing: the transfer's own reason names the file and what went wrong,
        // unless the line of a bound that cut it has said so already.
        if (result.StatusCode == 0 && !Request->IsCut() && !Request->ErrorMessage().empty()) {
            // With the source "f.bin" and the reason "timed out" the message reads "Response
            // failed with status: 0 (f.bin: timed out)".
            result.ErrorMessage += Text::Concat(" (", Request->Source(), ": ", Request->ErrorMessage(), ")");
        } else if (Request->Source() != Request->url) {
            // A folder that serves the store answered: its file is what whoever set it up can look for.
            result.ErrorMessage += Text::Concat(" (", Request->Source(), ")");
        }
    } else if (expectedBodyContent && Request->Data().empty()) {
        // The status keeps its success value, so callers must look at `IsError` and not at
        // `StatusCode` alone.
        result.IsError = true;
        result.ErrorMessage = "Response has empty body";
    }
    return result;
}

// Fills in what the transfer knows and leaves the verdict alone: `IsError`, `ErrorMessage` and
// `StatusCode` stay as the caller set them.
Response RestRequest::Complete(Response result, bool withText) const {
    result.Url = Request->url;
    result.Source = Request->Source();
    result.Size = static_cast<int>(static_cast<std::uint32_t>(Request->DownloadedBytes()));
    result.Refused = Request->IsRefused();
    result.Cut = Request->IsCut();
    if (withText) result.Content = Request->Text();
    return result;
}

Response RestRequest::CompleteDecoded(bool decoded) const {
    Response result = GetRestResult(false);
    // A failed status keeps its own message. The request's message is used only when the status
    // was good but the content could not be decoded.
    if (!result.IsError && !decoded) {
        result.IsError = true;
        result.ErrorMessage = Request->ErrorMessage();
    }
    // A body that arrived well is not text; that of a failure may tell why.
    return Complete(std::move(result), result.IsError);
}

void RestRequest::LogFailure(const Response& result, std::string_view urlLabel) const {
    // The status printed here can be "OK", because an empty or unparsable body is also logged as a
    // failure.
    Debug::Log("Response error status:", HttpStatusCode::Name(result.StatusCode), " code:", Request->Status(),
               " error:", result.ErrorMessage, urlLabel, Request->url);
}

// Runs `parse` and turns a `std::exception` into an error in `result`, so that a bad body reaches
// the callback like any other failure. The type serves only for the message. A half-filled object
// does not get out, since `DeliverParsed` passes an empty one on error.
void RestRequest::TryParse(Response& result, std::string_view what, const std::type_info& type,
                           const std::function<void()>& parse) {
    try {
        parse();
    } catch (const std::exception& error) {
        result.IsError = true;
        result.ErrorMessage = "Failed to parse " + std::string(what) + " of type: " + QualifiedName(type) +
                              " Exception message: " + error.what();
    }
}

RestResponse<> RestRequest::GetText(const ResponseCallback<>& callback, bool expectedBodyContent) {
    const RestResult<> result = GetRestResult(expectedBodyContent);
    if (result.IsError) LogFailure(result, " request url:");
    // The text is attached after a failure too, so the caller can read what the server said about
    // it.
    return Deliver<void>({Complete(result, true)}, callback);
}

RestResponse<Bytes> RestRequest::GetBytes(const ResponseCallback<Bytes>& callback) {
    // Raw bytes need no decoding, so the status alone decides. After an error `Data` is empty and
    // the body is found in `Content`, while an empty body with a good status is a success.
    const Response result = CompleteDecoded(true);
    return Deliver<Bytes>({result, result.IsError ? Bytes() : Request->Data()}, callback);
}

RestResponse<std::shared_ptr<Texture>> RestRequest::GetTexture(
    const ResponseCallback<std::shared_ptr<Texture>>& callback) {
    // A null texture under a good status means that the body was not a usable picture, and
    // `CompleteDecoded` then makes the response an error.
    std::shared_ptr<Texture> texture = Request->GetTexture();
    return Deliver<std::shared_ptr<Texture>>({CompleteDecoded(texture != nullptr), texture}, callback);
}

RestResponse<std::shared_ptr<AudioClip>> RestRequest::GetAudioClip(
    const ResponseCallback<std::shared_ptr<AudioClip>>& callback) {
    // Works as for textures: a null clip turns a good status into an error.
    std::shared_ptr<AudioClip> clip = Request->GetAudioClip();
    return Deliver<std::shared_ptr<AudioClip>>({CompleteDecoded(clip != nullptr), clip}, callback);
}

RestResponse<std::shared_ptr<AssetBundle>> RestRequest::GetAssetBundle(
    const ResponseCallback<std::shared_ptr<AssetBundle>>& callback) {
    Response result = GetRestResult(false);
    std::shared_ptr<AssetBundle> bundle = Request->GetBundle();
    // No status, yet neither an HTTP nor a network error: no server was asked, which is how a
    // bundle from the cache shows itself.
    const bool fromCache =
        result.IsError && result.StatusCode == 0 && !Request->IsHttpError() && !Request->IsNetworkError();
    if (fromCache && bundle) {
        // Assigning a fresh response also clears the error flag and the message that
        // `GetRestResult` set for the status 0.
        result = {.StatusCode = HttpStatusCode::OK};
    } else if (result.IsError || !bundle) {
        result.IsError = true;
        // After a bad status the message is already there; it is empty only when the status was
        // good and no bundle came out.
        if (result.ErrorMessage.empty()) result.ErrorMessage = Request->ErrorMessage();
        // Dropping the bundle keeps the rule that a response with an error carries no data.
        bundle = nullptr;
    }
    Response completed = Complete(result, false);
    // Whatever refuses a bundle writes a warning that names it and says why.
    completed.Cut = completed.Cut || completed.Refused;
    return Deliver<std::shared_ptr<AssetBundle>>({completed, bundle}, callback);
}

std::string Why(const Response& response) {
    const std::string& file = response.Source.empty() ? response.Url : response.Source;
    // A message that already names the file is returned unchanged, so the name does not appear
    // twice when the message came from `GetRestResult`.
    if (file.empty() || response.ErrorMessage.find(file) != std::string::npos) return response.ErrorMessage;
    return Text::Concat(response.ErrorMessage, " (", file, ")");
}

void SendThen(std::shared_ptr<RestRequest> request, Owner owner, std::function<void(RestRequest&)> read) {
    const std::shared_ptr<WebRequest> web = request->Request;
    // The request holds this handler only until it has ended, so the cycle does not outlive it.
    web->completed.Add(owner, [request, read = std::move(read)] { read(*request); });
    // Sent only after the handler is in place, so that a request which ends at once still reaches
    // `read`.
    web->Send();
}

}  // namespace Zelk::ToolKit::StorageServices
