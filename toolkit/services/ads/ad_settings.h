#pragma once

// The ad service is steered from remote values: which kinds are wanted, how child-directed the requests are, and
// how patient the loading is.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "toolkit/core/configuration/options.h"
#include "toolkit/services/ads/ad_contract.h"

namespace Zelk::ToolKit {
class VexaSomeAnalytics;
}

namespace Zelk::ToolKit::AdvertisementService {

/// Which kinds of ads are wanted.
struct MainSettings {
    bool Interstitial = false;
    bool Reward = false;
    bool Banner = false;

    bool operator==(const MainSettings&) const = default;
    static void Describe(Type<MainSettings>& type) {
        type.Field("Interstitial", &MainSettings::Interstitial)
            .Field("Reward", &MainSettings::Reward)
            .Field("Banner", &MainSettings::Banner);
    }
};

/// How the requests are tagged for children.
struct AdRestrictions {
    bool ForChild = true;
    /// While the child's age is not known.
    std::string ContentRating = "G";
    bool ForUnderAge = true;

    bool operator==(const AdRestrictions&) const = default;
    static void Describe(Type<AdRestrictions>& type) {
        type.Field("ForChild", &AdRestrictions::ForChild)
            .Field("ContentRating", &AdRestrictions::ContentRating)
            .Field("ForUnderAge", &AdRestrictions::ForUnderAge);
    }
};

struct AdOptionalSettings {
    /// Counted starts before any ad is wanted.
    int CountStart = 0;
    /// Seconds that one load may take; also the period of the service's refill.
    int AdLoadTimeout = 5;
    int DelayForRepeatLoad = 30;
    int DelayAfterSuccessfulLoad = 10;
    /// Devices that the network treats as test devices.
    std::vector<std::string> TestIds;

    bool operator==(const AdOptionalSettings&) const = default;
    static void Describe(Type<AdOptionalSettings>& type) {
        type.Field("CountStart", &AdOptionalSettings::CountStart)
            .Field("AdLoadTimeout", &AdOptionalSettings::AdLoadTimeout)
            .Field("DelayForRepeatLoad", &AdOptionalSettings::DelayForRepeatLoad)
            .Field("DelayAfterSuccessfulLoad", &AdOptionalSettings::DelayAfterSuccessfulLoad)
            .Field("TestIds", &AdOptionalSettings::TestIds);
    }
};

/// The units of one network, by kind.
struct AdIds {
    std::string App;
    std::vector<AdUnitId> Interstitial;
    std::vector<AdUnitId> Banner;
    std::vector<AdUnitId> Reward;

    static void Describe(Type<AdIds>& type) {
        type.Field("App", &AdIds::App)
            .Field("Interstitial", &AdIds::Interstitial)
            .Field("Banner", &AdIds::Banner)
            .Field("Reward", &AdIds::Reward);
    }
};

/// A key of the ad service's own, for every store.
struct AdvertisementAnalyticsKey : VexaAnalyticsKey {
    static constexpr const char* AnalyticsTopic = "ad";
    explicit AdvertisementAnalyticsKey(std::string_view action) : VexaAnalyticsKey(AnalyticsTopic, action) {}
};

namespace AdKeys {

inline constexpr const char* AnalyticsTopic = "ad";
inline AnalyticsKey CreateAnalyticsKey(std::string_view action) { return VexaAnalyticsKey(AnalyticsTopic, action); }
inline AnalyticsKey RemoteAdMainSettings() { return CreateAnalyticsKey("mainSettings"); }
inline AnalyticsKey RemoteAdRestrictions() { return CreateAnalyticsKey("restrictions"); }
inline AnalyticsKey RemoteAdOptionalSettings() { return CreateAnalyticsKey("optionalSettings"); }
/// Keys of the local preferences.
inline constexpr const char* CountOfStartGame = "ad_CountOfStartGame";
inline constexpr const char* BannerHeightInPixels = "ad_bannerHeightInPixels";
inline constexpr const char* BannerWidthInPixels = "ad_bannerWidthInPixels";

}  // namespace AdKeys

/// The labels of content for an age; each is the lowest age of its label.
enum class DigitalContentLabel { G = 3, PG = 7, T = 12 };

/// The settings as the service reads them, from the three remote sections and the start counter.
class AdSettings final : public ICommonAdSettings {
public:
    /// Seconds to wait before looking at the network again while it is unreachable.
    static constexpr int DelayToCheckInternetConnection = 10;

    AdSettings(Ref<VexaSomeAnalytics> someAnalytics, std::shared_ptr<IOptions<MainSettings>> mainSettingsOptions,
               std::shared_ptr<IOptions<AdRestrictions>> adRestrictionOptions,
               std::shared_ptr<IOptions<AdOptionalSettings>> adOptionalSettingsOptions);

    bool ReadyToShowAd() const override { return countOfStarts_ >= adOptionalSettings_.CountStart; }
    bool BannerEnable() const override { return mainSettings_.Banner; }
    bool InterstitialEnable() const override { return mainSettings_.Interstitial; }
    bool RewardEnable() const override { return mainSettings_.Reward; }
    std::vector<std::string> TestDeviceIds() const override { return adOptionalSettings_.TestIds; }
    bool ForChild() const override { return adRestriction_.ForChild; }
    bool ForUnderAge() const override { return adRestriction_.ForUnderAge; }
    std::string ContentRating() const override { return ActualContentRating(); }
    float AdLoadTimeout() const override { return static_cast<float>(adOptionalSettings_.AdLoadTimeout); }
    int DelayAfterSuccessfulLoad() const override { return adOptionalSettings_.DelayAfterSuccessfulLoad; }
    float DelayForRepeatLoad() const override { return static_cast<float>(adOptionalSettings_.DelayForRepeatLoad); }
    /// Reads the sections once, and counts this start. A section that cannot be read keeps its defaults.
    void Initialize() override;

    void UpdateStartsCounter();
    /// That of the child's age when it is known, else the remote one.
    std::string ActualContentRating() const;

private:
    std::shared_ptr<ILog> log_;
    AdOptionalSettings adOptionalSettings_;
    AdRestrictions adRestriction_;
    MainSettings mainSettings_;
    int countOfStarts_ = 0;
    Ref<VexaSomeAnalytics> someAnalytics_;
    std::shared_ptr<IOptions<MainSettings>> mainSettingsOptions_;
    std::shared_ptr<IOptions<AdRestrictions>> adRestrictionOptions_;
    std::shared_ptr<IOptions<AdOptionalSettings>> adOptionalSettingsOptions_;
};

/// Remote values as settings: a JSON text read into a record.
class RemoteSettingsProvider final : public IConfigurationProvider {
public:
    RemoteSettingsProvider();

    /// Whether the remote text is not empty.
    bool HasValue(const AnalyticsKey& key) override;
    /// False, after an error entry, for a text that does not parse.
    bool ReadInto(const AnalyticsKey& key, const ValueType& type, void* value) override;

private:
    std::shared_ptr<ILog> log_;
};

/// Anchored adaptive banners of the full width at the bottom, on nothing.
class DefaultAdDisplayOptions final : public IAdDisplayOptions {
public:
    static constexpr Color DefaultColor{0, 0, 0, 0};

    DefaultAdDisplayOptions();

    std::shared_ptr<BannerSize> BannerAdSize() const override { return std::make_shared<AdaptiveBannerSize>(); }
    AdvertisementService::BannerPosition BannerPosition() const override {
        return AdvertisementService::BannerPosition::Bottom;
    }
    Color BannerBackgroundColor() const override { return DefaultColor; }
};

}  // namespace Zelk::ToolKit::AdvertisementService
