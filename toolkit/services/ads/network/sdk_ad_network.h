#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/task.h"
#include "engine/services/ads.h"
#include "toolkit/core/configuration/options.h"
#include "toolkit/services/ads/ad_composition.h"
#include "toolkit/services/ads/ad_events.h"
#include "toolkit/services/ads/ad_settings.h"

namespace Zelk::ToolKit::AdvertisementService::AdNetwork {

/// The units of this network, as remote values hold them.
struct AdNetworkAdIds : AdIds {
    static void Describe(Type<AdNetworkAdIds>& type) { type.Base<AdIds>(); }
};

/// A request with the content rating of this moment.
namespace Request {

::Engine::Services::AdRequest Build(const ICommonAdSettings& adSettings);

}  // namespace Request

/// Starts the network's library with child-directed requests.
class SdkInitializer final : public ISdkInitializer, public Tracked {
public:
    SdkInitializer();

    NetworkStatus Status() const override { return status_.load(); }
    void Execute(const ICommonAdSettings& adSettings) override;
    static void SetRequestConfiguration(const ICommonAdSettings& adSettings);
    /// May come on another thread.
    void HandleInitCompleteAction(const std::vector<::Engine::Services::AdapterStatus>& initializationStatus);

private:
    std::shared_ptr<ILog> log_;
    std::atomic<NetworkStatus> status_ = NetworkStatus::Created;
};

/// The unit ids of this network, read from remote values at each start.
class AdNetworkUnitSettings final : public IAdUnitConfiguration {
public:
    explicit AdNetworkUnitSettings(std::shared_ptr<IOptions<AdNetworkAdIds>> options);

    static AnalyticsKey RemoteAdIds() { return AdvertisementAnalyticsKey("adNetworkIds"); }

    /// False, after an error entry, if the remote ids do not read.
    bool Build();
    std::vector<AdUnitId> InterstitialIds() const override { return adIds_.Interstitial; }
    std::vector<AdUnitId> BannerIds() const override { return adIds_.Banner; }
    std::vector<AdUnitId> RewardIds() const override { return adIds_.Reward; }

private:
    std::shared_ptr<IOptions<AdNetworkAdIds>> options_;
    std::shared_ptr<ILog> logger_;
    AdNetworkAdIds adIds_;
};

/// Makes a new ad object, with a new ad of the library inside, on every call.
class AdNetworkAdvertisementFactory final : public IAdvertisementFactory {
public:
    AdNetworkAdvertisementFactory(std::shared_ptr<IAdDisplayOptions> displayOptions,
                                  std::shared_ptr<IAdEventsHandler> adEventsHandler,
                                  std::shared_ptr<IBannerEventsHandler> bannerEventsHandler,
                                  std::shared_ptr<IInterstitialEventsHandler> interstitialEventsHandler,
                                  std::shared_ptr<IRewardEventsHandler> rewardEventsHandler);

    std::shared_ptr<IInterstitialAd> CreateInterstitial(const AdUnitId& id) override;
    std::shared_ptr<IBannerAd> CreateBanner(const AdUnitId& id) override;
    std::shared_ptr<IRewardAd> CreateReward(const AdUnitId& id) override;

private:
    std::shared_ptr<IAdDisplayOptions> displayOptions_;
    std::shared_ptr<IAdEventsHandler> adEventsHandler_;
    std::shared_ptr<IBannerEventsHandler> bannerEventsHandler_;
    std::shared_ptr<IInterstitialEventsHandler> interstitialEventsHandler_;
    std::shared_ptr<IRewardEventsHandler> rewardEventsHandler_;
};

/// The network of the ad library.
class SdkAdNetwork final : public IAdNetwork, public Tracked {
public:
    static constexpr const char* NetworkAlias = "AdNetwork";

    SdkAdNetwork(std::shared_ptr<AdNetworkAdvertisementFactory> advertisementFactory,
                 std::shared_ptr<IOptions<AdNetworkAdIds>> options);

    std::string Alias() const override { return NetworkAlias; }
    NetworkStatus Status() const override { return sdk_.Status(); }
    /// Ends `Completed` once the library is ready and the unit ids have been read, `Faulted` otherwise.
    std::shared_ptr<LoadingTask> Initialize(const ICommonAdSettings& adSettings) override;
    IAdvertisementFactory& AdvertisementFactory() override { return *advertisementFactory_; }
    IAdUnitConfiguration& AdUnitConfiguration() override { return settings_; }

    /// Reads the unit ids at its first poll.
    class InitializationTask final : public LoadingTask {
    public:
        explicit InitializationTask(const std::function<Task(InitializationTask&)>& routineFactory);
        bool keepWaiting() override;

    private:
        SteppedRoutine routine_;
        bool isRoutineProgress_ = true;
    };

private:
    std::shared_ptr<AdNetworkAdvertisementFactory> advertisementFactory_;
    AdNetworkUnitSettings settings_;
    SdkInitializer sdk_;
    /// The completion handlers of the starts whose tasks may still be waited for.
    std::vector<std::pair<SubscriptionId, std::weak_ptr<InitializationTask>>> waiting_;
};

/// Registers the network in the ad service's locator.
namespace AdvertisementExtensions {

IAdServiceLocatorBuilder& AddAdNetwork(IAdServiceLocatorBuilder& builder,
                                       std::optional<AdNetworkAdIds> defaultAdIds = std::nullopt);
std::shared_ptr<IOptions<AdNetworkAdIds>> ConfigureOptions(std::optional<AdNetworkAdIds> defaultAdIds);
std::shared_ptr<AdNetworkAdvertisementFactory> RegisterAdFactory();

}  // namespace AdvertisementExtensions

/// Binds the network in a container.
namespace InjectExtensions {

IAdServiceBuilder& AddAdNetwork(IAdServiceBuilder& builder, std::optional<AdNetworkAdIds> defaultAdIds = std::nullopt);

}  // namespace InjectExtensions
}  // namespace Zelk::ToolKit::AdvertisementService::AdNetwork
