/*
 * Implements the ad interfaces with fixed answers, so that code which asks for ads can run without
 * a network. `FakeAdService` refuses each request, remembers the banner size and position it is
 * told, and hands out the events service it was given. `FakeAdEventsHandler` owns a real event
 * object for each event, so subscribing works as usual although no handler will be called from
 * here. The two are tied together just by the composition, which may pass the handler to the
 * service as its events service.
 */
#pragma once

// Stand-ins that a composition may put in place of the ad service and of its events: nothing is ever ready, shown or
// raised.

#include <memory>
#include <vector>

#include "toolkit/services/ads/ad_service.h"

namespace Zelk::ToolKit::AdvertisementService::Fakes {

// Callers have to cope with a refusal, because `ShowAd` returns false at once and no closing or
// failure event follows it.
class FakeAdService final : public IAdService {
public:
    /// Takes what the real service takes; it starts no routine, so the runner is not kept.
    FakeAdService(IRoutineRunner& /*routineRunner*/, std::shared_ptr<ICommonAdSettings> adSettings,
                  std::shared_ptr<IAdvertisementEventsService> advertisementEventsService,
                  std::vector<std::shared_ptr<IAdNetwork>> adNetworks)
        : adSettings_(std::move(adSettings)),
          advertisementEventsService_(std::move(advertisementEventsService)),
          adNetworks_(std::move(adNetworks)) {}

    // Not part of `IAdService`, so it can be called just through the concrete type.
    bool IsReady() const { return false; }
    // Size and position can be read back after they are set, as with the real service, though no
    // banner uses them.
    AdSizeType BannerSize() const override { return bannerSize_; }
    void SetBannerSize(AdSizeType value) override { bannerSize_ = value; }
    AdvertisementService::BannerPosition BannerPosition() const override { return bannerPosition_; }
    void SetBannerPosition(AdvertisementService::BannerPosition value) override { bannerPosition_ = value; }
    // The kind is not looked at: `None` and values outside the kinds give false here, where the
    // interface promises an exception.
    bool IsReadyAd(AdType) override { return false; }
    bool ShowAd(AdType) override { return false; }
    bool IsBannerAdShowing() const override { return false; }
    void HideBanner() override {}
    // The same value that the interface gives for a banner that was never measured, so layout code
    // takes its path for no known height.
    float GetBannerHeightInPixels() override { return -1; }
    float GetBannerWidthInPixels() override { return -1; }
    // Dereferenced without a check, so an events service must be passed even to the fake.
    IAdvertisementEventsService& GetEventService() override { return *advertisementEventsService_; }
    // Does nothing and waits for nothing; the object answers the same before and after this call.
    void Initialize() override {}
    void OnApplicationPause(bool) override {}

private:
    std::shared_ptr<ICommonAdSettings> adSettings_;
    std::shared_ptr<IAdvertisementEventsService> advertisementEventsService_;
    std::vector<std::shared_ptr<IAdNetwork>> adNetworks_;
    // Both start at the zero value of their type, whereas the real service names `Standard` and
    // `Top` as its first values. Code that depends on a certain value should set it.
    AdSizeType bannerSize_{};
    AdvertisementService::BannerPosition bannerPosition_{};
};

/// Takes subscriptions to every event, and raises none.
class FakeAdEventsHandler final : public IAdEventsHandler, public IAdvertisementEventsService {
public:
    // The accessors return references to members, so repeated calls give the same event object,
    // and a subscription can later be removed from where it was added. The references are valid as
    // long as this handler lives.
    AdEventOf& BannerAdLoaded() override { return bannerAdLoaded_; }
    AdEventOf& BannerAdFailedToLoad() override { return bannerAdFailedToLoad_; }
    AdEventOf& BannerAdShowing() override { return bannerAdShowing_; }
    AdEventOf& BannerAdHiding() override { return bannerAdHiding_; }
    AdEventOf& BannerAdClicked() override { return bannerAdClicked_; }
    RevenueAdEvent& BannerAdPaid() override { return bannerAdPaid_; }
    AdEventOf& InterstitialAdLoaded() override { return interstitialAdLoaded_; }
    AdEventOf& InterstitialAdFailedToLoad() override { return interstitialAdFailedToLoad_; }
    AdEventOf& InterstitialAdClosed() override { return interstitialAdClosed_; }
    AdEventOf& InterstitialAdOpening() override { return interstitialAdOpening_; }
    RevenueAdEvent& InterstitialAdPaid() override { return interstitialAdPaid_; }
    AdEventOf& InterstitialAdDidRecordImpression() override { return interstitialAdDidRecordImpression_; }
    AdEventOf& InterstitialAdClicked() override { return interstitialAdClicked_; }
    AdEventOf& RewardAdClosed() override { return rewardAdClosed_; }
    AdEventOf& RewardAdOpening() override { return rewardAdOpening_; }
    AdEventOf& RewardAdUserEarnedReward() override { return rewardAdUserEarnedReward_; }
    AdEventOf& RewardAdLoaded() override { return rewardAdLoaded_; }
    AdEventOf& RewardAdFailedToLoad() override { return rewardAdFailedToLoad_; }
    AdEventOf& RewardAdFailedToShow() override { return rewardAdFailedToShow_; }
    RevenueAdEvent& RewardAdPaid() override { return rewardAdPaid_; }
    AdEventOf& RewardAdDidRecordImpression() override { return rewardAdDidRecordImpression_; }
    AdEventOf& RewardAdClicked() override { return rewardAdClicked_; }
    AdEventOf& OnStartLoadAd() override { return onStartLoadAd_; }
    // Swallows the notice of a starting load: `OnStartLoadAd` is not raised, and the arguments are
    // left as they came.
    void OnStartLoad(const std::shared_ptr<IAd>&, AdEventArgs&) override {}

private:
    // One object per event keeps subscribers of different events apart. Paid events have their own
    // type, because they are declared as `RevenueAdEvent`.
    AdEventOf bannerAdLoaded_;
    AdEventOf bannerAdFailedToLoad_;
    AdEventOf bannerAdShowing_;
    AdEventOf bannerAdHiding_;
    AdEventOf bannerAdClicked_;
    RevenueAdEvent bannerAdPaid_;
    AdEventOf interstitialAdLoaded_;
    AdEventOf interstitialAdFailedToLoad_;
    AdEventOf interstitialAdClosed_;
    AdEventOf interstitialAdOpening_;
    RevenueAdEvent interstitialAdPaid_;
    AdEventOf interstitialAdDidRecordImpression_;
    AdEventOf interstitialAdClicked_;
    AdEventOf rewardAdClosed_;
    AdEventOf rewardAdOpening_;
    AdEventOf rewardAdUserEarnedReward_;
    AdEventOf rewardAdLoaded_;
    AdEventOf rewardAdFailedToLoad_;
    AdEventOf rewardAdFailedToShow_;
    RevenueAdEvent rewardAdPaid_;
    AdEventOf rewardAdDidRecordImpression_;
    AdEventOf rewardAdClicked_;
    AdEventOf onStartLoadAd_;
};

}  // namespace Zelk::ToolKit::AdvertisementService::Fakes
