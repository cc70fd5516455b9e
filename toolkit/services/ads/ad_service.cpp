/*
 * Keeps at most one ad of each kind ready to show and refills the slots as they empty. Once the
 * remote configuration is ready, Initialize sets up the networks and the loader; when the networks
 * report completion, sdkInitialized_ opens the way for loads and the LoadAds routine starts.
 * Finished loads fill banner_, interstitial_ and rewardAd_, and events about a closed or failed ad
 * empty the last two. IsReadyAd and ShowAd read the slots and ask for a load when they find one
 * empty.
 */
#include "toolkit/services/ads/ad_service.h"

#include <fmt/format.h>

#include "engine/base/error.h"
#include "toolkit/services/ads/ad_settings.h"
#include "toolkit/services/remoteconfig/remote_config.h"
#include "toolkit/storage/prefs/local_prefs.h"

namespace Zelk::ToolKit::AdvertisementService {
namespace {

// Negative, so a caller can tell "never measured" from a real size.
constexpr float kNoMeasure = -1;

// Marked noreturn so that the bool methods may end with it. An unnamed value 42 ends the message
// with "Actual value was 42."
[[noreturn]] void ThrowOutOfRange(AdType adType) {
    throw RangeError(
        fmt::format("Specified argument was out of the range of valid values. (Parameter 'adType') "
                    "Actual value was {}.",
                    static_cast<int>(adType)));
}

// Answers from the last stored size while there is no banner. A banner measuring 150 returns 150
// and stores it; later, without a banner, the result is still 150, and with nothing stored it is
// -1.
float Measured(const std::shared_ptr<IBannerAd>& banner, const char* key, float (IBannerAd::*measure)() const) {
    if (!banner) return LocalPrefs::GetFloat(key, kNoMeasure);
    const float pixels = (*banner.*measure)();
    LocalPrefs::SetFloat(key, pixels);
    return pixels;
}

}  // namespace

AdService::AdService(IRoutineRunner& routineRunner, std::shared_ptr<ICommonAdSettings> adSettings,
                     std::shared_ptr<IAdvertisementEventsService> advertisementEventsService,
                     std::vector<std::shared_ptr<IAdNetwork>> adNetworks,
                     std::shared_ptr<IInterstitialEventsHandler> interstitialEventsHandler,
                     std::shared_ptr<IRewardEventsHandler> rewardEventsHandler)
    : routineRunner_(routineRunner),
      adSettings_(std::move(adSettings)),
      advertisementEventsService_(std::move(advertisementEventsService)),
      log_(LogFactory::CreateFor<AdService>(kAdsTag)),
      adNetworks_(std::move(adNetworks)),
      interstitialEventsHandler_(std::move(interstitialEventsHandler)),
      rewardEventsHandler_(std::move(rewardEventsHandler)) {
    interstitialEventsHandler_->InterstitialAdClosed().Add(
        this, [this](const std::shared_ptr<IAd>& sender, AdEventArgs&) { InterstitialAdClosed(sender); });
    rewardEventsHandler_->RewardAdClosed().Add(
        this, [this](const std::shared_ptr<IAd>& sender, AdEventArgs&) { RewardAdClosed(sender); });
    rewardEventsHandler_->RewardAdFailedToShow().Add(
        this, [this](const std::shared_ptr<IAd>& sender, AdEventArgs&) { RewardAdFailedToShow(sender); });
    RemoteConfig::Initialized().Add(this, &AdService::Initialize);
}

// More than a query: it starts the refill and, for an empty slot, a load, so a caller that polls
// will get true once the load is done. Before the networks are ready it returns false for any
// value, even None.
bool AdService::IsReadyAd(AdType adType) {
    if (!sdkInitialized_) return false;
    StartRefill();
    switch (adType) {
        case AdType::Banner:
            if (banner_) return true;
            LoadBannerAd();
            return false;
        case AdType::Interstitial:
            if (interstitial_) return true;
            LoadInterstitialAd();
            return false;
        case AdType::Rewarded:
            if (rewardAd_) return true;
            LoadRewardAd();
            return false;
        case AdType::None: break;
    }
    ThrowOutOfRange(adType);
}

// True means that Show was called, not that the ad appeared; a rewarded ad's failure comes later
// as an event. False means the slot was empty and a load was requested if allowed; the caller must
// ask again.
bool AdService::ShowAd(AdType adType) {
    switch (adType) {
        case AdType::Banner:
            if (!banner_) {
                LoadBannerAd();
                return false;
            }
            banner_->Show();
            // Remembered so that BannerCompleteLoad also shows a banner that replaces this one.
            isBannerAdShowing_ = true;
            return true;
        case AdType::Interstitial:
            if (!interstitial_) {
                LoadInterstitialAd();
                return false;
            }
            // The ad stays in its slot while shown, because InterstitialAdClosed recognises it by
            // comparing with the slot.
            interstitial_->Show();
            return true;
        case AdType::Rewarded:
            if (!rewardAd_) {
                LoadRewardAd();
                return false;
            }
            rewardAd_->Show();
            return true;
        case AdType::None: throw ArgumentError("Value does not fall within the expected range.");
    }
    ThrowOutOfRange(adType);
}

// The banner is kept for the next ShowAd. The flag is cleared even without a banner, so one still
// loading does not appear by itself.
void AdService::HideBanner() {
    if (banner_) banner_->Hide();
    isBannerAdShowing_ = false;
}

float AdService::GetBannerHeightInPixels() {
    return Measured(banner_, AdKeys::BannerHeightInPixels, &IBannerAd::HeightInPixels);
}

float AdService::GetBannerWidthInPixels() {
    return Measured(banner_, AdKeys::BannerWidthInPixels, &IBannerAd::WidthInPixels);
}

void AdService::Initialize() {
    // A call before the configuration is ready leaves isInitStarted_ unset, so a later call can
    // still do the work; after that, further calls do nothing.
    if (isInitStarted_ || !RemoteConfig::IsInitialized()) return;
    isInitStarted_ = true;
    adSettings_->Initialize();
    adNetworkHealthCheckerService_ =
        std::make_unique<AdNetworkHealthCheckerService>(routineRunner_, *adSettings_, adNetworks_);
    adNetworkHealthCheckerService_->InitializationComplete.Add(this,
                                                               &AdService::AdNetworkServiceInitializationComplete);
    // This load passes CanLoadAd only once sdkInitialized_ is set, which the handler added above
    // does.
    adNetworkHealthCheckerService_->InitializationComplete.Add(this, &AdService::LoadBannerAd);
    adNetworkHealthCheckerService_->Start();
    adLoader_ = std::make_unique<MultiAdUnitLoader>(routineRunner_, *adSettings_, NetworksByAlias(adNetworks_));
}

bool AdService::CanLoadAd() const { return sdkInitialized_ && AdNetworkHealthCheckerService::HasInternetConnection(); }

void AdService::AdNetworkServiceInitializationComplete() {
    // Set before the refill starts, as a first pass without it would load nothing and then wait
    // out a whole AdLoadTimeout.
    sdkInitialized_ = true;
    StartRefill();
}

void AdService::StartRefill() {
    // LoadAds loops without end, so one routine is enough; a second would double the requests.
    if (!saverInstruction_.IsEmpty()) return;
    saverInstruction_ = routineRunner_.StartRoutine(this, LoadAds());
}

// Unlike the other two loads, this one goes ahead with a banner in place, passing its unit id to
// the loader; BannerCompleteLoad then swaps the two.
void AdService::LoadBannerAd() {
    if (!CanLoadAd() || !NeedBannerAd()) return;
    adLoader_->LoadBannerAd([this](std::shared_ptr<IBannerAd> ad) { BannerCompleteLoad(std::move(ad)); },
                            banner_ ? std::optional(banner_->UnitId()) : std::nullopt);
}

void AdService::LoadInterstitialAd() {
    if (!CanLoadAd() || !NeedInterstitialAd() || interstitial_) return;
    adLoader_->LoadInterstitialAd([this](std::shared_ptr<IInterstitialAd> ad) { interstitial_ = std::move(ad); });
}

void AdService::LoadRewardAd() {
    if (!CanLoadAd() || !NeedRewardAd() || rewardAd_) return;
    adLoader_->LoadRewardAd([this](std::shared_ptr<IRewardAd> ad) { rewardAd_ = std::move(ad); });
}

Task AdService::LoadAds() {
    while (true) {
        if (AdNetworkHealthCheckerService::HasInternetConnection()) {
            // Needed here because LoadBannerAd does not check the slot itself; without it each
            // pass would request another banner.
            if (!banner_) LoadBannerAd();
            if (!interstitial_) LoadInterstitialAd();
            if (!rewardAd_) LoadRewardAd();
            // With a timeout of 30, a slot emptied 10 seconds into the wait is refilled by this
            // loop 20 seconds later, or sooner if IsReadyAd or ShowAd asks.
            co_await RealSeconds(adSettings_->AdLoadTimeout());
        } else {
            co_await RealSeconds(AdSettings::DelayToCheckInternetConnection);
        }
    }
}

// A null ad is a load that brought nothing: the old banner, if there is one, stays in use.
void AdService::BannerCompleteLoad(std::shared_ptr<IBannerAd> ad) {
    if (ad) {
        if (banner_) {
            // The old banner is taken off the screen before its pointer is overwritten, as nothing
            // here could reach it afterwards.
            banner_->Hide();
            banner_->Destroy();
        }
        banner_ = std::move(ad);
    } else if (!banner_) {
        return;
    }
    if (isBannerAdShowing_) banner_->Show();
}

void AdService::InterstitialAdClosed(const std::shared_ptr<IAd>& sender) {
    // Compares identity, so a late event from another ad does not empty a slot that has since been
    // filled.
    if (interstitial_ && sender == interstitial_) interstitial_.reset();
}

void AdService::RewardAdClosed(const std::shared_ptr<IAd>& sender) {
    if (rewardAd_ && sender == rewardAd_) rewardAd_.reset();
}

void AdService::RewardAdFailedToShow(const std::shared_ptr<IAd>& sender) {
    // An ad that could not be shown would otherwise stay "ready" for good, and its kind would never load again.
    if (!rewardAd_ || sender != rewardAd_) return;
    // The slot is emptied before Dispose runs, so code that Dispose may call back into finds no ad
    // here; the temporary keeps the ad alive until the call is over.
    std::exchange(rewardAd_, nullptr)->Dispose();
}

}  // namespace Zelk::ToolKit::AdvertisementService
