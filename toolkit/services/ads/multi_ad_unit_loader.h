#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/scene/task.h"
#include "toolkit/services/ads/ad_contract.h"

namespace Zelk::ToolKit::AdvertisementService {

using AdNetworks = OrderedMap<std::string, std::shared_ptr<IAdNetwork>>;

/// Loads one ad of a kind.
class IMultiLoader {
public:
    virtual ~IMultiLoader() = default;
    virtual void LoadInterstitialAd(std::function<void(std::shared_ptr<IInterstitialAd>)> onCompleteLoad) = 0;
    /// Only units ranked better than that of the banner given.
    virtual void LoadBannerAd(std::function<void(std::shared_ptr<IBannerAd>)> onCompleteLoad,
                              std::optional<AdUnitId> bannerUnitId) = 0;
    virtual void LoadRewardAd(std::function<void(std::shared_ptr<IRewardAd>)> onCompleteLoad) = 0;
};

/// One candidate of a pass.
template <class Ad>
struct LoaderAdUnit {
    std::string AdNetworkId;
    AdUnitId UnitId;
    std::function<std::shared_ptr<Ad>(const AdUnitId&)> Factory;
};

/// Tries the units of every ready network, best rank first, each with a time-out. An attempt that times out goes on;
/// its ad waits in a pool, and a later pass that finds it loaded hands it over without a new request. There is at
/// most one pass of each kind at a time: a request during one is dropped, and its callback never called.
class MultiAdUnitLoader final : public IMultiLoader, public Tracked {
public:
    MultiAdUnitLoader(IRoutineRunner& routineRunner, const ICommonAdSettings& adSettings, AdNetworks adNetworks);

    void LoadInterstitialAd(std::function<void(std::shared_ptr<IInterstitialAd>)> onCompleteLoad) override;
    void LoadBannerAd(std::function<void(std::shared_ptr<IBannerAd>)> onCompleteLoad,
                      std::optional<AdUnitId> bannerUnitId) override;
    void LoadRewardAd(std::function<void(std::shared_ptr<IRewardAd>)> onCompleteLoad) override;

    std::vector<LoaderAdUnit<IInterstitialAd>> GetInterstitialAdUnits() const;
    std::vector<LoaderAdUnit<IBannerAd>> GetBannerAdUnits() const;
    std::vector<LoaderAdUnit<IRewardAd>> GetRewardAdUnits() const;

private:
    template <class Ad>
    void Start(Routine& loader, std::vector<LoaderAdUnit<Ad>> units, std::optional<AdUnitId> bannerUnitId,
               std::function<void(std::shared_ptr<Ad>)> onCompleteLoad);
    template <class Ad>
    Task Load(std::vector<LoaderAdUnit<Ad>> units, std::optional<AdUnitId> bannerUnitId,
              std::function<void(std::shared_ptr<Ad>)> onCompleteLoad);

    IRoutineRunner& routineRunner_;
    const ICommonAdSettings& adSettings_;
    AdNetworks adNetworks_;
    std::shared_ptr<ILog> log_;
    Routine interstitialLoader_;
    Routine bannerLoader_;
    Routine rewardLoader_;
    std::map<std::string, std::shared_ptr<IAd>> loadingPool_;
};

}  // namespace Zelk::ToolKit::AdvertisementService
