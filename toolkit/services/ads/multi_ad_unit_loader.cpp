/*
 * Finds an ad of a given kind by trying the units of the ready networks one after another, in
 * order of rating, until one loads. Each public load call builds a fresh unit list and passes it
 * to `Start`, which admits one running load per kind, and `Load` then walks the list as a
 * coroutine. The callback gets the first ad that loads, or null. Ads that did not finish in time
 * or failed go to a pool keyed by unit id and shared by the kinds, where later passes look before
 * they send a new request.
 */
#include "toolkit/services/ads/multi_ad_unit_loader.h"

#include <algorithm>

#include "engine/base/enums.h"
#include "engine/base/type_name.h"

namespace Zelk::ToolKit::AdvertisementService {
namespace {

// One body serves the three kinds: the member pointers choose which ids to read and which factory
// method to call.
template <class Ad>
std::vector<LoaderAdUnit<Ad>> UnitsOf(const AdNetworks& networks,
                                      std::vector<AdUnitId> (IAdUnitConfiguration::*ids)() const,
                                      std::shared_ptr<Ad> (IAdvertisementFactory::*create)(const AdUnitId&)) {
    std::vector<LoaderAdUnit<Ad>> units;
    for (const auto& [alias, network] : networks) {
        // Networks that are not ready yet are left out of this pass; as the list is built again
        // for each load, they join once they are ready.
        if (network->Status() != NetworkStatus::IsReady) continue;
        // The units keep a plain pointer to the factory, which has to stay valid while the load
        // runs.
        IAdvertisementFactory* factory = &network->AdvertisementFactory();
        for (const AdUnitId& id : (network->AdUnitConfiguration().*ids)()) {
            units.push_back({alias, id, [factory, create](const AdUnitId& unit) { return (factory->*create)(unit); }});
        }
    }
    // Lowest rating first. The sort is stable, so ratings 2, 1, 2 become 1, 2, 2 with the two
    // equal units still in network and configuration order.
    std::ranges::stable_sort(units, {}, [](const LoaderAdUnit<Ad>& unit) { return unit.UnitId.Rating; });
    return units;
}

}  // namespace

MultiAdUnitLoader::MultiAdUnitLoader(IRoutineRunner& routineRunner, const ICommonAdSettings& adSettings,
                                     AdNetworks adNetworks)
    : routineRunner_(routineRunner),
      adSettings_(adSettings),
      adNetworks_(std::move(adNetworks)),
      log_(LogFactory::CreateFor<MultiAdUnitLoader>(kAdsTag)) {}

std::vector<LoaderAdUnit<IInterstitialAd>> MultiAdUnitLoader::GetInterstitialAdUnits() const {
    return UnitsOf<IInterstitialAd>(adNetworks_, &IAdUnitConfiguration::InterstitialIds,
                                    &IAdvertisementFactory::CreateInterstitial);
}

std::vector<LoaderAdUnit<IBannerAd>> MultiAdUnitLoader::GetBannerAdUnits() const {
    return UnitsOf<IBannerAd>(adNetworks_, &IAdUnitConfiguration::BannerIds, &IAdvertisementFactory::CreateBanner);
}

std::vector<LoaderAdUnit<IRewardAd>> MultiAdUnitLoader::GetRewardAdUnits() const {
    return UnitsOf<IRewardAd>(adNetworks_, &IAdUnitConfiguration::RewardIds, &IAdvertisementFactory::CreateReward);
}

void MultiAdUnitLoader::LoadInterstitialAd(std::function<void(std::shared_ptr<IInterstitialAd>)> onCompleteLoad) {
    Start(interstitialLoader_, GetInterstitialAdUnits(), std::nullopt, std::move(onCompleteLoad));
}

void MultiAdUnitLoader::LoadBannerAd(std::function<void(std::shared_ptr<IBannerAd>)> onCompleteLoad,
                                     std::optional<AdUnitId> bannerUnitId) {
    // The id, when given, is that of the banner now shown and marks where the walk has to stop.
    Start(bannerLoader_, GetBannerAdUnits(), std::move(bannerUnitId), std::move(onCompleteLoad));
}

void MultiAdUnitLoader::LoadRewardAd(std::function<void(std::shared_ptr<IRewardAd>)> onCompleteLoad) {
    Start(rewardLoader_, GetRewardAdUnits(), std::nullopt, std::move(onCompleteLoad));
}

template <class Ad>
void MultiAdUnitLoader::Start(Routine& loader, std::vector<LoaderAdUnit<Ad>> units,
                              std::optional<AdUnitId> bannerUnitId,
                              std::function<void(std::shared_ptr<Ad>)> onCompleteLoad) {
    // A filled handle means that this kind is still loading; the new request is dropped and its
    // callback is not called.
    if (!loader.IsEmpty()) return;
    // `loader` refers to a member of this object, so the capture stays valid after `Start`
    // returns. The handle is cleared after the callback, so a load of the same kind requested
    // inside the callback is dropped as well.
    auto complete = [&loader, onCompleteLoad = std::move(onCompleteLoad)](std::shared_ptr<Ad> ad) {
        onCompleteLoad(std::move(ad));
        loader = Routine();
    };
    loader =
        routineRunner_.StartRoutine(this, Load<Ad>(std::move(units), std::move(bannerUnitId), std::move(complete)));
}

// The arguments are taken by value so that they live in the coroutine across its waits. Each way
// out through a `co_return` or the end of the list calls `onCompleteLoad` once, which is what
// frees the kind for its next load.
template <class Ad>
Task MultiAdUnitLoader::Load(std::vector<LoaderAdUnit<Ad>> units, std::optional<AdUnitId> bannerUnitId,
                             std::function<void(std::shared_ptr<Ad>)> onCompleteLoad) {
    const std::string kind = QualifiedName(typeid(Ad));
    for (const LoaderAdUnit<Ad>& unit : units) {
        // Only a better unit than the banner on the screen is worth a request.
        if (bannerUnitId && bannerUnitId->Id == unit.UnitId.Id) break;
        // No wait lies between this lookup and the use of the iterator below, so no other kind's
        // load can change the pool in between.
        const auto pooled = loadingPool_.find(unit.UnitId.Id);
        if (pooled == loadingPool_.end()) {
            log_->Debug("Attempting to load {0} ad with uid = {1} on network = {2}", kind, unit.UnitId.Id,
                        unit.AdNetworkId);
            const float started = Time::Real();
            const std::shared_ptr<Ad> ad = unit.Factory(unit.UnitId);
            const std::shared_ptr<LoadingTask> task = ad->Load(adSettings_);
            // Set before the wait begins, so that one silent network holds up the list for no
            // longer than the configured seconds.
            task->waitTime = adSettings_.AdLoadTimeout();
            co_await *task;
            log_->Debug(
                "Attempting to load {0} ad with uid = {1} on network = {2} ended with result {3}, time to run {4}",
                kind, unit.UnitId.Id, unit.AdNetworkId, EnumName(task->Status), Time::Real() - started);
            if (task->Status == InstructionStatus::Completed) {
                onCompleteLoad(ad);
                co_return;
            }
            // A load that ran out of time may still finish later. Keeping the ad lets a following
            // pass pick it up instead of asking for the same unit again.
            loadingPool_[unit.UnitId.Id] = ad;
            continue;
        }
        switch (pooled->second->AdEntityState()) {
            // Just clears the entry; this pass moves on to the next unit, and the next pass can
            // request this one anew.
            case AdvertisementService::AdEntityState::Destroyed: loadingPool_.erase(pooled); break;
            case AdvertisementService::AdEntityState::Loaded:
                // The same unit may be configured for another kind; that ad is not this caller's.
                if (std::shared_ptr<Ad> ad = std::dynamic_pointer_cast<Ad>(pooled->second)) {
                    // Taken out before it is handed over, so that the same ad cannot be given to
                    // two callers; the local pointer keeps it alive.
                    loadingPool_.erase(pooled);
                    onCompleteLoad(ad);
                    log_->Debug("Loaded {0} ad with uid = {1} on network = {2} from cache", kind, unit.UnitId.Id,
                                unit.AdNetworkId);
                    co_return;
                }
                break;
            // Not loaded yet: the entry stays and the walk goes on to the next unit, without a
            // second request for this one.
            case AdvertisementService::AdEntityState::Created:
            case AdvertisementService::AdEntityState::Loading: break;
        }
    }
    // Reached when no unit gave an ad, or when the walk met the shown banner. With units A, B, C
    // and B on the screen, just A is tried, and null then means that nothing better was found.
    onCompleteLoad(nullptr);
}

}  // namespace Zelk::ToolKit::AdvertisementService
