/*
 * Declares the interface through which the app asks for banner, interstitial and reward ads, and
 * the service that answers it. The service joins three parts: settings that say which kinds are
 * wanted, a health checker that brings the networks up, and a loader that fetches ads from them.
 * Loaded ads come back through the `BannerCompleteLoad` kind of callback and are held in one slot
 * per kind, from which they are shown. `Initialize` has to come first, since the checker and the
 * loader are held by pointers that start out null.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/base/injection/container.h"
#include "toolkit/services/ads/ad_events.h"
#include "toolkit/services/ads/health_checker.h"
#include "toolkit/services/ads/multi_ad_unit_loader.h"

namespace Zelk::ToolKit::AdvertisementService {

/// What the app asks of ads.
class IAdService {
public:
    virtual ~IAdService() = default;
    virtual AdSizeType BannerSize() const = 0;
    virtual void SetBannerSize(AdSizeType value) = 0;
    // The type is written with its namespace because the method has the same name as the enum and
    // hides it inside the class.
    virtual AdvertisementService::BannerPosition BannerPosition() const = 0;
    virtual void SetBannerPosition(AdvertisementService::BannerPosition value) = 0;
    /// `None` and values outside the kinds throw `RangeError`.
    virtual bool IsReadyAd(AdType adType) = 0;
    /// `None` throws `ArgumentError`, values outside the kinds `RangeError`.
    virtual bool ShowAd(AdType adType) = 0;
    virtual bool IsBannerAdShowing() const = 0;
    virtual void HideBanner() = 0;
    /// The last that was measured, across runs; -1 if none ever was.
    virtual float GetBannerHeightInPixels() = 0;
    virtual float GetBannerWidthInPixels() = 0;
    // The reference points into an object that the service shares, so it must not be kept longer
    // than that object lives.
    virtual IAdvertisementEventsService& GetEventService() = 0;
    virtual void Initialize() = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;
};

/// Keeps one ad of each enabled kind loaded once remote values are ready and the networks have started, and shows
/// them when asked.
class AdService final : public IAdService, public IInitializable, public Tracked {
public:
    // The runner is taken by reference and has to outlive the service; the other parts are shared,
    // so the caller may let go of them.
    AdService(IRoutineRunner& routineRunner, std::shared_ptr<ICommonAdSettings> adSettings,
              std::shared_ptr<IAdvertisementEventsService> advertisementEventsService,
              std::vector<std::shared_ptr<IAdNetwork>> adNetworks,
              std::shared_ptr<IInterstitialEventsHandler> interstitialEventsHandler,
              std::shared_ptr<IRewardEventsHandler> rewardEventsHandler);

    AdSizeType BannerSize() const override { return bannerSize_; }
    // Stores the value and does nothing else: a banner that is already on the screen is not
    // touched by this call.
    void SetBannerSize(AdSizeType value) override { bannerSize_ = value; }
    AdvertisementService::BannerPosition BannerPosition() const override { return bannerPosition_; }
    void SetBannerPosition(AdvertisementService::BannerPosition value) override { bannerPosition_ = value; }
    bool IsReadyAd(AdType adType) override;
    bool ShowAd(AdType adType) override;
    bool IsBannerAdShowing() const override { return isBannerAdShowing_; }
    void HideBanner() override;
    float GetBannerHeightInPixels() override;
    float GetBannerWidthInPixels() override;
    // Dereferences without a check, so the constructor must be given an events service.
    IAdvertisementEventsService& GetEventService() override { return *advertisementEventsService_; }
    /// Waits for remote values; the work is done once.
    void Initialize() override;
    void OnApplicationPause(bool) override {}

private:
    bool CanLoadAd() const;
    // Two conditions hold for a kind: its own remote switch, and the start count that all kinds
    // share. With `CountStart` at 3, `AdSettings` answers false on the first and second counted
    // start and true from the third on.
    bool NeedBannerAd() const { return adSettings_->BannerEnable() && adSettings_->ReadyToShowAd(); }
    bool NeedInterstitialAd() const { return adSettings_->InterstitialEnable() && adSettings_->ReadyToShowAd(); }
    bool NeedRewardAd() const { return adSettings_->RewardEnable() && adSettings_->ReadyToShowAd(); }

    void AdNetworkServiceInitializationComplete();
    void StartRefill();
    void LoadBannerAd();
    void LoadInterstitialAd();
    void LoadRewardAd();
    Task LoadAds();
    // The loader's callback hands over null when no unit gave an ad, so the argument has to be
    // tested before use.
    void BannerCompleteLoad(std::shared_ptr<IBannerAd> ad);
    void InterstitialAdClosed(const std::shared_ptr<IAd>& sender);
    void RewardAdClosed(const std::shared_ptr<IAd>& sender);
    void RewardAdFailedToShow(const std::shared_ptr<IAd>& sender);

    IRoutineRunner& routineRunner_;
    // Members are destroyed in reverse order, so the checker and the loader below go before the
    // settings. Both classes keep plain references to the settings they are given, which is why
    // this order should stay.
    std::shared_ptr<ICommonAdSettings> adSettings_;
    std::shared_ptr<IAdvertisementEventsService> advertisementEventsService_;
    std::shared_ptr<ILog> log_;
    std::vector<std::shared_ptr<IAdNetwork>> adNetworks_;
    std::shared_ptr<IInterstitialEventsHandler> interstitialEventsHandler_;
    std::shared_ptr<IRewardEventsHandler> rewardEventsHandler_;
    bool sdkInitialized_ = false;
    std::unique_ptr<AdNetworkHealthCheckerService> adNetworkHealthCheckerService_;
    std::unique_ptr<MultiAdUnitLoader> adLoader_;
    // One slot for each kind; empty until an ad of that kind is held.
    std::shared_ptr<IInterstitialAd> interstitial_;
    std::shared_ptr<IBannerAd> banner_;
    std::shared_ptr<IRewardAd> rewardAd_;
    /// The refill, once started.
    Routine saverInstruction_;
    bool isInitStarted_ = false;
    AdSizeType bannerSize_ = AdSizeType::Standard;
    AdvertisementService::BannerPosition bannerPosition_ = AdvertisementService::BannerPosition::Top;
    bool isBannerAdShowing_ = false;
};

}  // namespace Zelk::ToolKit::AdvertisementService
