/*
 * Turns the callbacks of banner, interstitial and rewarded ads into events for listeners. Each
 * Handle method picks its event member and its log text and passes both to Relay, or to
 * RelayFailure where the happening has a reason to log; these write the line on the calling thread
 * and then hand the event over. The start of a load takes another path: OnStartLoad runs its
 * handlers directly, with no log line and no change of thread. The handlers keep no record of the
 * ads, so they do not depend on the order in which happenings arrive.
 */
#include "toolkit/services/ads/ad_events.h"

namespace Zelk::ToolKit::AdvertisementService {
namespace {

/// Writes the event's debug line and delivers it on the main thread.
template <class Args>
void Relay(const AdEvent<Args>& event, const std::shared_ptr<ILog>& logger, const char* what,
           std::shared_ptr<IAd> sender, std::shared_ptr<Args> args) {
    // Logged before the hand-over because the next statement moves args away. args must not be
    // null. A banner of network "N" that loads gives "[N] BannerAd : AdLoaded".
    logger->Debug("[{0}] {1}", args->NetworkName, what);
    // Sender and args are shared pointers given up by move, so they can live on after the ad's
    // callback has returned.
    EventTools::SafeInvokeOnMainThread(event, std::move(sender), std::move(args), logger);
}

/// The same for a failure, whose line gives the reason.
void RelayFailure(const AdEvent<AdEventArgs>& event, const std::shared_ptr<ILog>& logger, const char* what,
                  std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    // Network "N" with the message "no fill" gives "[N] BannerAd : AdFailedToLoad, because no
    // fill". An empty Message leaves nothing after "because".
    logger->Debug("[{0}] {1}, because {2}", args->NetworkName, what, args->Message);
    EventTools::SafeInvokeOnMainThread(event, std::move(sender), std::move(args), logger);
}

}  // namespace

BannerEventsHandler::BannerEventsHandler() : logger_(LogFactory::CreateFor<BannerEventsHandler>(kAdsTag)) {}

void BannerEventsHandler::HandleBannerAdLoaded(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    Relay(bannerAdLoaded_, logger_, "BannerAd : AdLoaded", std::move(sender), std::move(args));
}

// Listeners get the same args object that was logged, so they can read the reason from Message as
// well.
void BannerEventsHandler::HandleBannerAdFailedToLoad(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    RelayFailure(bannerAdFailedToLoad_, logger_, "BannerAd : AdFailedToLoad", std::move(sender), std::move(args));
}

void BannerEventsHandler::HandleBannerAdShowing(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    Relay(bannerAdShowing_, logger_, "BannerAd : BannerAdShowing", std::move(sender), std::move(args));
}

void BannerEventsHandler::HandleBannerAdHiding(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    Relay(bannerAdHiding_, logger_, "BannerAd : BannerAdHiding", std::move(sender), std::move(args));
}

void BannerEventsHandler::HandleBannerAdClicked(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    Relay(bannerAdClicked_, logger_, "BannerAd : BannerAdClicked", std::move(sender), std::move(args));
}

// Relay deduces its argument type from both the event and args, so the two must agree: revenue
// args passed with a plain event would not compile. Listeners thus reach the revenue fields
// without a cast.
void BannerEventsHandler::HandleBannerAdPaid(std::shared_ptr<IAd> sender, std::shared_ptr<RevenueAdEventArgs> args) {
    Relay(bannerAdPaid_, logger_, "BannerAd : AdPaid", std::move(sender), std::move(args));
}

InterstitialEventsHandler::InterstitialEventsHandler()
    : logger_(LogFactory::CreateFor<InterstitialEventsHandler>(kAdsTag)) {}

void InterstitialEventsHandler::HandleInterstitialAdLoaded(std::shared_ptr<IAd> sender,
                                                           std::shared_ptr<AdEventArgs> args) {
    Relay(interstitialAdLoaded_, logger_, "InterstitialAd : AdLoaded", std::move(sender), std::move(args));
}

void InterstitialEventsHandler::HandleInterstitialAdFailedToLoad(std::shared_ptr<IAd> sender,
                                                                 std::shared_ptr<AdEventArgs> args) {
    RelayFailure(interstitialAdFailedToLoad_, logger_, "InterstitialAd : AdFailedToLoad", std::move(sender),
                 std::move(args));
}

// AdService listens to this event and frees its slot only if sender is the very object it holds,
// so the ad itself must be passed, not a wrapper or a copy.
void InterstitialEventsHandler::HandleInterstitialAdClosed(std::shared_ptr<IAd> sender,
                                                           std::shared_ptr<AdEventArgs> args) {
    Relay(interstitialAdClosed_, logger_, "InterstitialAd : AdClosed", std::move(sender), std::move(args));
}

// The log text says "AdOpened" although the event is the opening one; search the log for that
// word.
void InterstitialEventsHandler::HandleInterstitialAdOpening(std::shared_ptr<IAd> sender,
                                                            std::shared_ptr<AdEventArgs> args) {
    Relay(interstitialAdOpening_, logger_, "InterstitialAd : AdOpened", std::move(sender), std::move(args));
}

void InterstitialEventsHandler::HandleInterstitialAdPaid(std::shared_ptr<IAd> sender,
                                                         std::shared_ptr<RevenueAdEventArgs> args) {
    Relay(interstitialAdPaid_, logger_, "InterstitialAd : AdPaid", std::move(sender), std::move(args));
}

void InterstitialEventsHandler::HandleInterstitialAdDidRecordImpression(std::shared_ptr<IAd> sender,
                                                                        std::shared_ptr<AdEventArgs> args) {
    Relay(interstitialAdDidRecordImpression_, logger_, "InterstitialAd : AdDidRecordImpression", std::move(sender),
          std::move(args));
}

void InterstitialEventsHandler::HandleInterstitialAdClicked(std::shared_ptr<IAd> sender,
                                                            std::shared_ptr<AdEventArgs> args) {
    Relay(interstitialAdClicked_, logger_, "InterstitialAd : Clicked", std::move(sender), std::move(args));
}

RewardEventsHandler::RewardEventsHandler() : logger_(LogFactory::CreateFor<RewardEventsHandler>(kAdsTag)) {}

// Closing tells nothing about a reward; that comes as a separate event through
// HandleUserEarnedReward.
void RewardEventsHandler::HandleRewardedAdClosed(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    Relay(rewardAdClosed_, logger_, "RewardAd : AdClosed", std::move(sender), std::move(args));
}

void RewardEventsHandler::HandleRewardedAdOpening(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    Relay(rewardAdOpening_, logger_, "RewardAd : AdOpening", std::move(sender), std::move(args));
}

// Appears in the log as "AdRewarded". The args have no field for a kind or an amount of reward.
void RewardEventsHandler::HandleUserEarnedReward(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    Relay(rewardAdUserEarnedReward_, logger_, "RewardAd : AdRewarded", std::move(sender), std::move(args));
}

void RewardEventsHandler::HandleRewardedAdLoaded(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    Relay(rewardAdLoaded_, logger_, "RewardAd : AdLoaded", std::move(sender), std::move(args));
}

void RewardEventsHandler::HandleRewardedAdFailedToLoad(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    RelayFailure(rewardAdFailedToLoad_, logger_, "RewardAd: AdFailedToLoad", std::move(sender), std::move(args));
}

// Besides informing listeners, this makes AdService dispose of the ad and empty its slot, provided
// that sender is the ad it holds.
void RewardEventsHandler::HandleRewardedAdFailedToShow(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    RelayFailure(rewardAdFailedToShow_, logger_, "RewardAd : AdFailedToShow", std::move(sender), std::move(args));
}

void RewardEventsHandler::HandleRewardedAdPaid(std::shared_ptr<IAd> sender, std::shared_ptr<RevenueAdEventArgs> args) {
    Relay(rewardAdPaid_, logger_, "RewardAd : AdPaid", std::move(sender), std::move(args));
}

void RewardEventsHandler::HandleRewardedAdDidRecordImpression(std::shared_ptr<IAd> sender,
                                                              std::shared_ptr<AdEventArgs> args) {
    Relay(rewardAdDidRecordImpression_, logger_, "RewardAd : DidRecordImpression", std::move(sender), std::move(args));
}

void RewardEventsHandler::HandleRewardedAdClicked(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) {
    Relay(rewardAdClicked_, logger_, "RewardAd : AdClicked", std::move(sender), std::move(args));
}

// Handlers receive args by reference and run before this returns, so what they change in it is
// visible to the caller. An exception from a handler ends the loop and reaches the caller.
void AdEventsHandler::OnStartLoad(const std::shared_ptr<IAd>& sender, AdEventArgs& args) {
    // The list is held in a local for the whole loop, so the loop does not go back to the event
    // while handlers run.
    const auto list = onStartLoadAd_.Snapshot();
    // A null list means there is nothing to call.
    if (!list) return;
    for (const auto& entry : *list) {
        // An entry whose owner is gone is skipped, since its handler may refer to that owner.
        if (!entry.owner.IsGone()) entry.handler(sender, args);
    }
}

}  // namespace Zelk::ToolKit::AdvertisementService
