/*
 * Wraps the banner, interstitial and rewarded views of the ad library so that their callbacks
 * reach the toolkit's handlers and a load can be awaited as a task. Constructors create the view
 * and subscribe to it; Load makes an AdLoadingTask on the same view, checks the unit id and sends
 * the request. The library's answer goes two separate ways: to the ad, which updates state_ and
 * tells its handler, and to the task, which sets Status. An ad must be owned by a shared_ptr,
 * since handlers are given shared_from_this. Destroy unsubscribes the ad and lets go of the view.
 */
#include "toolkit/services/ads/network/advertisements.h"

#include <fmt/format.h>

#include "engine/base/error.h"
#include "engine/base/text/guid.h"
#include "engine/base/text/strings.h"
#include "toolkit/services/ads/ad_settings.h"
#include "toolkit/services/ads/network/sdk_ad_network.h"

namespace Zelk::ToolKit::AdvertisementService::AdNetwork {
namespace {

namespace Services = ::Engine::Services;
using State = AdvertisementService::AdEntityState;

std::string NewUniqueId() { return Guid::NewGuid().ToString(); }

}  // namespace

// uniqueId_ is drawn once per object, so two ads for the same unit can be told apart in events and
// logs.
AdObject::AdObject(AdUnitId unitId, std::shared_ptr<IAdEventsHandler> adEventsHandler, std::shared_ptr<ILog> log)
    : unitId_(std::move(unitId)),
      uniqueId_(NewUniqueId()),
      adEventsHandler_(std::move(adEventsHandler)),
      log_(std::move(log)) {}

std::shared_ptr<AdEventArgs> AdObject::CreateAdEventArg(std::string message) const {
    return std::make_shared<AdEventArgs>(unitId_.Id, kNetworkName, uniqueId_, std::move(message));
}

// The amount is converted to double without scaling: a value of 1500 gives a Revenue of 1500.0, in
// whatever unit the library counts.
std::shared_ptr<RevenueAdEventArgs> AdObject::CreateRevenueArg(const Services::AdValue& value) const {
    auto args = std::make_shared<RevenueAdEventArgs>(unitId_.Id, kNetworkName, uniqueId_, "");
    args->Revenue = static_cast<double>(value.value);
    args->CurrencyCode = value.currencyCode;
    return args;
}

// Checks the unit id alone; the callers announce the start before they come here. An id of three
// spaces trims to nothing, so failed tells the ad's handler and destroys the ad, the task turns
// Faulted, and the caller must return without sending a request. failed is a plain function
// pointer, so the lambdas passed in capture nothing and reach their ad by casting self back, which
// holds because each Load passes its own *this.
bool AdObject::BeginLoad(IAd& self, LoadingTask& task, void (*failed)(IAd&, std::shared_ptr<AdEventArgs>)) {
    if (!Text::Trim(unitId_.Id).empty()) return true;
    failed(self, CreateAdEventArg("AdUnitId IsNullOrWhiteSpace"));
    // Set by hand because no request goes out: the view has no failure to report, and a waiter
    // would get no answer.
    task.Status = InstructionStatus::Faulted;
    return false;
}

std::string AdObject::LoadErrorText(const Services::AdError& error) {
    return fmt::format("Load error string: {}\nResponse info: {}", error.ToString(), error.responseInfo);
}

// The view is null once the ad is destroyed; the text then ends with an empty mediation.
std::string AdObject::Describe(const char* kind, const Services::IAdView* view) const {
    return fmt::format("{} with id: {}; mediation: {}", kind, unitId_.Id,
                       view ? view->MediationAdapterClassName() : "");
}

// Needs a view that is not null, as it subscribes at once. The subscriptions are made under the
// task, so the ad's RemoveAll(this) does not take them away, and holding the view keeps it there
// for Unsubscribe after the ad has let go of it.
AdLoadingTask::AdLoadingTask(std::shared_ptr<Services::IAdView> advertisementView)
    : advertisementView_(std::move(advertisementView)) {
    loaded_ = advertisementView_->loaded.Add(this, [this] { AdLoaded(); });
    failed_ = advertisementView_->failedToLoad.Add(this, [this](const Services::AdError&) { AdFailedToLoad(); });
}

// Unsubscribing makes the first answer final: a later load of the same view cannot change the
// Status of this task.
void AdLoadingTask::AdLoaded() {
    Status = InstructionStatus::Completed;
    Unsubscribe();
}

void AdLoadingTask::AdFailedToLoad() {
    Status = InstructionStatus::Faulted;
    Unsubscribe();
}

// An empty advertisementView_ marks the task as unsubscribed, so a second call, such as the
// destructor's after an answer or a Cancel, does nothing. The handlers capture a bare this and
// have to be gone before the task is.
void AdLoadingTask::Unsubscribe() {
    if (!advertisementView_) return;
    advertisementView_->loaded.Remove(loaded_);
    advertisementView_->failedToLoad.Remove(failed_);
    advertisementView_.reset();
}

// Ends the waiting, not the load: the ad keeps its own subscriptions, and if the view loads later
// the ad still turns Loaded and tells its handler. Unsubscribing comes first so that such a late
// answer cannot touch Status after the cancel.
void AdLoadingTask::Cancel() {
    Unsubscribe();
    LoadingTask::Cancel();
}

// Banner.

BannerAd::BannerAd(AdUnitId id, const IAdDisplayOptions& displayOptions,
                   std::shared_ptr<IAdEventsHandler> adEventsHandler,
                   std::shared_ptr<IBannerEventsHandler> bannerEventsHandler)
    : AdOf(std::move(id), std::move(adEventsHandler), LogFactory::CreateFor<BannerAd>(kAdsTag)),
      bannerEventsHandler_(std::move(bannerEventsHandler)),
      size_(displayOptions.BannerAdSize()->BannerType),
      position_(displayOptions.BannerPosition()) {
    // The whole size object goes to the conversion, as size_ keeps just the type and an adaptive
    // banner needs its width too. A RangeError from either conversion leaves the constructor
    // before a view is created.
    banner_ = Services::Ads().CreateBanner(unitId_.Id,
                                           BannerEnumsExtensions::ToAdNetworkAdSize(*displayOptions.BannerAdSize()),
                                           BannerEnumsExtensions::ToAdNetworkAdPosition(position_));
    banner_->loaded.Add(this, [this] { OnLoaded(); });
    banner_->failedToLoad.Add(this, [this](const Services::AdError& error) { OnFailedToLoad(error); });
    // The library's opening event is what the toolkit reports as a click on a banner.
    banner_->opening.Add(
        this, [this] { bannerEventsHandler_->HandleBannerAdClicked(shared_from_this(), CreateAdEventArg("")); });
    banner_->paid.Add(this, [this](const Services::AdValue& value) {
        bannerEventsHandler_->HandleBannerAdPaid(shared_from_this(), CreateRevenueArg(value));
    });
}

// A banner dropped without Destroy still destroys its view here; after Destroy, banner_ is null
// and nothing is left to do.
BannerAd::~BannerAd() {
    if (banner_) banner_->Destroy();
}

// Needs a banner that has not been destroyed, since the task subscribes to banner_ right away.
// OnStartLoad is called while state_ still has its old value, Created on a first load.
std::shared_ptr<LoadingTask> BannerAd::Load(const ICommonAdSettings& adSettings) {
    adEventsHandler_->OnStartLoad(shared_from_this(), *CreateAdEventArg(""));
    // Made before the id check, so that a refusal has a task to fault, and before the request, so
    // that an answer given from within banner_->Load is not missed.
    auto task = std::make_shared<BannerLoadingTask>(banner_);
    // Has to come before the check and the request: a refusal ends in Destroyed and a quick answer
    // in Loaded, and setting Loading afterwards would wipe that out.
    state_ = State::Loading;
    if (!BeginLoad(*this, *task, [](IAd& self, std::shared_ptr<AdEventArgs> args) {
            auto& banner = static_cast<BannerAd&>(self);
            banner.bannerEventsHandler_->HandleBannerAdFailedToLoad(self.shared_from_this(), std::move(args));
            banner.Destroy();
        })) {
        return task;
    }
    // Taken after the check, so a refused unit leaves the earlier time in place, 0 if there was
    // none.
    startLoadTime_ = Time::Real();
    banner_->Load(Request::Build(adSettings));
    return task;
}

// Hides the view directly instead of through BannerAd::Hide, which would also tell the handler of
// a hiding. state_ changes before the handler is called, so a handler that asks for it sees
// Loaded.
void BannerAd::OnLoaded() {
    // The library shows a banner as soon as it has loaded; the service decides when it is seen.
    banner_->Hide();
    state_ = State::Loaded;
    auto args = CreateAdEventArg("");
    // The moment of the request, not a duration: with a request at 12.5 s and the load at 14 s
    // this is 12.5, and a receiver that wants the 1.5 s has to subtract.
    args->TimeFromRequest = startLoadTime_;
    bannerEventsHandler_->HandleBannerAdLoaded(shared_from_this(), std::move(args));
}

void BannerAd::OnFailedToLoad(const Services::AdError& error) {
    auto args = CreateAdEventArg(LoadErrorText(error));
    args->TimeFromRequest = startLoadTime_;
    // Keeps the ad alive until Destroy has run, even if the handler drops the last other reference
    // to it.
    const std::shared_ptr<IAd> self = shared_from_this();
    bannerEventsHandler_->HandleBannerAdFailedToLoad(self, std::move(args));
    Destroy();
}

void BannerAd::Show() {
    // The time of the request, so that an impression tells how long the ad took to come.
    auto args = CreateAdEventArg("");
    args->TimeFromRequest = startLoadTime_;
    bannerEventsHandler_->HandleBannerAdShowing(shared_from_this(), std::move(args));
    if (banner_) banner_->Show();
}

Color BannerAd::BackgroundColor() const { return DefaultAdDisplayOptions::DefaultColor; }

void BannerAd::Hide() {
    bannerEventsHandler_->HandleBannerAdHiding(shared_from_this(), CreateAdEventArg(""));
    if (banner_) banner_->Hide();
}

// The position is converted only while there is a view, so on a destroyed banner an out-of-range
// value is ignored and does not throw.
void BannerAd::SetPosition(AdvertisementService::BannerPosition position) {
    if (banner_) banner_->SetPosition(BannerEnumsExtensions::ToAdNetworkAdPosition(position));
}

void BannerAd::SetPosition(int x, int y) {
    if (banner_) banner_->SetPosition(x, y);
}

// Can be called repeatedly, as later calls stop at the null check. The ad unsubscribes before the
// view is destroyed, so whatever the view raises on its way out no longer reaches the handler.
void BannerAd::Destroy() {
    state_ = State::Destroyed;
    if (!banner_) return;
    // The loop takes the events without arguments; the two that carry a value have other types and
    // are cleared one by one.
    for (Event<>* event : {&banner_->loaded, &banner_->opening}) event->RemoveAll(this);
    banner_->failedToLoad.RemoveAll(this);
    banner_->paid.RemoveAll(this);
    // The member is emptied before the view's Destroy runs, so a call that comes back into this ad
    // meanwhile finds null.
    std::exchange(banner_, nullptr)->Destroy();
}

// Interstitial.

InterstitialAd::InterstitialAd(AdUnitId id, std::shared_ptr<IAdEventsHandler> adEventsHandler,
                               std::shared_ptr<IInterstitialEventsHandler> interstitialEventsHandler)
    : AdOf(std::move(id), std::move(adEventsHandler), LogFactory::CreateFor<InterstitialAd>(kAdsTag)),
      interstitialEventsHandler_(std::move(interstitialEventsHandler)),
      interstitial_(Services::Ads().CreateInterstitial(unitId_.Id)),
      hashCode_(std::hash<const void*>()(interstitial_.get())) {
    Services::IFullScreenAd& ad = *interstitial_;
    ad.loaded.Add(this, [this] {
        state_ = State::Loaded;
        auto args = CreateAdEventArg("");
        args->TimeFromRequest = startLoadTime_;
        interstitialEventsHandler_->HandleInterstitialAdLoaded(shared_from_this(), std::move(args));
    });
    // An interstitial serves for one showing: closing it tells the handler and then destroys the
    // ad, so the next showing needs a new object.
    ad.closed.Add(this, [this] {
        const std::shared_ptr<IAd> self = shared_from_this();
        interstitialEventsHandler_->HandleInterstitialAdClosed(self, CreateAdEventArg(""));
        Destroy();
    });
    ad.opening.Add(this, [this] {
        interstitialEventsHandler_->HandleInterstitialAdOpening(shared_from_this(), CreateAdEventArg(""));
    });
    ad.failedToLoad.Add(this, [this](const Services::AdError& error) {
        auto args = CreateAdEventArg(LoadErrorText(error));
        args->TimeFromRequest = startLoadTime_;
        const std::shared_ptr<IAd> self = shared_from_this();
        interstitialEventsHandler_->HandleInterstitialAdFailedToLoad(self, std::move(args));
        Destroy();
    });
    ad.paid.Add(this, [this](const Services::AdValue& value) {
        interstitialEventsHandler_->HandleInterstitialAdPaid(shared_from_this(), CreateRevenueArg(value));
    });
    ad.impressionRecorded.Add(this, [this] {
        // The time of the request, so that an impression tells how long the ad took to come.
        auto args = CreateAdEventArg("");
        args->TimeFromRequest = startLoadTime_;
        interstitialEventsHandler_->HandleInterstitialAdDidRecordImpression(shared_from_this(), std::move(args));
    });
    // hashCode_ is computed from the address of interstitial_, which must therefore stay declared
    // before it in the class. It is stored so that this line and the one in Destroy can be
    // matched.
    log_->Debug("create interstitial {0} hash {1}", uniqueId_, hashCode_);
}

InterstitialAd::~InterstitialAd() {
    if (interstitial_) interstitial_->Destroy();
}

// Keeps the same order as BannerAd::Load, except that state_ is already Loading when OnStartLoad
// is called.
std::shared_ptr<LoadingTask> InterstitialAd::Load(const ICommonAdSettings& adSettings) {
    state_ = State::Loading;
    adEventsHandler_->OnStartLoad(shared_from_this(), *CreateAdEventArg(""));
    auto task = std::make_shared<InterstitialLoadingTask>(interstitial_);
    if (!BeginLoad(*this, *task, [](IAd& self, std::shared_ptr<AdEventArgs> args) {
            auto& ad = static_cast<InterstitialAd&>(self);
            ad.interstitialEventsHandler_->HandleInterstitialAdFailedToLoad(self.shared_from_this(), std::move(args));
            ad.Destroy();
        })) {
        return task;
    }
    startLoadTime_ = Time::Real();
    interstitial_->Load(Request::Build(adSettings));
    return task;
}

// Does nothing after Destroy. Whether the ad has loaded is not checked here, so that is up to the
// caller.
void InterstitialAd::Show() {
    if (interstitial_) interstitial_->Show();
}

// Runs from the closed and failedToLoad handlers as well as from Dispose, so a Dispose often
// follows a Destroy that has already happened; it then stops at the null check.
void InterstitialAd::Destroy() {
    state_ = State::Destroyed;
    if (!interstitial_) return;
    Services::IFullScreenAd& ad = *interstitial_;
    for (Event<>* event : {&ad.loaded, &ad.closed, &ad.opening, &ad.impressionRecorded}) event->RemoveAll(this);
    ad.failedToLoad.RemoveAll(this);
    ad.paid.RemoveAll(this);
    log_->Debug("destroy interstitial {0} hash {1}", uniqueId_, hashCode_);
    std::exchange(interstitial_, nullptr)->Destroy();
}

// Rewarded.

RewardAd::RewardAd(AdUnitId id, std::shared_ptr<IAdEventsHandler> adEventsHandler,
                   std::shared_ptr<IRewardEventsHandler> rewardEventsHandler)
    : AdOf(std::move(id), std::move(adEventsHandler), LogFactory::CreateFor<RewardAd>(kAdsTag)),
      rewardEventsHandler_(std::move(rewardEventsHandler)),
      rewardAd_(Services::Ads().CreateRewarded(unitId_.Id)) {
    Services::IFullScreenAd& ad = *rewardAd_;
    ad.loaded.Add(this, [this] {
        state_ = State::Loaded;
        rewardEventsHandler_->HandleRewardedAdLoaded(shared_from_this(), Arg());
    });
    // Unlike an interstitial, a rewarded ad is not destroyed on closing: its handlers stay
    // subscribed, so a reward or payment reported after the closing still gets through.
    ad.closed.Add(this, [this] { rewardEventsHandler_->HandleRewardedAdClosed(shared_from_this(), Arg()); });
    ad.opening.Add(this, [this] { rewardEventsHandler_->HandleRewardedAdOpening(shared_from_this(), Arg()); });
    ad.userEarnedReward.Add(this, [this](const Services::AdReward&) {
        rewardEventsHandler_->HandleUserEarnedReward(shared_from_this(), Arg());
    });
    ad.failedToLoad.Add(this, [this](const Services::AdError& error) {
        const std::shared_ptr<IAd> self = shared_from_this();
        rewardEventsHandler_->HandleRewardedAdFailedToLoad(self, Arg(LoadErrorText(error)));
        Destroy();
    });
    // A failed showing, unlike a failed load, leaves the ad and its view in place.
    ad.failedToShow.Add(this, [this](const Services::AdError& error) {
        rewardEventsHandler_->HandleRewardedAdFailedToShow(shared_from_this(), Arg(error.message));
    });
    ad.paid.Add(this, [this](const Services::AdValue& value) {
        rewardEventsHandler_->HandleRewardedAdPaid(shared_from_this(), CreateRevenueArg(value));
    });
    ad.impressionRecorded.Add(
        this, [this] { rewardEventsHandler_->HandleRewardedAdDidRecordImpression(shared_from_this(), Arg()); });
}

RewardAd::~RewardAd() {
    if (rewardAd_) rewardAd_->Destroy();
}

// Adds the request time, which CreateAdEventArg leaves out; the start and revenue events do not
// come through here.
std::shared_ptr<AdEventArgs> RewardAd::Arg(std::string message) const {
    auto args = CreateAdEventArg(std::move(message));
    args->TimeFromRequest = startLoadTime_;
    return args;
}

std::shared_ptr<LoadingTask> RewardAd::Load(const ICommonAdSettings& adSettings) {
    state_ = State::Loading;
    adEventsHandler_->OnStartLoad(shared_from_this(), *CreateAdEventArg(""));
    auto task = std::make_shared<AdvertisementLoadingTask>(rewardAd_);
    if (!BeginLoad(*this, *task, [](IAd& self, std::shared_ptr<AdEventArgs> args) {
            auto& ad = static_cast<RewardAd&>(self);
            // BeginLoad builds these arguments without Arg, so the time is put in here; it is 0 if
            // no request was ever sent.
            args->TimeFromRequest = ad.startLoadTime_;
            ad.rewardEventsHandler_->HandleRewardedAdFailedToLoad(self.shared_from_this(), std::move(args));
            ad.Destroy();
        })) {
        return task;
    }
    startLoadTime_ = Time::Real();
    rewardAd_->Load(Request::Build(adSettings));
    return task;
}

void RewardAd::Show() {
    if (rewardAd_) rewardAd_->Show();
}

// An event subscribed to in the constructor has to be cleared here too, including failedToShow and
// userEarnedReward, which the interstitial does not use.
void RewardAd::Destroy() {
    state_ = State::Destroyed;
    if (!rewardAd_) return;
    Services::IFullScreenAd& ad = *rewardAd_;
    for (Event<>* event : {&ad.loaded, &ad.closed, &ad.opening, &ad.impressionRecorded}) event->RemoveAll(this);
    ad.failedToLoad.RemoveAll(this);
    ad.failedToShow.RemoveAll(this);
    ad.userEarnedReward.RemoveAll(this);
    ad.paid.RemoveAll(this);
    log_->Debug("destroy reward {0}", uniqueId_);
    // The library's rewarded ad has no destroy request of its own; letting go of it is enough.
    rewardAd_.reset();
}

namespace BannerEnumsExtensions {

// The adaptive test comes first because it goes by the class of the object and needs its width. A
// plain size that merely says Adaptive or Fixed has no measure to pass on, so it leaves the switch
// and throws, as does a number outside the enum.
Services::AdSize ToAdNetworkAdSize(const BannerSize& self) {
    if (const auto* adaptive = dynamic_cast<const AdaptiveBannerSize*>(&self)) {
        return Services::AdSize::AnchoredAdaptive(adaptive->Width());
    }
    switch (self.BannerType) {
        case BannerAdSize::Banner: return Services::AdSize::Banner();
        case BannerAdSize::MediumRectangle: return Services::AdSize::MediumRectangle();
        case BannerAdSize::IABBanner: return Services::AdSize::FullBanner();
        case BannerAdSize::Leaderboard: return Services::AdSize::Leaderboard();
        case BannerAdSize::SmartBanner: return Services::AdSize::Smart();
        case BannerAdSize::Fixed:
        case BannerAdSize::Adaptive: break;
    }
    throw RangeError(
        fmt::format("Specified argument was out of the range of valid values. (Parameter 'self') Actual "
                    "value was {}.",
                    static_cast<int>(self.BannerType)));
}

// Converts by number, so both enums must give the same anchor the same value, and Center must stay
// the last toolkit position. A value of -1, or one above Center, throws.
Services::AdAnchor ToAdNetworkAdPosition(AdvertisementService::BannerPosition self) {
    const int value = static_cast<int>(self);
    if (value < 0 || value > static_cast<int>(AdvertisementService::BannerPosition::Center)) {
        throw RangeError(fmt::format(
            "Specified argument was out of the range of valid values. (Parameter 'self') Actual value was {}.", value));
    }
    return static_cast<Services::AdAnchor>(value);
}

}  // namespace BannerEnumsExtensions
}  // namespace Zelk::ToolKit::AdvertisementService::AdNetwork
