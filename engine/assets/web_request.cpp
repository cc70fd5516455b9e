#include "engine/assets/web_request.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/transfers.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/base/text/strings.h"
#include "engine/base/thread_pool.h"
#include "engine/render/texture.h"
#include "engine/services/completions.h"
#include "engine/services/device.h"
#include "engine/services/object_store.h"

namespace Engine {
namespace {

/// Downloaded files being read on a worker: they count as traffic.
std::atomic<int> reading = 0;

void RequireOneLine(std::string_view text) {
    if (text.find_first_of("\r\n") != text.npos) throw ArgumentError("A header cannot hold a line break");
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Create(std::string url, std::string method) {
    auto request = std::make_shared<WebRequest>();
    request->url = std::move(url);
    request->method = std::move(method);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::ForTexture(std::string url) {
    auto request = Create(std::move(url));
    request->kind_ = Kind::Texture;
    return request;
}

std::shared_ptr<WebRequest> WebRequest::ForAudioClip(std::string url) {
    auto request = Create(std::move(url));
    request->kind_ = Kind::Audio;
    return request;
}

std::shared_ptr<WebRequest> WebRequest::ForBundle(std::string url, std::uint32_t crc) {
    auto request = Create(std::move(url));
    request->kind_ = Kind::Bundle;
    request->crc_ = crc;
    return request;
}

std::shared_ptr<WebRequest> WebRequest::ForBundle(std::string url, std::uint32_t version, std::uint32_t crc) {
    return ForBundle(std::move(url), Hash128(0, 0, 0, version), crc);
}

std::shared_ptr<WebRequest> WebRequest::ForBundle(std::string url, Hash128 hash, std::uint32_t crc) {
    return ForBundle(std::move(url), CachedBundle{"", hash}, crc);
}

std::shared_ptr<WebRequest> WebRequest::ForBundle(std::string url, CachedBundle identity, std::uint32_t crc) {
    if (identity.name.empty()) identity.name = url;
    auto request = ForBundle(std::move(url), crc);
    if (identity.hash.IsValid()) request->cacheAs_ = std::move(identity);
    return request;
}

void WebRequest::SetHeader(std::string_view name, std::string_view value) {
    RequireOneLine(name);
    RequireOneLine(value);
    std::erase_if(headers_, [&](const auto& header) { return Engine::Text::EqualsIgnoreCase(header.first, name); });
    headers_.emplace_back(name, value);
}

std::string WebRequest::GetHeader(std::string_view name) const {
    for (const auto& [known, value] : headers_) {
        if (Engine::Text::EqualsIgnoreCase(known, name)) return value;
    }
    return {};
}

void WebRequest::SetBody(Bytes body, std::string contentType) {
    RequireOneLine(contentType);
    upload_ = std::move(body);
    contentType_ = std::move(contentType);
}

std::shared_ptr<WebRequest> WebRequest::Send() {
    if (std::exchange(sent_, true)) throw InvalidOperationError(fmt::format("{} has already been sent", url));
    Completions::Post(Owner::RunLong(), [self = shared_from_this()] { self->Begin(); });
    return shared_from_this();
}

void WebRequest::Begin() {
    if (disposed_ || networkError_) return;
    if (url.empty()) return Fail("The request has no address");
    if (!TakeFromCache()) Fetch();
}

void WebRequest::Fetch() {
    if (auto answer = Services::ObjectStore().AnswerLocally(method, url, upload_.value_or(Bytes()))) {
        data_ = std::move(answer->body);
        downloaded_ = data_.size();
        Succeed(answer->status);
    } else if (!Services::Device().AllowsConnections()) {
        Fail("Connections are switched off");
    } else {
        Transfers::Get().Start(shared_from_this());
    }
}

bool WebRequest::TakeFromCache() {
    if (!cacheAs_ || !BundleCache::IsVersionCached(cacheAs_->name, cacheAs_->hash)) return false;
    Http::ReadElsewhere(Owner::RunLong(), [self = shared_from_this(), identity = *cacheAs_, source = url, crc = crc_] {
        Unpacked unpacked;
        if (std::optional<Bytes> bytes = BundleCache::Read(identity.name, identity.hash)) {
            unpacked = Unpack(*bytes, source, crc);
        }
        return [self, unpacked = std::move(unpacked)] {
            if (self->disposed_ || self->networkError_) return;
            if (unpacked.bundle) {
                self->asset_ = unpacked.bundle;
                return self->Finish();
            }
            if (!unpacked.error.empty() && !unpacked.damaged) {
                // The copy may be good: a download would be refused alike, so it is kept for when it can be opened.
                Log::Warning(fmt::format("Refused the bundle: {}", unpacked.error));
                self->error_ = unpacked.error;
                return self->Finish();
            }
            if (!unpacked.error.empty()) {
                Log::Warning(fmt::format("Dropping the cached copy: {}", unpacked.error));
                BundleCache::ClearCachedVersion(self->cacheAs_->name, self->cacheAs_->hash);
            }
            self->Fetch();
        };
    });
    return true;
}

std::shared_ptr<AssetBundle> (*WebRequest::openBundle)(const Bytes&, std::string_view,
                                                       std::uint32_t) = &AssetBundle::Open;

WebRequest::Unpacked WebRequest::Unpack(const Bytes& bytes, std::string_view source, std::uint32_t crc) {
    try {
        return {openBundle(bytes, source, crc), {}};
    } catch (const FormatError& error) {
        return {nullptr, error.what(), true};
    } catch (const Error& error) {
        return {nullptr, error.what()};
    }
}

void WebRequest::Fail(std::string reason) {
    networkError_ = true;
    error_ = std::move(reason);
    data_.clear();
    Finish();
}

void WebRequest::Succeed(int status) {
    status_ = status;
    if (status < 200 || status >= 300) {
        error_ = fmt::format("HTTP status {}", status);
        // Below warnings, for whoever looks into why a file did not come: a refusal such as a 401 says nothing else.
        if (status >= 400) Log::Info(fmt::format("{}: {}", url, error_));
    } else if (kind_ == Kind::Bundle) {
        return UnpackElsewhere();
    } else {
        Decode();
    }
    Finish();
}

void WebRequest::Decode() {
    try {
        if (kind_ == Kind::Texture) asset_ = Texture::DecodePng(data_);
        if (kind_ == Kind::Audio) asset_ = AudioClip::FromWav(data_);
    } catch (const Error& error) {
        error_ = fmt::format("{}: {}", url, error.what());
    }
}

void WebRequest::UnpackElsewhere() {
    // Unpacking checks every entry, which takes longer than a frame for a large bundle.
    Http::ReadElsewhere(Owner::RunLong(),
                        [self = shared_from_this(), bytes = std::move(data_), source = url, crc = crc_,
                         cacheAs = cacheAs_]() mutable -> std::function<void()> {
                            Unpacked unpacked = Unpack(bytes, source, crc);
                            if (unpacked.bundle && cacheAs) BundleCache::Store(cacheAs->name, cacheAs->hash, bytes);
                            bytes = Bytes();
                            return [self, unpacked = std::move(unpacked)] {
                                if (self->disposed_ || self->networkError_) return;
                                self->asset_ = unpacked.bundle;
                                if (!unpacked.error.empty()) {
                                    Log::Warning(fmt::format("Refused the bundle: {}", unpacked.error));
                                    self->error_ = unpacked.error;
                                }
                                self->Finish();
                            };
                        });
    data_ = Bytes();
}

void WebRequest::Finish() {
    Guard(url, [this] { Complete(); });
    completed.Clear();  // handlers often hold the request
}

void WebRequest::Abort() {
    if (!sent_ || done_ || disposed_ || std::exchange(networkError_, true)) return;
    Completions::Post(Owner::RunLong(), [self = shared_from_this()] {
        if (!self->disposed_) self->Fail("Request aborted");
    });
    Transfers::Get().Cancel(*this);
}

void WebRequest::Dispose() {
    const std::shared_ptr<WebRequest> self = shared_from_this();  // what is dropped below may be its last holder
    disposed_ = true;
    Transfers::Get().Cancel(*this);
    completed.Clear();
    data_ = Bytes();
    asset_ = nullptr;
}

float WebRequest::Progress() const {
    if (done_) return 1;
    return expected_ == 0 ? 0 : std::min(1.f, static_cast<float>(downloaded_) / static_cast<float>(expected_));
}

std::string WebRequest::Text() const {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const std::string_view text = AsText(data_);
    return std::string(text.substr(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0));
}

void WebRequest::Require(Kind kind) const {
    if (kind_ == kind) return;
    throw InvalidOperationError(fmt::format("{} was asked for as {}, not as {}", url, EnumName(kind_), EnumName(kind)));
}

std::shared_ptr<Texture> WebRequest::GetTexture() const {
    Require(Kind::Texture);
    return std::static_pointer_cast<Texture>(asset_);
}

std::shared_ptr<AudioClip> WebRequest::GetAudioClip() const {
    Require(Kind::Audio);
    return std::static_pointer_cast<AudioClip>(asset_);
}

std::shared_ptr<AssetBundle> WebRequest::GetBundle() const {
    Require(Kind::Bundle);
    return std::static_pointer_cast<AssetBundle>(asset_);
}

namespace Http {

void ReadElsewhere(Owner owner, std::function<std::function<void()>()> work) {
    ++reading;
    ThreadPool::Queue([owner, work = std::move(work)] {
        std::function<void()> then;
        Guard("the reading of a download", [&] { then = work(); });
        Completions::Post(Owner::RunLong(), [owner, then = std::move(then)] {
            --reading;
            if (then && !owner.IsGone()) then();
        });
    });
}

bool WaitForTraffic() {
    if (Transfers::Get().Wait()) return true;
    if (reading == 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
}

}  // namespace Http
}  // namespace Engine
