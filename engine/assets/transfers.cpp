/*
 * Runs HTTP exchanges on libcurl's multi interface, moved along by whoever calls Pump rather than
 * by a thread of their own. Start puts a request into a Transfer and hands its handle to the multi
 * handle; Pump then lets the library work, during which the write function appends what arrives to
 * the request. A transfer counts as ended once its `result` is set, whether by the library, by the
 * speed check or by a failed start. Pump takes ended ones off the list and passes them to
 * Conclude, which calls Succeed or Fail on the request. Cancel drops a transfer without either
 * call.
 */
#include "engine/assets/transfers.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>

#include "engine/assets/web_request.h"
#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/base/system_library.h"

namespace Engine {
namespace {

constexpr long kConnectSeconds = 15;
constexpr long kMostRedirects = 5;
constexpr int kWaitMilliseconds = 20;

/// The transfer library, loaded when something first needs it rather than with the program: it brings some thirty
/// libraries of its own, which the start would map and link before anything else, and a run as shipped makes no
/// transfer.
// clang-format off
#define CURL_FUNCTIONS(X) \
    X(url, curl_url) \
    X(urlCleanup, curl_url_cleanup) \
    X(urlSet, curl_url_set) \
    X(urlGet, curl_url_get) \
    X(free, curl_free) \
    X(slistAppend, curl_slist_append) \
    X(slistFreeAll, curl_slist_free_all) \
    X(easyInit, curl_easy_init) \
    X(easyCleanup, curl_easy_cleanup) \
    X(easySetopt, curl_easy_setopt) \
    X(easyGetinfo, curl_easy_getinfo) \
    X(easyStrerror, curl_easy_strerror) \
    X(multiInit, curl_multi_init) \
    X(multiAddHandle, curl_multi_add_handle) \
    X(multiRemoveHandle, curl_multi_remove_handle) \
    X(multiPerform, curl_multi_perform) \
    X(multiInfoRead, curl_multi_info_read) \
    X(multiPoll, curl_multi_poll)
// clang-format on
ENGINE_SYSTEM_FUNCTIONS(Curl, CURL_FUNCTIONS);

/// Throws `NotSupportedError` if the system has none.
const Curl& Library() { return SystemLibrary::Functions<Curl>("libcurl.so.4", "transfer", Curl::Fill); }

/// A part of the address as the transfer itself will read it; empty if it is malformed.
std::string PartOf(std::string_view url, CURLUPart part) {
    // Without the library every part reads as empty, so callers find neither a scheme nor a
    // loopback host instead of having to handle an exception.
    const Curl* loaded = nullptr;
    try {
        loaded = &Library();
    } catch (const NotSupportedError&) {
        return {};
    }
    const Curl& curl = *loaded;
    const std::unique_ptr<CURLU, decltype(curl.urlCleanup)> parsed(curl.url(), curl.urlCleanup);
    char* text = nullptr;
    // With no flags set, an address that lacks a scheme is rejected too, not completed by a guess.
    if (curl.urlSet(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK ||
        curl.urlGet(parsed.get(), part, &text, 0) != CURLUE_OK) {
        return {};
    }
    // The returned string is copied from the text before the temporary holder gives that text back
    // to the library, which allocated it.
    return std::unique_ptr<char, decltype(curl.free)>(text, curl.free).get();
}

bool IsLoopback(std::string_view url) {
    const std::string host = PartOf(url, CURLUPART_HOST);
    // The library keeps the brackets around an IPv6 host, so they belong to the comparison.
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

using Clock = std::chrono::steady_clock;

}  // namespace

struct Transfers::Transfer {
    std::shared_ptr<WebRequest> request;
    // Declared before `easy` and so destroyed after it: the handle refers to this list without
    // copying it, and the list must outlive it.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers{nullptr, Library().slistFreeAll};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy{Library().easyInit(), Library().easyCleanup};
    // Empty while the transfer runs. Once set, the next pass over the list in Pump concludes the
    // transfer.
    std::optional<CURLcode> result;
    /// Why it was cut off, if it was, and whether that was for what the answer is.
    std::string cut;
    bool refused = false;
    Clock::time_point started = Clock::now();
    /// What had arrived by when, a sample each twentieth of the span of the speed floor, back to the last one that is
    /// at least that span old: so the floor holds over the last span, whenever it began.
    std::deque<std::pair<Clock::time_point, std::uint64_t>> arrived{{started, 0}};

    template <class Value>
    void Set(CURLoption option, Value value) {
        // The library's function is variadic and converts nothing: a number must arrive as exactly
        // the type that the option reads, hence the `long` constants and the casts at the calls.
        Library().easySetopt(easy.get(), option, value);
    }

    void AddHeader(std::string_view name, std::string_view value) {
        // Appending returns the head of the list, which is new for the first header, so ownership
        // goes into the call and is taken back from its result.
        headers.reset(Library().slistAppend(headers.release(), fmt::format("{}: {}", name, value).c_str()));
    }
};

// Constructor and destructor are defined here, where Transfer is complete, since the header only
// declares the type that the vector's pointers delete.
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
    // A request that begins over HTTPS may only be redirected within HTTPS, so it is never carried
    // on in the clear; one that begins over HTTP may go to either.
    transfer.Set(CURLOPT_REDIR_PROTOCOLS_STR,
                 PartOf(request.url, CURLUPART_SCHEME) == "https" ? "https" : "http,https");
    // Custom headers would be sent along to wherever a redirect leads, so a request that has any
    // follows none. A 302 then comes back as the answer itself, and Succeed records it as an
    // error.
    transfer.Set(CURLOPT_FOLLOWLOCATION, long{request.headers_.empty()});
    transfer.Set(CURLOPT_MAXREDIRS, kMostRedirects);
    if (IsLoopback(request.url)) transfer.Set(CURLOPT_PROXY, "");
    // Keeps the library from using signals for its timeouts, which do not go well with a program
    // of several threads.
    transfer.Set(CURLOPT_NOSIGNAL, 1L);
    transfer.Set(CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    transfer.Set(CURLOPT_BUFFERSIZE, long{CURL_MAX_READ_SIZE} / 64);

    if (request.upload_) {
        // The size must be set before the body: the copy is made at once and by this size, and
        // without it would stop at the first zero byte.
        transfer.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.upload_->size()));
        // An empty body may have a null data pointer, which the library would not take as a body
        // of no bytes.
        transfer.Set(CURLOPT_COPYPOSTFIELDS, request.upload_->empty() ? "" : AsText(*request.upload_).data());
        transfer.AddHeader("Content-Type",
                           request.contentType_.empty() ? "application/octet-stream" : request.contentType_);
    }
    // Replaces only the method's name in the request. Whether a body is sent was settled by the
    // options above, so a PUT with a body is sent the way a POST is.
    transfer.Set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
    for (const auto& [name, value] : request.headers_) transfer.AddHeader(name, value);
    // Handed over only now, since the head is null until the first header is added.
    transfer.Set(CURLOPT_HTTPHEADER, transfer.headers.get());

    // The address stays good while the list grows, because `running_` holds pointers and the
    // Transfer itself does not move.
    transfer.Set(CURLOPT_WRITEDATA, &transfer);
    // The plus sign turns the lambda into a plain function pointer, as a variadic call needs. The
    // unnamed parameter is the size of an item, which is 1 by the library's contract.
    transfer.Set(
        CURLOPT_WRITEFUNCTION, +[](char* bytes, std::size_t, std::size_t count, void* self) -> std::size_t {
            Transfer& transfer = *static_cast<Transfer*>(self);
            WebRequest& request = *transfer.request;
            curl_off_t expected = 0;
            Library().easyGetinfo(transfer.easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
            // An unknown length is reported as -1 and kept as 0, which Progress also reads as
            // unknown.
            request.expected_ = std::max<curl_off_t>(expected, 0);
            // An answer that says it is too long, or a bundle that would pass what the bundles may hold together, is
            // cut off before it is taken in.
            const std::optional<std::uint64_t> received =
                request.expected_ > 0 ? std::nullopt : std::optional<std::uint64_t>(request.data_.size());
            // Asks for the announced length or for the total with this piece, whichever is more.
            // With 200 bytes held and 100 arriving, an answer announced as 1000 asks for 1000 from
            // its first piece on, and an unannounced one for 300.
            if (std::string why; !request.Hold(std::max<std::uint64_t>(request.expected_, request.data_.size() + count),
                                               why, received)) {
                transfer.cut = "cut off, for " + why;
                transfer.refused = true;
                Log::Warning(fmt::format("{}: {}", request.url, transfer.cut));
                // Any count other than the one given makes the library end the transfer with a
                // write error; Conclude reports `cut` instead of that.
                return 0;
            }
            // Room for what is announced, or else for the most that the answer may be, at once: the pages are taken
            // only as the bytes arrive, and no step of the main thread copies the whole each time that it doubles.
            if (request.data_.empty()) {
                request.data_.reserve(request.expected_ > 0 ? request.expected_ : request.mostBytes);
            }
            request.data_.insert(request.data_.end(), bytes, bytes + count);
            // Counted apart from the data, which is moved out for unpacking while Progress may
            // still be asked.
            request.downloaded_ = request.data_.size();
            return count;
        });
}

void Transfers::Start(std::shared_ptr<WebRequest> request) {
    const Curl* loaded = nullptr;
    try {
        loaded = &Library();
    } catch (const NotSupportedError& error) {
        return request->Fail(error.what());
    }
    const Curl& curl = *loaded;
    // Made with the first transfer and kept for later ones. The other methods touch it only when
    // `running_` has an entry, so it is set by then.
    if (!multi_) multi_ = curl.multiInit();
    Transfer& transfer = *running_.emplace_back(std::make_unique<Transfer>(Transfer{std::move(request)}));
    Configure(transfer);
    // Not reported from here: the result is left for the next Pump, so the request fails there as
    // any other does.
    if (curl.multiAddHandle(multi_, transfer.easy.get()) != CURLM_OK) transfer.result = CURLE_FAILED_INIT;
}

void Transfers::Cancel(const WebRequest& request) {
    const auto found =
        std::ranges::find_if(running_, [&](const auto& each) { return each->request.get() == &request; });
    if (found == running_.end()) return;
    // The handle has to leave the multi handle before erasing the entry destroys it. Erasing also
    // drops the transfer's hold on the request.
    Library().multiRemoveHandle(multi_, (*found)->easy.get());
    running_.erase(found);
}

/// Why a transfer failed, in the words of the log.
std::string Transfers::Failure(Transfer& transfer, int result) {
    const WebRequest& request = *transfer.request;
    const auto host = [&] { return PartOf(request.url, CURLUPART_HOST); };
    switch (static_cast<CURLcode>(result)) {
        case CURLE_PARTIAL_FILE:
            // The announced length is 0 if the server gave none, or if no piece of the body had
            // come in yet.
            return request.expected_ > 0 ? fmt::format("the answer ended after {} of the {} bytes that it announced",
                                                       request.downloaded_, request.expected_)
                                         : fmt::format("the answer ended early, after {} bytes", request.downloaded_);
        case CURLE_TOO_MANY_REDIRECTS:
            return fmt::format("it was sent on more than the {} times that a request may be", kMostRedirects);
        case CURLE_UNSUPPORTED_PROTOCOL: return "it was sent on to an address that is neither HTTP nor HTTPS";
        case CURLE_URL_MALFORMAT: return "the address is malformed";
        case CURLE_COULDNT_RESOLVE_HOST: return fmt::format("the host {} is not known", host());
        case CURLE_COULDNT_RESOLVE_PROXY: return "the proxy is not known";
        case CURLE_COULDNT_CONNECT: return fmt::format("no connection could be made to {}", host());
        case CURLE_OPERATION_TIMEDOUT: return "the server took too long to answer";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION: return fmt::format("no secure connection could be made to {}", host());
        case CURLE_GOT_NOTHING: return "the server closed the connection without an answer";
        case CURLE_SEND_ERROR: return "the request could not be sent";
        case CURLE_RECV_ERROR: return "the connection broke while the answer arrived";
        case CURLE_WEIRD_SERVER_REPLY: return "the server's answer is not HTTP";
        case CURLE_BAD_CONTENT_ENCODING: return "the answer's encoding is damaged";
        default: return Library().easyStrerror(static_cast<CURLcode>(result));
    }
}

void Transfers::Conclude(Transfer& transfer, int result) {
    // Looked at first, since a cut transfer also has an error code that says less. The flags are
    // set before Fail, because Fail finishes the request and runs its handlers.
    if (!transfer.cut.empty()) {
        transfer.request->refused_ = transfer.refused;
        transfer.request->cut_ = true;
        return transfer.request->Fail(transfer.cut);
    }
    // A body that was cut short is no answer, whatever status came before it.
    if (result != CURLE_OK) return transfer.request->Fail(Failure(transfer, result));
    // A status such as 404 is still a completed transfer to the library; Succeed judges it.
    long status = 0;
    Library().easyGetinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    transfer.request->Succeed(static_cast<int>(status));
}

void Transfers::Pump() {
    if (running_.empty()) return;
    int count = 0;
    Library().multiPerform(multi_, &count);
    // Results are only noted here. Removing a handle would invalidate the message being read.
    while (const CURLMsg* message = Library().multiInfoRead(multi_, &count)) {
        for (const auto& transfer : running_) {
            if (transfer->easy.get() == message->easy_handle) transfer->result = message->data.result;
        }
    }
    // Checked after the results are in, so a transfer that has just finished is not cut for being
    // slow.
    for (const auto& transfer : running_) {
        if (!transfer->result) CutIfTooSlow(*transfer);
    }
    // One at a time, since a handler may start or cancel others.
    const auto hasEnded = [](const std::unique_ptr<Transfer>& transfer) { return transfer->result.has_value(); };
    for (auto found = std::ranges::find_if(running_, hasEnded); found != running_.end();
         found = std::ranges::find_if(running_, hasEnded)) {
        // Taken off the list before its handlers run: one that disposes of this very request finds
        // nothing to cancel, and the transfer lives until the end of this pass.
        const std::unique_ptr<Transfer> transfer = std::move(*found);
        running_.erase(found);
        Library().multiRemoveHandle(multi_, transfer->easy.get());
        Guard(transfer->request->url, [&] { Conclude(*transfer, *transfer->result); });
    }
}

void Transfers::CutIfTooSlow(Transfer& transfer) {
    // The write function has already cut it, and its reason stands.
    if (!transfer.cut.empty()) return;
    const WebRequest& request = *transfer.request;
    const Clock::time_point now = Clock::now();
    const auto seconds = [](Clock::duration span) { return std::chrono::duration<float>(span).count(); };
    if (request.timeoutSeconds > 0 && seconds(now - transfer.started) >= request.timeoutSeconds) {
        transfer.cut = fmt::format("cut off after {} s, the most that a transfer may take", request.timeoutSeconds);
    } else if (request.slowSeconds > 0) {
        auto& arrived = transfer.arrived;
        if (seconds(now - arrived.back().first) >= request.slowSeconds / 20)
            arrived.emplace_back(now, request.downloaded_);
        while (arrived.size() > 1 && seconds(now - arrived[1].first) >= request.slowSeconds) arrived.pop_front();
        // The front is now the youngest sample that is at least a span old. With a span of 20 s
        // and a floor of 1000 bytes a second, at 30 s it is the one from about 10 s; if 50000
        // bytes had arrived then and 65000 by now, 15000 is under the 20000 needed, and the
        // transfer is cut.
        const std::uint64_t received = request.downloaded_ - arrived.front().second;
        // Until a whole span has passed since the start nothing is judged; the time spent
        // connecting counts towards it.
        if (seconds(now - arrived.front().first) >= request.slowSeconds &&
            received <
                static_cast<std::uint64_t>(static_cast<float>(request.slowestBytesPerSecond) * request.slowSeconds)) {
            transfer.cut = fmt::format(
                "cut off after {} bytes in its last {} s, under the {} bytes a second that a "
                "transfer must keep up",
                received, request.slowSeconds, request.slowestBytesPerSecond);
        }
    }
    if (transfer.cut.empty()) return;
    Log::Warning(fmt::format("{}: {}", request.url, transfer.cut));
    // The library knows nothing of this cut; setting the result makes the loop in Pump remove and
    // conclude the transfer in the same call.
    transfer.result = CURLE_OPERATION_TIMEDOUT;
}

bool Transfers::Wait() {
    if (running_.empty()) return false;
    // Waits out the limit even when the library has no socket to watch, so a caller's loop does
    // not spin. It moves no transfer along; that is left to Pump.
    Library().multiPoll(multi_, nullptr, 0, kWaitMilliseconds, nullptr);
    return true;
}

namespace Http {

// Plain HTTP passes only for a loopback host. A malformed address gives false, as both of its
// parts read as empty.
bool IsPrivateChannel(std::string_view url) { return PartOf(url, CURLUPART_SCHEME) == "https" || IsLoopback(url); }

}  // namespace Http
}  // namespace Engine
