#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_cache.h"
#include "engine/base/asset.h"
#include "engine/scene/task.h"

namespace Engine {

class AudioClip;
class Texture;

/// One HTTP exchange. Once sent it always ends, on the main thread and never inside the call, even offline:
/// `co_await request->Send()`, or subscribe to `completed`.
class WebRequest final : public Operation, public std::enable_shared_from_this<WebRequest> {
public:
    /// What the body of a successful answer is turned into.
    enum class Kind { Buffer, Texture, Audio, Bundle };

    /// What an exchange on the network may take, in real time, before it is cut off with a line in the log: a voice
    /// bundle of some tens of megabytes over a slow mobile connection takes a few minutes.
    static constexpr float kMostSeconds = 600;
    /// An exchange is also cut off once it has received less than this many bytes a second on average over
    /// `slowSeconds`: one that trickles as much as one that stalls.
    static constexpr std::uint64_t kSlowestBytesPerSecond = 1024;
    static constexpr float kSlowSeconds = 20;
    /// An answer longer than this is cut off with a line in the log, before more of it is taken in: it is held whole
    /// until it has been read, beside an app that holds some 160 MB of its own at a map.
    static constexpr std::uint64_t kMostBytes = 32 << 20;
    /// What the downloaded bundles may hold in memory together: the answers on their way or being checked, and for
    /// each open bundle what its files unpack to in all, which stands for what may be loaded from it, beside its
    /// packed bytes where it keeps those in memory. An open bundle reads its files from the cache, where it is kept
    /// once checked, and so a lone bundle kept there whose files unpack to up to the bound opens; one that would pass
    /// it, alone or beside the others, is refused with a line in the log. A language's drawing voices are some 2 MB in
    /// three bundles, a promo bundle a few kilobytes. The heaviest scene holds some 183 MB and the transfers'
    /// libraries some 7 MB more, so that the app's peak stays within 200 MB whatever a store serves, with what is
    /// loaded from the bundles, even while an answer arrives in that scene.
    static constexpr std::uint64_t kMostBundleBytes = 8 << 20;

    std::string url;
    std::string method = "GET";
    /// For the whole exchange; 0 for no limit.
    float timeoutSeconds = kMostSeconds;
    std::uint64_t slowestBytesPerSecond = kSlowestBytesPerSecond;
    float slowSeconds = kSlowSeconds;
    std::uint64_t mostBytes = kMostBytes;

    static std::shared_ptr<WebRequest> Create(std::string url, std::string method = "GET");
    /// A PNG.
    static std::shared_ptr<WebRequest> ForTexture(std::string url);
    /// A WAV.
    static std::shared_ptr<WebRequest> ForAudioClip(std::string url);
    /// Without a hash the cache is left out. A `crc` of 0 is not checked.
    static std::shared_ptr<WebRequest> ForBundle(std::string url, std::uint32_t crc = 0);
    static std::shared_ptr<WebRequest> ForBundle(std::string url, std::uint32_t version, std::uint32_t crc);
    static std::shared_ptr<WebRequest> ForBundle(std::string url, Hash128 hash, std::uint32_t crc);
    static std::shared_ptr<WebRequest> ForBundle(std::string url, CachedBundle identity, std::uint32_t crc);

    /// Throws `ArgumentError` on a line break. A request with headers of its own follows no redirect, since they may
    /// hold a secret.
    void SetHeader(std::string_view name, std::string_view value);
    std::string GetHeader(std::string_view name) const;
    void SetBody(Bytes body, std::string contentType);
    bool HasBody() const { return upload_.has_value(); }

    /// Gives itself. Throws `InvalidOperationError` the second time.
    std::shared_ptr<WebRequest> Send();
    /// Ends it as a network error.
    void Abort();
    /// Drops the exchange, the subscribers and the downloaded data.
    void Dispose();

    /// 0 if no whole answer arrived; also 0, but without an error, for a bundle from the cache.
    int Status() const { return status_; }
    bool IsNetworkError() const { return networkError_; }
    bool IsHttpError() const { return status_ >= 400; }
    /// Empty if all went well. It also tells of a body that is not the picture, sound or bundle asked for.
    const std::string& ErrorMessage() const { return error_; }
    /// Whether the answer came and was refused for what it is: longer than it may be, damaged, not what was asked for,
    /// or a bundle too large for the room that the others leave. Asking again gives the same.
    bool IsRefused() const { return refused_; }
    /// Whether a bound cut it off, or refused what came, which the log has told with its reason.
    bool IsCut() const { return cut_; }
    /// What the messages name: the address, or the file of the folder that serves the object store.
    const std::string& Source() const { return source_.empty() ? url : source_; }
    float Progress() const override;
    std::uint64_t DownloadedBytes() const { return downloaded_; }

    const Bytes& Data() const { return data_; }
    /// The body without a byte-order mark.
    std::string Text() const;
    /// None after a failure. Each throws `InvalidOperationError` on a request of another kind.
    std::shared_ptr<Texture> GetTexture() const;
    std::shared_ptr<AudioClip> GetAudioClip() const;
    std::shared_ptr<AssetBundle> GetBundle() const;

    /// What the downloaded bundles hold now, of `kMostBundleBytes`.
    static std::uint64_t BundleBytesHeld();

    /// How a bundle, downloaded or cached, is opened: `AssetBundle::Open`, or in tests one that fails as a system
    /// without the archive library does. Set it only while no request is open.
    static std::shared_ptr<AssetBundle> (*openBundle)(PackedBundle packed, std::string_view source, std::uint32_t crc);

private:
    friend class Transfers;

    /// A bundle opened away from the main thread, or why it could not be: the bytes are no bundle (`damaged`), or
    /// this system cannot open any, say for want of the archive library.
    struct Unpacked {
        std::shared_ptr<AssetBundle> bundle;
        std::string error;
        bool damaged = false;
        /// No room for it beside the other bundles.
        bool crowded = false;
    };
    struct Claim;

    void Require(Kind kind) const;
    void Begin();
    /// Whether the cache holds the version; it is then read and opened on a worker, and the transfer made only if
    /// that copy is no bundle.
    bool TakeFromCache();
    void Fetch();
    void AnswerFromFolder();
    /// Whether the answer may grow to so many bytes: a bundle's answer counts towards `kMostBundleBytes`. Otherwise
    /// `why` says what it would pass. `received` is what has arrived of an answer whose length was not announced.
    bool Hold(std::uint64_t bytes, std::string& why, std::optional<std::uint64_t> received = std::nullopt);
    /// Opens the bundle, with the room that it holds while open, and keeps it as `cacheAs` if given. `claim` is what
    /// its packed bytes hold already.
    static Unpacked Unpack(PackedBundle packed, std::shared_ptr<Claim> claim, std::string_view source,
                           std::uint32_t crc, const std::optional<CachedBundle>& cacheAs);
    void Fail(std::string reason);
    /// Fails for what the answer is, with a line in the log.
    void Refuse(std::string reason);
    void Succeed(int status);
    void Decode();
    void UnpackElsewhere();
    void Finish();

    Kind kind_ = Kind::Buffer;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::optional<Bytes> upload_;
    std::string contentType_;
    std::optional<CachedBundle> cacheAs_;
    std::uint32_t crc_ = 0;

    bool sent_ = false;
    bool disposed_ = false;
    bool networkError_ = false;
    bool refused_ = false;
    bool cut_ = false;
    int status_ = 0;
    std::string error_;
    std::string source_;
    /// What the answer holds of `kMostBundleBytes`, handed on to where it is read.
    std::shared_ptr<Claim> claim_;
    std::uint64_t downloaded_ = 0;
    std::uint64_t expected_ = 0;
    Bytes data_;
    std::shared_ptr<Asset> asset_;
};

namespace Http {

/// Whether nobody on the way can read what is sent there: HTTPS, or this machine itself.
bool IsPrivateChannel(std::string_view url);

/// Runs `work` on a worker and then, on the main thread, what it gives, unless `owner` is gone by then: for reading a
/// downloaded file, which may take longer than a frame. It counts as traffic until then.
void ReadElsewhere(Owner owner, std::function<std::function<void()>()> work);

/// For those who step a virtual clock: waits a moment of real time if an exchange is under way, or a downloaded file
/// is being read, and gives whether one is.
bool WaitForTraffic();

}  // namespace Http
}  // namespace Engine
