#pragma once

// The ad objects of the network: each wraps one ad of the network's library for one unit, turns its callbacks into
// ad events and answers a load with a task that ends when the library reports.

#include <atomic>
#include <memory>
#include <string>

#include "engine/services/ads.h"
#include "toolkit/services/ads/ad_events.h"

namespace Zelk::ToolKit::AdvertisementService::AdNetwork {

/// The name of the network in every event.
inline constexpr const char* kNetworkName = "AdNetwork";

/// The base of the three: identity, state, and the arguments of their events.
class AdObject : public Tracked {
public:
protected:
    AdObject(AdUnitId unitId, std::shared_ptr<IAdEventsHandler> adEventsHandler, std::shared_ptr<ILog> log);

    std::shared_ptr<AdEventArgs> CreateAdEventArg(std::string message) const;
    std::shared_ptr<RevenueAdEventArgs> CreateRevenueArg(const ::Engine::Services::AdValue& value) const;
    /// Announces the load, or refuses a unit without an id; the latter ends the task and gives false.
    bool BeginLoad(IAd& self, LoadingTask& task, void (*failed)(IAd&, std::shared_ptr<AdEventArgs>));
    static std::string LoadErrorText(const ::Engine::Services::AdError& error);
    std::string Describe(const char* kind, const ::Engine::Services::IAdView* view) const;

    AdUnitId unitId_;
    std::string uniqueId_;
    std::shared_ptr<IAdEventsHandler> adEventsHandler_;
    std::shared_ptr<ILog> log_;
    std::atomic<AdvertisementService::AdEntityState> state_ = AdvertisementService::AdEntityState::Created;
    /// Real seconds since start-up at which it last asked to load; 0 before.
    float startLoadTime_ = 0;
};

/// The parts of `IAd` that the three answer alike.
template <class Kind>
class AdOf : public Kind, public AdObject {
public:
    const AdUnitId& UnitId() const override { return unitId_; }
    const std::string& UniqueId() const override { return uniqueId_; }
    AdvertisementService::AdEntityState AdEntityState() const override { return state_.load(); }

protected:
    using AdObject::AdObject;
};

/// Waits for one load of one view, whichever the kind; it lets go of the view when it ends or times out.
class AdLoadingTask final : public LoadingTask, public Tracked {
public:
    explicit AdLoadingTask(std::shared_ptr<::Engine::Services::IAdView> advertisementView);
    ~AdLoadingTask() override { Unsubscribe(); }

    void AdLoaded();
    void AdFailedToLoad();
    void Unsubscribe();
    void Cancel() override;

private:
    std::shared_ptr<::Engine::Services::IAdView> advertisementView_;
    SubscriptionId loaded_ = 0;
    SubscriptionId failed_ = 0;
};

class BannerAd final : public AdOf<IBannerAd> {
public:
    using BannerLoadingTask = AdLoadingTask;

    BannerAd(AdUnitId id, const IAdDisplayOptions& displayOptions, std::shared_ptr<IAdEventsHandler> adEventsHandler,
             std::shared_ptr<IBannerEventsHandler> bannerEventsHandler);
    ~BannerAd() override;

    std::shared_ptr<LoadingTask> Load(const ICommonAdSettings& adSettings) override;
    void Show() override;
    void Dispose() override { Destroy(); }
    std::string ToString() const override { return Describe("BannerAd", banner_.get()); }

    BannerAdSize Size() const override { return size_; }
    AdvertisementService::BannerPosition Position() const override { return position_; }
    Color BackgroundColor() const override;
    float HeightInPixels() const override { return banner_ ? banner_->HeightInPixels() : 0; }
    float WidthInPixels() const override { return banner_ ? banner_->WidthInPixels() : 0; }
    void Hide() override;
    void SetPosition(AdvertisementService::BannerPosition position) override;
    void SetPosition(int x, int y) override;
    void Destroy() override;

private:
    void OnLoaded();
    void OnFailedToLoad(const ::Engine::Services::AdError& error);

    std::shared_ptr<IBannerEventsHandler> bannerEventsHandler_;
    std::shared_ptr<::Engine::Services::IBannerView> banner_;
    BannerAdSize size_;
    AdvertisementService::BannerPosition position_;
};

class InterstitialAd final : public AdOf<IInterstitialAd> {
public:
    using InterstitialLoadingTask = AdLoadingTask;

    InterstitialAd(AdUnitId id, std::shared_ptr<IAdEventsHandler> adEventsHandler,
                   std::shared_ptr<IInterstitialEventsHandler> interstitialEventsHandler);
    ~InterstitialAd() override;

    std::shared_ptr<LoadingTask> Load(const ICommonAdSettings& adSettings) override;
    void Show() override;
    void Dispose() override { Destroy(); }
    std::string ToString() const override { return Describe("InterstitialAd", interstitial_.get()); }
    void Destroy() override;

private:
    std::shared_ptr<IInterstitialEventsHandler> interstitialEventsHandler_;
    std::shared_ptr<::Engine::Services::IFullScreenAd> interstitial_;
    std::size_t hashCode_;
};

class RewardAd final : public AdOf<IRewardAd> {
public:
    using AdvertisementLoadingTask = AdLoadingTask;

    RewardAd(AdUnitId id, std::shared_ptr<IAdEventsHandler> adEventsHandler,
             std::shared_ptr<IRewardEventsHandler> rewardEventsHandler);
    ~RewardAd() override;

    std::shared_ptr<LoadingTask> Load(const ICommonAdSettings& adSettings) override;
    void Show() override;
    void Dispose() override { Destroy(); }
    std::string ToString() const override { return Describe("RewardAd", rewardAd_.get()); }

private:
    void Destroy();
    std::shared_ptr<AdEventArgs> Arg(std::string message = {}) const;

    std::shared_ptr<IRewardEventsHandler> rewardEventsHandler_;
    std::shared_ptr<::Engine::Services::IFullScreenAd> rewardAd_;
};

/// The network's sizes and anchors for the toolkit's.
namespace BannerEnumsExtensions {

/// Throws `RangeError` for `Fixed` and `Adaptive` in a plain size.
::Engine::Services::AdSize ToAdNetworkAdSize(const BannerSize& self);
/// Throws `RangeError` for a value outside the positions.
::Engine::Services::AdAnchor ToAdNetworkAdPosition(AdvertisementService::BannerPosition self);

}  // namespace BannerEnumsExtensions
}  // namespace Zelk::ToolKit::AdvertisementService::AdNetwork
