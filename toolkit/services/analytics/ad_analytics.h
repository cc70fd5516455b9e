#pragma once

// Ad clicks, impressions and rewards as analytics events, with milestones once an installation has seen its tenth
// impression and its third and fifth click.

#include <memory>
#include <string>

#include "toolkit/services/ads/ad_composition.h"
#include "toolkit/services/analytics/analytics_service.h"

namespace Zelk::ToolKit::AdvertisementService {

enum class AdFormatType { banner = 0, inter = 1, reward = 2 };

/// An event of the ads, named by the toolkit's key of the topic "ad" for this store.
class IAdAnalyticEvent {
public:
    virtual ~IAdAnalyticEvent() = default;
    virtual std::string EventName() const = 0;
    virtual AnalyticsParameters ToDictionary() const = 0;
};

/// The name of the event of that action.
std::string AdEventName(std::string_view action);

struct AdClick final : IAdAnalyticEvent {
    std::string Format, UnitId, ImpressionId, Source;

    std::string EventName() const override;
    AnalyticsParameters ToDictionary() const override;
};

struct AdImpression final : IAdAnalyticEvent {
    std::string Format, UnitId;
    int NumberImpression = 0;
    std::string ImpressionId, Source;
    /// Seconds from the request of the ad.
    float Time = 0;

    std::string EventName() const override;
    AnalyticsParameters ToDictionary() const override;
};

struct AdReward final : IAdAnalyticEvent {
    bool IsAvailable = false;

    std::string EventName() const override;
    AnalyticsParameters ToDictionary() const override;
};

/// A milestone, which carries its count.
template <int Count>
struct AdMilestone final : IAdAnalyticEvent {
    std::string EventName() const override;
    AnalyticsParameters ToDictionary() const override {
        AnalyticsParameters parameters;
        parameters.emplace("value", Count);
        return parameters;
    }
};
using Ad3Clicks = AdMilestone<3>;
using Ad5Clicks = AdMilestone<5>;
using Ad10Impressions = AdMilestone<10>;

struct RequestAnalytics {
    float StartLoadTicks = 0;
};

/// Builds the events and sends them; the counters across runs live in the local preferences.
class GlobalAdvertisementAnalytics {
public:
    static constexpr const char* NumberImpressionKey = "vexa_ad_number_impression";
    static constexpr const char* NumberClickKey = "vexa_ad_number_click";

    void SendAdClickEvent(const AdEventArgs& args, AdFormatType type);
    void SendAdImpressionEvent(const AdEventArgs& args, AdFormatType type, int impressionCounter);
    void SendRewardEvent(const AdEventArgs& args);
};

/// Listens to the ad events for as long as it lives.
class AdvertisingAnalytics final : public IInitializable, public Tracked {
public:
    explicit AdvertisingAnalytics(std::shared_ptr<IAdvertisementEventsService> adService)
        : adService_(std::move(adService)) {}
    ~AdvertisingAnalytics() override { Dispose(); }

    void Initialize() override;
    void Dispose();

private:
    int bannerImpressionCounter_ = 0;
    int interstitialImpressionCounter_ = 0;
    int rewardImpressionCounter_ = 0;
    std::shared_ptr<IAdvertisementEventsService> adService_;
    std::unique_ptr<GlobalAdvertisementAnalytics> globalAnalytics_;
};

namespace AdvertisimentServiceAnalyticsBootstrap {

/// Once, after the ad service has been built.
void Configure();
bool Initialized();

}  // namespace AdvertisimentServiceAnalyticsBootstrap

namespace InjectExtensions {

IAdServiceBuilder& BindAdAnalytics(IAdServiceBuilder& builder);

}  // namespace InjectExtensions
}  // namespace Zelk::ToolKit::AdvertisementService
