#include "toolkit/services/ads/ad_events.h"

namespace Zelk::ToolKit::AdvertisementService {

BannerEventsHandler::BannerEventsHandler() : logger_(LogFactory::CreateFor<BannerEventsHandler>(kAdsTag)) {}

void BannerEventsHandler::HandleBannerAdLoaded(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] BannerAd : AdLoaded", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(bannerAdLoaded_, std::move(sender), std::move(args), logger_);
}

void BannerEventsHandler::HandleBannerAdFailedToLoad(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] BannerAd : AdFailedToLoad, because {1}", args->NetworkName, args->Message);
    EventTools::SafeInvokeOnMainThread(bannerAdFailedToLoad_, std::move(sender), std::move(args), logger_);
}

void BannerEventsHandler::HandleBannerAdShowing(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] BannerAd : BannerAdShowing", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(bannerAdShowing_, std::move(sender), std::move(args), logger_);
}

void BannerEventsHandler::HandleBannerAdHiding(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] BannerAd : BannerAdHiding", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(bannerAdHiding_, std::move(sender), std::move(args), logger_);
}

void BannerEventsHandler::HandleBannerAdClicked(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] BannerAd : BannerAdClicked", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(bannerAdClicked_, std::move(sender), std::move(args), logger_);
}

void BannerEventsHandler::HandleBannerAdPaid(std::shared_ptr<IAd> sender, std::shared_ptr<RevenueAdEventArgs> args) {
    logger_->Debug("[{0}] BannerAd : AdPaid", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(bannerAdPaid_, std::move(sender), std::move(args), logger_);
}

InterstitialEventsHandler::InterstitialEventsHandler()
    : logger_(LogFactory::CreateFor<InterstitialEventsHandler>(kAdsTag)) {}

void InterstitialEventsHandler::HandleInterstitialAdLoaded(std::shared_ptr<IAd> sender,
                                                           std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] InterstitialAd : AdLoaded", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(interstitialAdLoaded_, std::move(sender), std::move(args), logger_);
}

void InterstitialEventsHandler::HandleInterstitialAdFailedToLoad(std::shared_ptr<IAd> sender,
                                                                 std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] InterstitialAd : AdFailedToLoad, because {1}", args->NetworkName, args->Message);
    EventTools::SafeInvokeOnMainThread(interstitialAdFailedToLoad_, std::move(sender), std::move(args), logger_);
}

void InterstitialEventsHandler::HandleInterstitialAdClosed(std::shared_ptr<IAd> sender,
                                                           std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] InterstitialAd : AdClosed", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(interstitialAdClosed_, std::move(sender), std::move(args), logger_);
}

void InterstitialEventsHandler::HandleInterstitialAdOpening(std::shared_ptr<IAd> sender,
                                                            std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] InterstitialAd : AdOpened", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(interstitialAdOpening_, std::move(sender), std::move(args), logger_);
}

void InterstitialEventsHandler::HandleInterstitialAdPaid(std::shared_ptr<IAd> sender,
                                                         std::shared_ptr<RevenueAdEventArgs> args) {
    logger_->Debug("[{0}] InterstitialAd : AdPaid", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(interstitialAdPaid_, std::move(sender), std::move(args), logger_);
}

void InterstitialEventsHandler::HandleInterstitialAdDidRecordImpression(std::shared_ptr<IAd> sender,
                                                                        std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] InterstitialAd : AdDidRecordImpression", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(interstitialAdDidRecordImpression_, std::move(sender), std::move(args), logger_);
}

void InterstitialEventsHandler::HandleInterstitialAdClicked(std::shared_ptr<IAd> sender,
                                                            std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] InterstitialAd : Clicked", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(interstitialAdClicked_, std::move(sender), std::move(args), logger_);
}

RewardEventsHandler::RewardEventsHandler() : logger_(LogFactory::CreateFor<RewardEventsHandler>(kAdsTag)) {}

void RewardEventsHandler::HandleRewardedAdClosed(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] RewardAd : AdClosed", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(rewardAdClosed_, std::move(sender), std::move(args), logger_);
}

void RewardEventsHandler::HandleRewardedAdOpening(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] RewardAd : AdOpening", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(rewardAdOpening_, std::move(sender), std::move(args), logger_);
}

void RewardEventsHandler::HandleUserEarnedReward(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] RewardAd : AdRewarded", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(rewardAdUserEarnedReward_, std::move(sender), std::move(args), logger_);
}

void RewardEventsHandler::HandleRewardedAdLoaded(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] RewardAd : AdLoaded", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(rewardAdLoaded_, std::move(sender), std::move(args), logger_);
}

void RewardEventsHandler::HandleRewardedAdFailedToLoad(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] RewardAd: AdFailedToLoad, because {1}", args->NetworkName, args->Message);
    EventTools::SafeInvokeOnMainThread(rewardAdFailedToLoad_, std::move(sender), std::move(args), logger_);
}

void RewardEventsHandler::HandleRewardedAdFailedToShow(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] RewardAd : AdFailedToShow, because {1}", args->NetworkName, args->Message);
    EventTools::SafeInvokeOnMainThread(rewardAdFailedToShow_, std::move(sender), std::move(args), logger_);
}

void RewardEventsHandler::HandleRewardedAdPaid(std::shared_ptr<IAd> sender, std::shared_ptr<RevenueAdEventArgs> args) {
    logger_->Debug("[{0}] RewardAd : AdPaid", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(rewardAdPaid_, std::move(sender), std::move(args), logger_);
}

void RewardEventsHandler::HandleRewardedAdDidRecordImpression(std::shared_ptr<IAd> sender,
                                                              std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] RewardAd : DidRecordImpression", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(rewardAdDidRecordImpression_, std::move(sender), std::move(args), logger_);
}

void RewardEventsHandler::HandleRewardedAdClicked(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    logger_->Debug("[{0}] RewardAd : AdClicked", args->NetworkName);
    EventTools::SafeInvokeOnMainThread(rewardAdClicked_, std::move(sender), std::move(args), logger_);
}

void AdEventsHandler::OnStartLoad(const std::shared_ptr<IAd>& sender, AdEventArgs& args) {
    const auto list = onStartLoadAd_.Snapshot();
    if (!list) return;
    for (const auto& entry : *list) {
        if (!entry.owner.IsGone()) entry.handler(sender, args);
    }
}

}  // namespace Zelk::ToolKit::AdvertisementService
