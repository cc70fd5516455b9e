#include "engine/assets/transfers.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/assets/web_request.h"
#include "engine/base/immortal.h"
#include "engine/base/log.h"

namespace Engine {
namespace {

constexpr std::size_t kLargestBody = 256 << 20;
constexpr long kConnectSeconds = 15;
constexpr long kStallSeconds = 30;
constexpr long kMostRedirects = 5;
constexpr int kWaitMilliseconds = 20;

/// A part of the address as the transfer itself will read it; empty if it is malformed.
std::string PartOf(std::string_view url, CURLUPart part) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    char* text = nullptr;
    if (curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK ||
        curl_url_get(parsed.get(), part, &text, 0) != CURLUE_OK) {
        return {};
    }
    return std::unique_ptr<char, decltype(&curl_free)>(text, &curl_free).get();
}

bool IsLoopback(std::string_view url) {
    const std::string host = PartOf(url, CURLUPART_HOST);
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

}  // namespace

struct Transfers::Transfer {
    std::shared_ptr<WebRequest> request;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers{nullptr, &curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy{curl_easy_init(), &curl_easy_cleanup};
    std::optional<CURLcode> result;

    template <class Value>
    void Set(CURLoption option, Value value) {
        curl_easy_setopt(easy.get(), option, value);
    }

    void AddHeader(std::string_view name, std::string_view value) {
        headers.reset(curl_slist_append(headers.release(), fmt::format("{}: {}", name, value).c_str()));
    }
};

Transfers::Transfers() = default;
Transfers::~Transfers() = default;

Transfers& Transfers::Get() {
    static Immortal<Transfers> transfers;
    return *transfers;
}

void Transfers::Configure(Transfer& transfer) {
    const WebRequest& request = *transfer.request;
    transfer.Set(CURLOPT_URL, request.url.c_str());
    transfer.Set(CURLOPT_PROTOCOLS_STR, "http,https");
    transfer.Set(CURLOPT_REDIR_PROTOCOLS_STR,
                 PartOf(request.url, CURLUPART_SCHEME) == "https" ? "https" : "http,https");
    transfer.Set(CURLOPT_FOLLOWLOCATION, long{request.headers_.empty()});
    transfer.Set(CURLOPT_MAXREDIRS, kMostRedirects);
    if (IsLoopback(request.url)) transfer.Set(CURLOPT_PROXY, "");
    transfer.Set(CURLOPT_NOSIGNAL, 1L);
    transfer.Set(CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    transfer.Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    transfer.Set(CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    transfer.Set(CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
    transfer.Set(CURLOPT_BUFFERSIZE, long{CURL_MAX_READ_SIZE} / 64);

    if (request.upload_) {
        transfer.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.upload_->size()));
        transfer.Set(CURLOPT_COPYPOSTFIELDS, request.upload_->empty() ? "" : AsText(*request.upload_).data());
        transfer.AddHeader("Content-Type",
                           request.contentType_.empty() ? "application/octet-stream" : request.contentType_);
    }
    transfer.Set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
    for (const auto& [name, value] : request.headers_) transfer.AddHeader(name, value);
    transfer.Set(CURLOPT_HTTPHEADER, transfer.headers.get());

    transfer.Set(CURLOPT_WRITEDATA, &transfer);
    transfer.Set(
        CURLOPT_WRITEFUNCTION, +[](char* bytes, std::size_t, std::size_t count, void* self) -> std::size_t {
            const Transfer& transfer = *static_cast<Transfer*>(self);
            WebRequest& request = *transfer.request;
            if (request.data_.size() + count > kLargestBody) return 0;
            request.data_.insert(request.data_.end(), bytes, bytes + count);
            request.downloaded_ = request.data_.size();
            curl_off_t expected = 0;
            curl_easy_getinfo(transfer.easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
            request.expected_ = std::max<curl_off_t>(expected, 0);
            return count;
        });
}

void Transfers::Start(std::shared_ptr<WebRequest> request) {
    if (!multi_) multi_ = curl_multi_init();
    Transfer& transfer = *running_.emplace_back(std::make_unique<Transfer>(Transfer{std::move(request)}));
    Configure(transfer);
    if (curl_multi_add_handle(multi_, transfer.easy.get()) != CURLM_OK) transfer.result = CURLE_FAILED_INIT;
}

void Transfers::Cancel(const WebRequest& request) {
    const auto found =
        std::ranges::find_if(running_, [&](const auto& each) { return each->request.get() == &request; });
    if (found == running_.end()) return;
    curl_multi_remove_handle(multi_, (*found)->easy.get());
    running_.erase(found);
}

void Transfers::Conclude(Transfer& transfer, int result) {
    // A body that was cut short is no answer, whatever status came before it.
    if (result != CURLE_OK) return transfer.request->Fail(curl_easy_strerror(static_cast<CURLcode>(result)));
    long status = 0;
    curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    transfer.request->Succeed(static_cast<int>(status));
}

void Transfers::Pump() {
    if (running_.empty()) return;
    int count = 0;
    curl_multi_perform(multi_, &count);
    while (const CURLMsg* message = curl_multi_info_read(multi_, &count)) {
        for (const auto& transfer : running_) {
            if (transfer->easy.get() == message->easy_handle) transfer->result = message->data.result;
        }
    }
    // One at a time, since a handler may start or cancel others.
    const auto hasEnded = [](const std::unique_ptr<Transfer>& transfer) { return transfer->result.has_value(); };
    for (auto found = std::ranges::find_if(running_, hasEnded); found != running_.end();
         found = std::ranges::find_if(running_, hasEnded)) {
        const std::unique_ptr<Transfer> transfer = std::move(*found);
        running_.erase(found);
        curl_multi_remove_handle(multi_, transfer->easy.get());
        Guard(transfer->request->url, [&] { Conclude(*transfer, *transfer->result); });
    }
}

bool Transfers::Wait() {
    if (running_.empty()) return false;
    curl_multi_poll(multi_, nullptr, 0, kWaitMilliseconds, nullptr);
    return true;
}

namespace Http {

bool IsPrivateChannel(std::string_view url) { return PartOf(url, CURLUPART_SCHEME) == "https" || IsLoopback(url); }

bool WaitForTraffic() { return Transfers::Get().Wait(); }

}  // namespace Http
}  // namespace Engine
