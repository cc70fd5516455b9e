/*
 * Declares the ad events from both ends: interfaces through which listeners subscribe, interfaces
 * through which ad code reports what happened, and the argument types that travel between them.
 * For each kind of ad one class owns the event objects, and its Handle methods raise the same
 * events that its accessors hand out. AdEventsHandler joins the three kinds for listeners by
 * forwarding their accessors, so an event has one set of subscribers whichever way it is reached.
 * Only the start-of-load event belongs to AdEventsHandler itself, and it is raised on the caller's
 * thread.
 */
#pragma once

// Every happening of an ad reaches its listeners as an event on the main thread.

#include <memory>
#include <optional>
#include <string>

#include "toolkit/services/ads/ad_contract.h"

namespace Zelk::ToolKit::AdvertisementService {

/// What every ad event carries.
struct AdEventArgs {
    // Four strings in a row, so a swapped pair still compiles: the order is ad, network, ad
    // object, message. The initialisers follow the order of the fields, which is the order in
    // which they are built, and not that of the parameters. ("a1", "net", "u7", "") gives AdId
    // "a1", NetworkName "net", UniqueId "u7" and an empty Message.
    AdEventArgs(std::string adId, std::string networkName, std::string uniqueId, std::string message)
        : AdId(std::move(adId)),
          Message(std::move(message)),
          UniqueId(std::move(uniqueId)),
          NetworkName(std::move(networkName)) {}
    // For args with nothing but a reason. The other three strings stay empty, so the log line of
    // such an event begins with "[]". Being explicit, it keeps a bare string from turning into
    // args unnoticed.
    explicit AdEventArgs(std::string message) : Message(std::move(message)) {}
    // Virtual because revenue args derive from this type and may be deleted through a pointer to
    // it.
    virtual ~AdEventArgs() = default;

    /// The unit of the ad.
    const std::string AdId;
    /// Empty, or why a load or a show failed.
    const std::string Message;
    /// Of the ad object.
    const std::string UniqueId;
    /// Of the network that served it.
    const std::string NetworkName;
    /// Real seconds since start-up at which the ad last asked to load; 0 if it has not.
    float TimeFromRequest = 0;
    /// Real seconds since start-up at which the event was delivered.
    float RealtimeSinceStartup = 0;
};

/// What a paid event carries in addition.
struct RevenueAdEventArgs final : AdEventArgs {
    using AdEventArgs::AdEventArgs;

    // The inherited constructors do not fill the fields of this struct, so whoever creates the
    // args sets them before raising the event. Revenue counts in millionths of this currency: 2500
    // with "USD" is 0.0025 dollars.
    std::string CurrencyCode;
    /// In millionths of the currency, as the network counts.
    double Revenue = 0;
    // Without a value until someone sets it, which keeps "not told" apart from an empty code.
    std::optional<std::string> CountryCode;
};

using AdEventOf = AdEvent<AdEventArgs>;
using RevenueAdEvent = AdEvent<RevenueAdEventArgs>;
// The listener's side of banner events. The accessors return references to the event objects, so a
// handler must be added to the reference itself, and the reference must not be used after the
// object that owns the event is gone.
class IBannerAdEvents {
public:
    virtual ~IBannerAdEvents() = default;
    virtual AdEventOf& BannerAdLoaded() = 0;
    virtual AdEventOf& BannerAdFailedToLoad() = 0;
    virtual AdEventOf& BannerAdShowing() = 0;
    virtual AdEventOf& BannerAdHiding() = 0;
    virtual AdEventOf& BannerAdClicked() = 0;
    // Typed apart from the others because its handlers receive the revenue fields as well.
    virtual RevenueAdEvent& BannerAdPaid() = 0;
};

// The listener's side of interstitial events. AdService uses the closed event to learn that its ad
// is used up and a new one may be loaded.
class IInterstitialAdEvents {
public:
    virtual ~IInterstitialAdEvents() = default;
    virtual AdEventOf& InterstitialAdLoaded() = 0;
    virtual AdEventOf& InterstitialAdFailedToLoad() = 0;
    virtual AdEventOf& InterstitialAdClosed() = 0;
    virtual AdEventOf& InterstitialAdOpening() = 0;
    virtual RevenueAdEvent& InterstitialAdPaid() = 0;
    virtual AdEventOf& InterstitialAdDidRecordImpression() = 0;
    virtual AdEventOf& InterstitialAdClicked() = 0;
};

// The listener's side of rewarded ad events, the one kind here with an event for a failed show.
class IRewardAdEvents {
public:
    virtual ~IRewardAdEvents() = default;
    virtual AdEventOf& RewardAdClosed() = 0;
    virtual AdEventOf& RewardAdOpening() = 0;
    // Separate from RewardAdClosed: a listener that grants something must subscribe here, as the
    // closed event does not say whether the reward was earned.
    virtual AdEventOf& RewardAdUserEarnedReward() = 0;
    virtual AdEventOf& RewardAdLoaded() = 0;
    virtual AdEventOf& RewardAdFailedToLoad() = 0;
    // AdService relies on this to drop an ad that could not be shown; the reason is in Message.
    virtual AdEventOf& RewardAdFailedToShow() = 0;
    virtual RevenueAdEvent& RewardAdPaid() = 0;
    virtual AdEventOf& RewardAdDidRecordImpression() = 0;
    virtual AdEventOf& RewardAdClicked() = 0;
};

/// Every event of every kind, and the notice that an ad begins to load.
class IAdvertisementEventsService : public IRewardAdEvents, public IBannerAdEvents, public IInterstitialAdEvents {
public:
    // Raised by IAdEventsHandler::OnStartLoad on the thread that calls it, unlike the inherited
    // events, so a handler must be fit to run there and should return quickly: the caller waits
    // for it.
    virtual AdEventOf& OnStartLoadAd() = 0;
};

// The reporting side of the start of a load. It is kept apart from IAdvertisementEventsService, so
// code that only subscribes gets no means to raise the event.
class IAdEventsHandler {
public:
    virtual ~IAdEventsHandler() = default;
    /// Calls the handlers at once, on the calling thread.
    virtual void OnStartLoad(const std::shared_ptr<IAd>& sender, AdEventArgs& args) = 0;
};

// Adds the reporting side to the banner events. Code that only listens can be given
// IBannerAdEvents and then sees no Handle methods. Sender and args are taken by value so that an
// implementation can keep or move them.
class IBannerEventsHandler : public IBannerAdEvents {
public:
    virtual void HandleBannerAdLoaded(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
    // Fill Message before calling, since the reason goes into the log line as well as to the
    // listeners.
    virtual void HandleBannerAdFailedToLoad(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
    virtual void HandleBannerAdShowing(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
    virtual void HandleBannerAdHiding(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
    virtual void HandleBannerAdClicked(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
    // Needs RevenueAdEventArgs with its currency and revenue already set; once handed over, the
    // args are shared with the listeners.
    virtual void HandleBannerAdPaid(std::shared_ptr<IAd> sender, std::shared_ptr<RevenueAdEventArgs> args) = 0;
};

// Adds the reporting side to the interstitial events, split from the listener's side in the same
// way as for banners.
class IInterstitialEventsHandler : public IInterstitialAdEvents {
public:
    virtual void HandleInterstitialAdLoaded(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
    virtual void HandleInterstitialAdFailedToLoad(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
    // Sender must be the object that the loader delivered, since AdService compares pointers to
    // decide whether its own ad was closed.
    virtual void HandleInterstitialAdClosed(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
    virtual void HandleInterstitialAdOpening(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
    virtual void HandleInterstitialAdPaid(std::shared_ptr<IAd> sender, std::shared_ptr<RevenueAdEventArgs> args) = 0;
    virtual void HandleInterstitialAdDidRecordImpression(std::shared_ptr<IAd> sender,
                                                         std::shared_ptr<AdEventArgs> args) = 0;
    virtual void HandleInterstitialAdClicked(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
};

// Adds the reporting side to the rewarded ad events. The names differ slightly from the accessors:
// HandleRewardedAdClosed raises RewardAdClosed, and HandleUserEarnedReward raises
// RewardAdUserEarnedReward.
class IRewardEventsHandler : public IRewardAdEvents {
public:
    virtual void HandleRewardedAdClosed(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
    virtual void HandleRewardedAdOpening(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
    virtual void HandleUserEarnedReward(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
    virtual void HandleRewardedAdLoaded(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
    virtual void HandleRewardedAdFailedToLoad(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
    // For an ad that had loaded but could not appear; a failed load goes to
    // HandleRewardedAdFailedToLoad. The difference matters to AdService, which gives up its held
    // ad only on this one.
    virtual void HandleRewardedAdFailedToShow(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
    virtual void HandleRewardedAdPaid(std::shared_ptr<IAd> sender, std::shared_ptr<RevenueAdEventArgs> args) = 0;
    virtual void HandleRewardedAdDidRecordImpression(std::shared_ptr<IAd> sender,
                                                     std::shared_ptr<AdEventArgs> args) = 0;
    virtual void HandleRewardedAdClicked(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) = 0;
};

/// Writes a debug line for each event and delivers it on the main thread.
class BannerEventsHandler final : public IBannerEventsHandler {
public:
    BannerEventsHandler();

    // The accessors hand out the members themselves, so a subscription made through any interface
    // of this object lands on the event that the Handle method raises.
    AdEventOf& BannerAdLoaded() override { return bannerAdLoaded_; }
    AdEventOf& BannerAdFailedToLoad() override { return bannerAdFailedToLoad_; }
    AdEventOf& BannerAdShowing() override { return bannerAdShowing_; }
    AdEventOf& BannerAdHiding() override { return bannerAdHiding_; }
    AdEventOf& BannerAdClicked() override { return bannerAdClicked_; }
    RevenueAdEvent& BannerAdPaid() override { return bannerAdPaid_; }

    void HandleBannerAdLoaded(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;
    void HandleBannerAdFailedToLoad(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;
    void HandleBannerAdShowing(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;
    void HandleBannerAdHiding(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;
    void HandleBannerAdClicked(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;
    void HandleBannerAdPaid(std::shared_ptr<IAd> sender, std::shared_ptr<RevenueAdEventArgs> args) override;

private:
    // Held by value: the events live exactly as long as this handler, and so do the references
    // given out by the accessors.
    AdEventOf bannerAdLoaded_;
    AdEventOf bannerAdFailedToLoad_;
    AdEventOf bannerAdShowing_;
    AdEventOf bannerAdHiding_;
    AdEventOf bannerAdClicked_;
    RevenueAdEvent bannerAdPaid_;
    // Passed along with each delivery too, not only used for the debug line.
    std::shared_ptr<ILog> logger_;
};

/// Writes a debug line for each event and delivers it on the main thread.
class InterstitialEventsHandler final : public IInterstitialEventsHandler {
public:
    InterstitialEventsHandler();

    // Each accessor must return the member that the Handle method of the same happening raises;
    // most share one type, so a mix-up would compile and send listeners the wrong event.
    AdEventOf& InterstitialAdLoaded() override { return interstitialAdLoaded_; }
    AdEventOf& InterstitialAdFailedToLoad() override { return interstitialAdFailedToLoad_; }
    AdEventOf& InterstitialAdClosed() override { return interstitialAdClosed_; }
    AdEventOf& InterstitialAdOpening() override { return interstitialAdOpening_; }
    RevenueAdEvent& InterstitialAdPaid() override { return interstitialAdPaid_; }
    AdEventOf& InterstitialAdDidRecordImpression() override { return interstitialAdDidRecordImpression_; }
    AdEventOf& InterstitialAdClicked() override { return interstitialAdClicked_; }

    void HandleInterstitialAdLoaded(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;
    void HandleInterstitialAdFailedToLoad(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;
    void HandleInterstitialAdClosed(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;
    void HandleInterstitialAdOpening(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;
    void HandleInterstitialAdPaid(std::shared_ptr<IAd> sender, std::shared_ptr<RevenueAdEventArgs> args) override;
    void HandleInterstitialAdDidRecordImpression(std::shared_ptr<IAd> sender,
                                                 std::shared_ptr<AdEventArgs> args) override;
    void HandleInterstitialAdClicked(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;

private:
    // One event object for each happening, owned here; AdEventsHandler only passes on references
    // to them.
    AdEventOf interstitialAdLoaded_;
    AdEventOf interstitialAdFailedToLoad_;
    AdEventOf interstitialAdClosed_;
    AdEventOf interstitialAdOpening_;
    RevenueAdEvent interstitialAdPaid_;
    AdEventOf interstitialAdDidRecordImpression_;
    AdEventOf interstitialAdClicked_;
    std::shared_ptr<ILog> logger_;
};

/// Writes a debug line for each event and delivers it on the main thread.
class RewardEventsHandler final : public IRewardEventsHandler {
public:
    RewardEventsHandler();

    // AdService subscribes to this one and to RewardAdFailedToShow, the two ways in which a held
    // rewarded ad is given up.
    AdEventOf& RewardAdClosed() override { return rewardAdClosed_; }
    AdEventOf& RewardAdOpening() override { return rewardAdOpening_; }
    AdEventOf& RewardAdUserEarnedReward() override { return rewardAdUserEarnedReward_; }
    AdEventOf& RewardAdLoaded() override { return rewardAdLoaded_; }
    AdEventOf& RewardAdFailedToLoad() override { return rewardAdFailedToLoad_; }
    AdEventOf& RewardAdFailedToShow() override { return rewardAdFailedToShow_; }
    RevenueAdEvent& RewardAdPaid() override { return rewardAdPaid_; }
    AdEventOf& RewardAdDidRecordImpression() override { return rewardAdDidRecordImpression_; }
    AdEventOf& RewardAdClicked() override { return rewardAdClicked_; }

    void HandleRewardedAdClosed(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;
    void HandleRewardedAdOpening(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;
    void HandleUserEarnedReward(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;
    void HandleRewardedAdLoaded(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;
    void HandleRewardedAdFailedToLoad(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;
    void HandleRewardedAdFailedToShow(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;
    void HandleRewardedAdPaid(std::shared_ptr<IAd> sender, std::shared_ptr<RevenueAdEventArgs> args) override;
    void HandleRewardedAdDidRecordImpression(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;
    void HandleRewardedAdClicked(std::shared_ptr<IAd> sender, std::shared_ptr<AdEventArgs> args) override;

private:
    // Eight of these share a type, with only the paid event differing, so the compiler does not
    // catch a wrong pairing of accessor and member.
    AdEventOf rewardAdClosed_;
    AdEventOf rewardAdOpening_;
    AdEventOf rewardAdUserEarnedReward_;
    AdEventOf rewardAdLoaded_;
    AdEventOf rewardAdFailedToLoad_;
    AdEventOf rewardAdFailedToShow_;
    RevenueAdEvent rewardAdPaid_;
    AdEventOf rewardAdDidRecordImpression_;
    AdEventOf rewardAdClicked_;
    std::shared_ptr<ILog> logger_;
};

/// The events of the three kind handlers behind one face: subscribing here subscribes there.
class AdEventsHandler final : public IAdEventsHandler, public IAdvertisementEventsService {
public:
    // None of the three may be null, as the accessors use them without a check. Their types
    // differ, so arguments in the wrong order do not compile.
    AdEventsHandler(std::shared_ptr<IInterstitialEventsHandler> interstitialEvents,
                    std::shared_ptr<IRewardEventsHandler> rewardEvents,
                    std::shared_ptr<IBannerEventsHandler> bannerEvents)
        : interstitialEvents_(std::move(interstitialEvents)),
          rewardEvents_(std::move(rewardEvents)),
          bannerEvents_(std::move(bannerEvents)) {}

    // Forwarded on each call and not stored, so a handler added here is on the same event object
    // that HandleBannerAdLoaded of the banner handler raises.
    AdEventOf& BannerAdLoaded() override { return bannerEvents_->BannerAdLoaded(); }
    AdEventOf& BannerAdFailedToLoad() override { return bannerEvents_->BannerAdFailedToLoad(); }
    AdEventOf& BannerAdShowing() override { return bannerEvents_->BannerAdShowing(); }
    AdEventOf& BannerAdHiding() override { return bannerEvents_->BannerAdHiding(); }
    AdEventOf& BannerAdClicked() override { return bannerEvents_->BannerAdClicked(); }
    RevenueAdEvent& BannerAdPaid() override { return bannerEvents_->BannerAdPaid(); }
    // The same forwarding for interstitials: this class raises none of these events and writes no
    // log line for them.
    AdEventOf& InterstitialAdLoaded() override { return interstitialEvents_->InterstitialAdLoaded(); }
    AdEventOf& InterstitialAdFailedToLoad() override { return interstitialEvents_->InterstitialAdFailedToLoad(); }
    AdEventOf& InterstitialAdClosed() override { return interstitialEvents_->InterstitialAdClosed(); }
    AdEventOf& InterstitialAdOpening() override { return interstitialEvents_->InterstitialAdOpening(); }
    RevenueAdEvent& InterstitialAdPaid() override { return interstitialEvents_->InterstitialAdPaid(); }
    AdEventOf& InterstitialAdDidRecordImpression() override {
        return interstitialEvents_->InterstitialAdDidRecordImpression();
    }
    AdEventOf& InterstitialAdClicked() override { return interstitialEvents_->InterstitialAdClicked(); }
    // The same forwarding for rewarded ads.
    AdEventOf& RewardAdClosed() override { return rewardEvents_->RewardAdClosed(); }
    AdEventOf& RewardAdOpening() override { return rewardEvents_->RewardAdOpening(); }
    AdEventOf& RewardAdUserEarnedReward() override { return rewardEvents_->RewardAdUserEarnedReward(); }
    AdEventOf& RewardAdLoaded() override { return rewardEvents_->RewardAdLoaded(); }
    AdEventOf& RewardAdFailedToLoad() override { return rewardEvents_->RewardAdFailedToLoad(); }
    AdEventOf& RewardAdFailedToShow() override { return rewardEvents_->RewardAdFailedToShow(); }
    RevenueAdEvent& RewardAdPaid() override { return rewardEvents_->RewardAdPaid(); }
    AdEventOf& RewardAdDidRecordImpression() override { return rewardEvents_->RewardAdDidRecordImpression(); }
    AdEventOf& RewardAdClicked() override { return rewardEvents_->RewardAdClicked(); }
    // The one event that is not forwarded, since the start of a load is reported alike for every
    // kind.
    AdEventOf& OnStartLoadAd() override { return onStartLoadAd_; }

    // Raises onStartLoadAd_. args is a plain reference, so it need only live until the call
    // returns.
    void OnStartLoad(const std::shared_ptr<IAd>& sender, AdEventArgs& args) override;

private:
    // Shared ownership keeps the kind handlers, and with them the event references handed out
    // above, alive at least as long as this object.
    std::shared_ptr<IInterstitialEventsHandler> interstitialEvents_;
    std::shared_ptr<IRewardEventsHandler> rewardEvents_;
    std::shared_ptr<IBannerEventsHandler> bannerEvents_;
    // Handlers on this event see a load of any kind that is reported through OnStartLoad, and can
    // tell the ads apart by sender and args.
    AdEventOf onStartLoadAd_;
};

}  // namespace Zelk::ToolKit::AdvertisementService
