/*
 * Turns ad clicks, impressions and rewards into analytics events. AdvertisingAnalytics subscribes
 * to the ad events service, and its handlers call GlobalAdvertisementAnalytics, which fills an
 * event struct and hands its name and parameters to AnalyticsService. Click and impression totals
 * persist in the local preferences and trigger the milestones, while the counters per format start
 * at zero with each AdvertisingAnalytics. It is set up either through Configure or through a
 * container binding, and Dispose ends the subscriptions.
 */
#include "toolkit/services/analytics/ad_analytics.h"

#include "engine/base/enums.h"
#include "toolkit/storage/prefs/local_prefs.h"

namespace Zelk::ToolKit::AdvertisementService {
namespace {

// Goes through the overload by name, so AnalyticsService::OnEventSent hears ad events too.
void Send(const IAdAnalyticEvent& event) { AnalyticsService::TrackEvent(event.EventName(), event.ToDictionary()); }

/// Stores the counter plus one, and gives what it was before.
int Increment(const char* key) {
    const int before = LocalPrefs::GetInt(key);
    LocalPrefs::SetInt(key, before + 1);
    return before;
}

}  // namespace

std::string AdEventName(std::string_view action) { return VexaAnalyticsKey("ad", action, true).ToString(); }

std::string AdClick::EventName() const {
    // Built at the first call and kept, so the name stays fixed for the run.
    static const std::string name = AdEventName("click");
    return name;
}

AnalyticsParameters AdClick::ToDictionary() const {
    return {{"format", Format}, {"unit_id", UnitId}, {"impression_id", ImpressionId}, {"source", Source}};
}

std::string AdImpression::EventName() const {
    static const std::string name = AdEventName("impression");
    return name;
}

AnalyticsParameters AdImpression::ToDictionary() const {
    return {{"format", Format},
            {"unit_id", UnitId},
            {"number_impression", NumberImpression},
            {"impression_id", ImpressionId},
            {"source", Source},
            {"time", Time}};
}

std::string AdReward::EventName() const {
    static const std::string name = AdEventName("reward");
    return name;
}

AnalyticsParameters AdReward::ToDictionary() const { return {{"true/false", IsAvailable}}; }

// The template declares EventName without a body, so a new count needs its own specialization
// here, ahead of its first use below.
template <>
std::string AdMilestone<3>::EventName() const {
    return AdEventName("3clicks");
}
template <>
std::string AdMilestone<5>::EventName() const {
    return AdEventName("5clicks");
}
template <>
std::string AdMilestone<10>::EventName() const {
    return AdEventName("10impressions");
}

void GlobalAdvertisementAnalytics::SendAdClickEvent(const AdEventArgs& args, AdFormatType type) {
    // The stored total moves on before the tests: the third click finds 2 before it, the fifth
    // reads back 5. Both tests are for equality, so later clicks pass them by. A milestone goes
    // out ahead of its click.
    const int before = Increment(NumberClickKey);
    if (before == 2) {
        Send(Ad3Clicks());
    } else if (LocalPrefs::GetInt(NumberClickKey) == 5) {
        Send(Ad5Clicks());
    }
    AdClick click;
    click.Format = EnumName(type);
    click.UnitId = args.AdId;
    click.ImpressionId = args.UniqueId;
    click.Source = args.NetworkName;
    Send(click);
}

void GlobalAdvertisementAnalytics::SendAdImpressionEvent(const AdEventArgs& args, AdFormatType type,
                                                         int impressionCounter) {
    // Increment must run on every impression, and gives the old total: 9 means that this is the
    // tenth.
    if (Increment(NumberImpressionKey) == 9) Send(Ad10Impressions());
    AdImpression impression;
    impression.Format = EnumName(type);
    impression.UnitId = args.AdId;
    impression.NumberImpression = impressionCounter;
    impression.ImpressionId = args.UniqueId;
    impression.Source = args.NetworkName;
    // Both values must be readings of one clock: 42.5 now and 40.0 at the request give 2.5.
    impression.Time = args.RealtimeSinceStartup - args.TimeFromRequest;
    Send(impression);
}

void GlobalAdvertisementAnalytics::SendRewardEvent(const AdEventArgs&) {
    AdReward reward;
    reward.IsAvailable = true;
    Send(reward);
}

void AdvertisingAnalytics::Initialize() {
    globalAnalytics_ = std::make_unique<GlobalAdvertisementAnalytics>();
    IAdvertisementEventsService& events = *adService_;
    const auto click = [this](AdFormatType type) {
        return [this, type](const std::shared_ptr<IAd>&, AdEventArgs& args) {
            globalAnalytics_->SendAdClickEvent(args, type);
        };
    };
    // The pointer to member lets one lambda serve all three counters. The counter rises before it
    // is passed, so the first impression has number 1.
    const auto impression = [this](AdFormatType type, int AdvertisingAnalytics::* counter) {
        return [this, type, counter](const std::shared_ptr<IAd>&, AdEventArgs& args) {
            globalAnalytics_->SendAdImpressionEvent(args, type, ++(this->*counter));
        };
    };
    events.BannerAdClicked().Add(this, click(AdFormatType::banner));
    events.InterstitialAdClicked().Add(this, click(AdFormatType::inter));
    events.RewardAdClicked().Add(this, click(AdFormatType::reward));
    // Banners count when they show; the other two formats count when an impression is recorded.
    events.BannerAdShowing().Add(this,
                                 impression(AdFormatType::banner, &AdvertisingAnalytics::bannerImpressionCounter_));
    events.InterstitialAdDidRecordImpression().Add(
        this, impression(AdFormatType::inter, &AdvertisingAnalytics::interstitialImpressionCounter_));
    events.RewardAdDidRecordImpression().Add(
        this, impression(AdFormatType::reward, &AdvertisingAnalytics::rewardImpressionCounter_));
    events.RewardAdUserEarnedReward().Add(
        this, [this](const std::shared_ptr<IAd>&, AdEventArgs& args) { globalAnalytics_->SendRewardEvent(args); });
}

void AdvertisingAnalytics::Dispose() {
    if (!adService_) return;
    // Clearing the member first makes a second call, such as the destructor's, return at once;
    // `held` keeps the service alive through the loop. The loop must name every event that
    // Initialize subscribes to, because the handlers capture `this`.
    const std::shared_ptr<IAdvertisementEventsService> held = std::exchange(adService_, nullptr);
    IAdvertisementEventsService& events = *held;
    for (AdEventOf* event : {&events.BannerAdClicked(), &events.InterstitialAdClicked(), &events.RewardAdClicked(),
                             &events.BannerAdShowing(), &events.InterstitialAdDidRecordImpression(),
                             &events.RewardAdDidRecordImpression(), &events.RewardAdUserEarnedReward()}) {
        event->RemoveAll(this);
    }
}

namespace AdvertisimentServiceAnalyticsBootstrap {
namespace {

std::unique_ptr<AdvertisingAnalytics>& Made() {
    static Immortal<std::unique_ptr<AdvertisingAnalytics>> made;
    return *made;
}

}  // namespace

void Configure() {
    if (Made()) return;
    // The pointer built below shares no ownership, so it never deletes the service, yet it is not
    // null and Dispose still unsubscribes.
    IAdvertisementEventsService& events = ObsoleteAdService::Instance().DefaultInstance()->GetEventService();
    // The events service lives with the ad service, for the rest of the run.
    Made() = std::make_unique<AdvertisingAnalytics>(
        std::shared_ptr<IAdvertisementEventsService>(std::shared_ptr<void>(), &events));
    Made()->Initialize();
}

bool Initialized() { return Made() != nullptr; }

}  // namespace AdvertisimentServiceAnalyticsBootstrap

namespace InjectExtensions {

// An alternative to Configure: two live listeners on one events service would report each ad event
// twice.
IAdServiceBuilder& BindAdAnalytics(IAdServiceBuilder& builder) {
    builder.Container().Bind<IInitializable>().To<AdvertisingAnalytics, IAdvertisementEventsService>();
    return builder;
}

}  // namespace InjectExtensions
}  // namespace Zelk::ToolKit::AdvertisementService
