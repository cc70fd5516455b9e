#include "engine/assets/web_request.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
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

/// What the downloaded bundles hold, of `WebRequest::kMostBundleBytes`.
std::atomic<std::uint64_t> bundleBytes = 0;

/// Bundles are unpacked one at a time, so that one waits for the room that another leaves when it is done rather
/// than being refused for what the other holds only while it unpacks.
std::mutex unpacking;

std::string Megabytes(std::uint64_t bytes) { return fmt::format("{:.1f} MB", static_cast<double>(bytes) / (1 << 20)); }

void RequireOneLine(std::string_view text) {
    if (text.find_first_of("\r\n") != text.npos) throw ArgumentError("A header cannot hold a line break");
}

}  // namespace

/// A share of `kMostBundleBytes`, given back when it goes.
struct WebRequest::Claim {
    std::uint64_t bytes = 0;

    Claim() = default;
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    ~Claim() { bundleBytes -= bytes; }

    /// Whether the share could grow to so many bytes; it is left as it was if not.
    bool GrowTo(std::uint64_t wanted) { return wanted <= bytes || SetTo(wanted); }
    /// Whether the share could be so many bytes, fewer or more; it is left as it was if not.
    bool SetTo(std::uint64_t wanted) {
        std::uint64_t held = bundleBytes.load();
        do {
            if (wanted > bytes && held - bytes + wanted > kMostBundleBytes) return false;
        } while (!bundleBytes.compare_exchange_weak(held, held - bytes + wanted));
        bytes = wanted;
        return true;
    }
    /// Why a share of `own` bytes could not grow to `wanted`: what it would take passes the bound by itself, or the
    /// others hold too much of it. `received` is what has arrived of an answer of unknown length, which would take
    /// more.
    static std::string Crowded(std::uint64_t wanted, std::uint64_t own,
                               std::optional<std::uint64_t> received = std::nullopt) {
        const std::string most = Megabytes(kMostBundleBytes);
        if (wanted > kMostBundleBytes) {
            return received
                       ? fmt::format("it would take more than the {} that the downloaded bundles may hold together",
                                     most)
                       : fmt::format("it would take {}, more than the {} that the downloaded bundles may hold together",
                                     Megabytes(wanted), most);
        }
        return fmt::format(
            "it would take {}{}, and the downloaded bundles hold {} of the {} that they may hold together",
            received ? "more than " : "", Megabytes(received.value_or(wanted)), Megabytes(bundleBytes.load() - own),
            most);
    }
};

std::uint64_t WebRequest::BundleBytesHeld() { return bundleBytes.load(); }

bool WebRequest::Hold(std::uint64_t bytes, std::string& why, std::optional<std::uint64_t> received) {
    if (bytes > mostBytes) {
        why = fmt::format("the answer is longer than the {} bytes it may be", mostBytes);
        return false;
    }
    if (kind_ != Kind::Bundle) return true;
    if (!claim_) claim_ = std::make_shared<Claim>();
    if (claim_->GrowTo(bytes)) return true;
    why = Claim::Crowded(bytes, claim_->bytes, received);
    return false;
}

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
    if (std::optional<std::string> file = Services::ObjectStore().LocalSource(url)) {
        source_ = std::move(*file);
        AnswerFromFolder();
    } else if (!Services::Device().AllowsConnections()) {
        Fail("Connections are switched off");
    } else {
        Transfers::Get().Start(shared_from_this());
    }
}

void WebRequest::AnswerFromFolder() {
    // A file of the folder is taken in as a download is: away from the main thread, and no more of it than the answer
    // may hold.
    Http::ReadElsewhere(Owner::RunLong(), [self = shared_from_this(), method = method, url = url,
                                           body = upload_.value_or(Bytes()), mostBytes = mostBytes,
                                           bundle = kind_ == Kind::Bundle, file = source_] {
        std::error_code unknown;
        const std::uint64_t size = std::filesystem::file_size(file, unknown);
        // The request itself is the main thread's: what the answer holds is handed to it there. A bundle's file takes
        // its room before it is read, or files read at once would each find that room free.
        auto claim = std::make_shared<Claim>();
        const bool crowded = bundle && !unknown && size <= mostBytes && !claim->GrowTo(size);
        const std::uint64_t room =
            bundle
                ? std::min(mostBytes, kMostBundleBytes - std::min(kMostBundleBytes, bundleBytes.load() - claim->bytes))
                : mostBytes;
        Services::StoreAnswer answer;
        if (!crowded) answer = Services::ObjectStore().AnswerLocally(method, url, body, room);
        std::string why = answer.refusal;
        if (crowded || (!why.empty() && room < mostBytes && !unknown)) {
            // The bundles' room bounded it rather than the request: the line says what holds that room.
            why = Claim::Crowded(size, claim->bytes);
        }
        if (why.empty() && bundle && !claim->GrowTo(answer.body.size())) {
            why = Claim::Crowded(answer.body.size(), claim->bytes);
            answer.body = Bytes();
        }
        return [self, answer = std::move(answer), why = std::move(why), claim = std::move(claim)]() mutable {
            if (self->disposed_ || self->networkError_) return;
            if (!why.empty()) return self->Refuse(fmt::format("not read, for {}", why));
            if (claim->bytes > 0) self->claim_ = std::move(claim);
            self->data_ = std::move(answer.body);
            self->downloaded_ = self->data_.size();
            self->Succeed(answer.status);
        };
    });
}

bool WebRequest::TakeFromCache() {
    if (!cacheAs_ || !BundleCache::IsVersionCached(cacheAs_->name, cacheAs_->hash)) return false;
    Http::ReadElsewhere(Owner::RunLong(), [self = shared_from_this(), identity = *cacheAs_, source = url, crc = crc_] {
        Unpacked unpacked;
        // Opened in place: its files are read from the cache's copy.
        if (std::optional<std::filesystem::path> file = BundleCache::Locate(identity.name, identity.hash)) {
            unpacked = Unpack(*file, nullptr, source, crc, std::nullopt);
            // It waited for the bundles unpacked before it: a copy that went meanwhile is none.
            if (!unpacked.bundle && !unpacked.damaged && !unpacked.crowded && !Files::Exists(*file)) unpacked = {};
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
                self->refused_ = unpacked.crowded;
                self->cut_ = true;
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

std::shared_ptr<AssetBundle> (*WebRequest::openBundle)(PackedBundle, std::string_view,
                                                       std::uint32_t) = &AssetBundle::Open;

WebRequest::Unpacked WebRequest::Unpack(PackedBundle packed, std::shared_ptr<Claim> claim, std::string_view source,
                                        std::uint32_t crc, const std::optional<CachedBundle>& cacheAs) {
    const std::lock_guard lock(unpacking);
    const bool fromCache = std::holds_alternative<std::filesystem::path>(packed);
    try {
        if (!claim) claim = std::make_shared<Claim>();
        // An open bundle holds what its files unpack to in all, for that is what may be loaded from it, and beside
        // that its packed bytes if they are not kept in the cache once checked. Its files are checked a piece at a
        // time, so that while it is checked it holds the more of its answer and what it will hold once open.
        const std::uint64_t unpacked = AssetBundle::UnpackedSize(packed, source);
        const Bytes* bytes = std::get_if<Bytes>(&packed);
        const std::uint64_t size = bytes ? bytes->size() : 0;
        const std::uint64_t wanted = cacheAs ? std::max(size, unpacked) : size + unpacked;
        if (!claim->GrowTo(wanted)) {
            const std::string why =
                unpacked > kMostBundleBytes
                    ? fmt::format(
                          "it would unpack to {}, more than the {} that the downloaded bundles may hold together",
                          Megabytes(unpacked), Megabytes(kMostBundleBytes))
                    : Claim::Crowded(wanted, claim->bytes);
            return {.error = fmt::format("{} is not opened{}: {}", source, fromCache ? " from the cache" : "", why),
                    .crowded = true};
        }
        std::shared_ptr<AssetBundle> bundle = openBundle(std::move(packed), source, crc);
        if (!bundle) return {};
        if (const Bytes* kept = bundle->PackedBytes(); kept && cacheAs) {
            std::optional<std::filesystem::path> file;
            if (BundleCache::Store(cacheAs->name, cacheAs->hash, *kept)) {
                file = BundleCache::Locate(cacheAs->name, cacheAs->hash);
            }
            if (!file || !bundle->ReadFrom(*file)) {
                // It could not be kept, and so stays in memory.
                if (!claim->GrowTo(kept->size() + unpacked)) {
                    const std::uint64_t needed = kept->size() + unpacked;
                    bundle->Unload(true);
                    return {.error = fmt::format("{} is not opened: {}", source, Claim::Crowded(needed, claim->bytes)),
                            .crowded = true};
                }
            }
        }
        if (!bundle->PackedBytes()) claim->SetTo(unpacked);
        bundle->HoldWhileOpen(std::move(claim));
        return {std::move(bundle), {}};
    } catch (const FormatError& error) {
        return {nullptr, error.what(), true};
    } catch (const Error& error) {
        return {nullptr, error.what()};
    }
}

void WebRequest::Fail(std::string reason) {
    networkError_ = true;
    error_ = std::move(reason);
    data_ = Bytes();
    claim_ = nullptr;
    Finish();
}

void WebRequest::Refuse(std::string reason) {
    Log::Warning(fmt::format("{}: {}", Source(), reason));
    refused_ = cut_ = true;
    Fail(std::move(reason));
}

void WebRequest::Succeed(int status) {
    status_ = status;
    if (status < 200 || status >= 300) {
        error_ = fmt::format("HTTP status {}", status);
        // Below warnings, for whoever looks into why a file did not come: a refusal such as a 401 says nothing else.
        if (status >= 400) Log::Info(fmt::format("{}: {}", Source(), error_));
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
        error_ = fmt::format("{}: {}", Source(), error.what());
        refused_ = true;
    }
}

void WebRequest::UnpackElsewhere() {
    // Unpacking checks every entry, which takes longer than a frame for a large bundle.
    Http::ReadElsewhere(Owner::RunLong(),
                        [self = shared_from_this(), bytes = std::move(data_), claim = std::move(claim_),
                         source = Source(), crc = crc_, cacheAs = cacheAs_]() mutable -> std::function<void()> {
                            Unpacked unpacked = Unpack(std::move(bytes), std::move(claim), source, crc, cacheAs);
                            return [self, unpacked = std::move(unpacked)] {
                                if (self->disposed_ || self->networkError_) return;
                                self->asset_ = unpacked.bundle;
                                if (!unpacked.error.empty()) {
                                    Log::Warning(fmt::format("Refused the bundle: {}", unpacked.error));
                                    self->error_ = unpacked.error;
                                    self->refused_ = unpacked.damaged || unpacked.crowded;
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
    claim_ = nullptr;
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
