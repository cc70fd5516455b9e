#pragma once

// What every part of the ad service shares: the kinds and states, the settings, and the contract of a network adapter.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math/color.h"
#include "engine/base/reflection.h"
#include "engine/base/time.h"
#include "toolkit/core/logging/log.h"
#include "toolkit/core/threading/dispatchers.h"

namespace Zelk::ToolKit::AdvertisementService {

/// The tag of every log line of the ad service.
inline constexpr const char* kAdsTag = "I/Ads-ToolKit";

enum class AdType { None = 0, Banner = 1, Interstitial = 2, Rewarded = 4 };
enum class AdSizeType { Standard = 0, SmartBanner = 1, Adaptive = 2 };
enum class BannerAdSize {
    Banner = 0,
    MediumRectangle = 1,
    IABBanner = 2,
    Leaderboard = 3,
    SmartBanner = 4,
    Fixed = 5,
    Adaptive = 6
};
enum class BannerPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};
enum class NetworkStatus { Undefine = 0, Created = 1, InProgressInitialization = 2, IsReady = 3, Broken = 4 };
enum class AdEntityState { Created = 0, Loading = 1, Loaded = 2, Destroyed = 3 };

/// What the service, its loader and the networks read of the ad settings.
class ICommonAdSettings {
public:
    virtual ~ICommonAdSettings() = default;
    /// The app has been started often enough for ads.
    virtual bool ReadyToShowAd() const = 0;
    virtual bool BannerEnable() const = 0;
    virtual bool InterstitialEnable() const = 0;
    virtual bool RewardEnable() const = 0;
    virtual std::vector<std::string> TestDeviceIds() const = 0;
    virtual bool ForChild() const = 0;
    virtual bool ForUnderAge() const = 0;
    virtual std::string ContentRating() const = 0;
    /// Seconds that one load may take.
    virtual float AdLoadTimeout() const = 0;
    virtual int DelayAfterSuccessfulLoad() const = 0;
    virtual float DelayForRepeatLoad() const = 0;
    virtual void Initialize() = 0;
};

/// One unit of a network. Lower ratings are tried first.
struct AdUnitId {
    std::string Id;
    int Rating = 0;
    std::string ChildDirected;

    bool operator==(const AdUnitId&) const = default;

    static void Describe(Type<AdUnitId>& type) {
        type.Field("Id", &AdUnitId::Id)
            .Field("Rating", &AdUnitId::Rating)
            .Field("ChildDirected", &AdUnitId::ChildDirected);
    }
};

class BannerSize {
public:
    BannerSize(BannerAdSize adSize, AdSizeType size = AdSizeType::Standard) : BannerType(adSize), Size(size) {}
    virtual ~BannerSize() = default;

    BannerAdSize BannerType;
    AdSizeType Size;
};

/// As wide as asked, or the whole screen for a width of -1; the network chooses the height.
class AdaptiveBannerSize final : public BannerSize {
public:
    AdaptiveBannerSize() : AdaptiveBannerSize(-1, 0) {}
    AdaptiveBannerSize(int width, int height, AdSizeType size = AdSizeType::Adaptive)
        : BannerSize(BannerAdSize::Adaptive, size), width_(width), height_(height) {}

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_;
    int height_;
};

/// How banners are presented.
class IAdDisplayOptions {
public:
    virtual ~IAdDisplayOptions() = default;
    virtual std::shared_ptr<BannerSize> BannerAdSize() const = 0;
    virtual AdvertisementService::BannerPosition BannerPosition() const = 0;
    virtual Color BannerBackgroundColor() const = 0;
};

/// Waits for a network's start or an ad's load; it may time out.
class LoadingTask : public YieldTask {
public:
    /// The moment of the time-out, in real seconds since start-up; -1 until the first poll.
    float waitUntilTime = -1;
    /// 0 or less is none.
    float waitTime = 0;

    void CancelAfter(float seconds) { waitTime = seconds; }
    bool keepWaiting() override;
    virtual void Cancel() { Status = InstructionStatus::Canceled; }
};

class IAd;

/// The kind handlers hand out events of this form. Handlers are added and removed by replacing the list whole, so a
/// raise walks the list of its moment; any thread may add, remove or raise.
template <class Args>
class AdEvent {
public:
    using Handler = std::function<void(const std::shared_ptr<IAd>& sender, Args& args)>;
    struct Entry {
        SubscriptionId id;
        Owner owner;
        Handler handler;
    };
    using List = std::vector<Entry>;

    SubscriptionId Add(Owner owner, Handler handler) {
        const std::scoped_lock lock(mutex_);
        auto list = std::make_shared<List>(entries_ ? *entries_ : List());
        std::erase_if(*list, [](const Entry& entry) { return entry.owner.IsGone(); });
        list->push_back({++lastId_, owner, std::move(handler)});
        entries_ = std::move(list);
        return lastId_;
    }
    void Remove(SubscriptionId id) {
        const std::scoped_lock lock(mutex_);
        if (!entries_) return;
        auto list = std::make_shared<List>(*entries_);
        std::erase_if(*list, [id](const Entry& entry) { return entry.id == id; });
        entries_ = std::move(list);
    }
    void RemoveAll(Owner owner) {
        const std::scoped_lock lock(mutex_);
        if (!entries_) return;
        auto list = std::make_shared<List>(*entries_);
        std::erase_if(*list, [&](const Entry& entry) { return entry.owner == owner; });
        entries_ = std::move(list);
    }
    std::shared_ptr<const List> Snapshot() const {
        const std::scoped_lock lock(mutex_);
        return entries_;
    }
    bool HasHandlers() const {
        const auto list = Snapshot();
        return list && !list->empty();
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const List> entries_;
    SubscriptionId lastId_ = 0;
};

/// Delivers ad events on the main thread.
namespace EventTools {

/// Calls every handler of the list with the time of delivery set. One that throws is logged, and the next still
/// runs.
template <class Args>
void Invoke(const std::shared_ptr<const typename AdEvent<Args>::List>& list, const std::shared_ptr<IAd>& sender,
            const std::shared_ptr<Args>& args, const std::shared_ptr<ILog>& log) {
    args->RealtimeSinceStartup = Time::Real();
    for (const auto& entry : *list) {
        if (entry.owner.IsGone()) continue;
        try {
            entry.handler(sender, *args);
        } catch (const std::exception& error) {
            log->Error(error, error.what());
        }
    }
}

/// Queues the delivery for the dispatcher of the ad service, with the handlers of this moment; nothing if there are
/// none. Any thread may call it.
template <class Args>
void SafeInvokeOnMainThread(const AdEvent<Args>& event, std::shared_ptr<IAd> sender, std::shared_ptr<Args> args,
                            std::shared_ptr<ILog> log) {
    auto list = event.Snapshot();
    if (!list || list->empty()) return;
    Core::EngineDispatcher::Dispatch(Owner::RunLong(),
                                     [list = std::move(list), sender = std::move(sender), args = std::move(args),
                                      log = std::move(log)] { Invoke<Args>(list, sender, args, log); });
}

}  // namespace EventTools

/// One ad of one unit.
class IAd : public std::enable_shared_from_this<IAd> {
public:
    virtual ~IAd() = default;
    virtual const AdUnitId& UnitId() const = 0;
    virtual const std::string& UniqueId() const = 0;
    virtual AdvertisementService::AdEntityState AdEntityState() const = 0;
    /// The task ends `Completed` once an ad has loaded.
    virtual std::shared_ptr<LoadingTask> Load(const ICommonAdSettings& adSettings) = 0;
    virtual void Show() = 0;
    virtual void Dispose() = 0;
    virtual std::string ToString() const = 0;
};

class IBannerAdDescription {
public:
    virtual ~IBannerAdDescription() = default;
    virtual BannerAdSize Size() const = 0;
    virtual AdvertisementService::BannerPosition Position() const = 0;
    virtual Color BackgroundColor() const = 0;
    virtual float HeightInPixels() const = 0;
    virtual float WidthInPixels() const = 0;
};

class IBannerAd : public IAd, public IBannerAdDescription {
public:
    virtual void Hide() = 0;
    virtual void SetPosition(BannerPosition position) = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual void Destroy() = 0;
};

class IInterstitialAd : public IAd {
public:
    virtual void Destroy() = 0;
};

class IRewardAd : public IAd {};

class IAdUnitConfiguration {
public:
    virtual ~IAdUnitConfiguration() = default;
    virtual std::vector<AdUnitId> InterstitialIds() const = 0;
    virtual std::vector<AdUnitId> BannerIds() const = 0;
    virtual std::vector<AdUnitId> RewardIds() const = 0;
};

/// Makes a new ad object, not yet loaded, for a unit.
class IAdvertisementFactory {
public:
    virtual ~IAdvertisementFactory() = default;
    virtual std::shared_ptr<IInterstitialAd> CreateInterstitial(const AdUnitId& id) = 0;
    virtual std::shared_ptr<IBannerAd> CreateBanner(const AdUnitId& id) = 0;
    virtual std::shared_ptr<IRewardAd> CreateReward(const AdUnitId& id) = 0;
};

/// One ad network.
class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;
    /// Unique among the networks.
    virtual std::string Alias() const = 0;
    virtual NetworkStatus Status() const = 0;
    /// Starts the network; the task ends `Completed` once it is ready. A second call starts over.
    virtual std::shared_ptr<LoadingTask> Initialize(const ICommonAdSettings& settings) = 0;
    virtual IAdvertisementFactory& AdvertisementFactory() = 0;
    virtual IAdUnitConfiguration& AdUnitConfiguration() = 0;
};

/// The start-up step of a network's own library.
class ISdkInitializer {
public:
    Event<> OnInitialized;

    virtual ~ISdkInitializer() = default;
    virtual NetworkStatus Status() const = 0;
    virtual void Execute(const ICommonAdSettings& adSettings) = 0;
};

/// Tells of the app's pauses, to whoever listens.
class ApplicationLifetimeListener {
public:
    Event<bool> OnApplicationPause;

    void Pause() { OnApplicationPause.Raise(true); }
    void Resume() { OnApplicationPause.Raise(false); }
};

}  // namespace Zelk::ToolKit::AdvertisementService
