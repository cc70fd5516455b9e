/*
 * Moves a shared set of promotion icons between the islands of the map. Initialize fetches the
 * icons and gives each a behaviour that remembers its island and spot. Execute then works on the
 * centre island, first putting back what the cache lists for it and then trying at most one new
 * icon per call. Both routes meet in VisualizePromo, which parents the icon and links it to the
 * island. The counter that chooses the next icon belongs to the promo manager service, not to this
 * class.
 */
#include "app/maps/island/cross_promo.h"

#include "app/core/settings/remote_manager.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "toolkit/crosspromo/runtime/icon_copy.h"
#include "toolkit/crosspromo/service/quorvane_manager.h"

namespace Zelk::Quorvane::Games::MapMain {

using Legacy::CrossPromotion::IslandCachedPromo;
using Legacy::CrossPromotion::PromoIconCopy;
namespace Promos = Legacy::CrossPromotion::QuorvaneCrossPromoManager;

namespace {

constexpr float kShowSeconds = 0.5f;
constexpr float kDecorationSeconds = 0.1f;
const Vector3 kPlaceOffset{0, 0, -3};
const Vector3 kIconOffset{0, 0, -1};
const Vector3 kIconScale{0.3f, 0.3f, 0.1f};

// An absent parent or an index past the last child gives an empty reference, so lookups can be
// nested without a check between them.
Ref<Transform> ChildOf(const Ref<Transform>& parent, int index) {
    return parent && parent->ChildCount() > index ? parent->GetChild(index) : Ref<Transform>();
}

}  // namespace

void IslandCrossPromoIcoBehaviour::Describe(Type<IslandCrossPromoIcoBehaviour>&) {}

void IslandCrossPromoIcoBehaviour::Initialize(Ref<Camera> camera, Ref<SceneObject> smoke) {
    cameraDefault = std::move(camera);
    smokeControl = std::move(smoke);
    currentIco = sceneObject->GetComponent<PromoIconCopy>();
}

// The icon leaves its former island's list first; the spawning methods add it to the new list
// after this returns, even when both are the same island. Linking to the spot it already holds
// returns before the animations, so nothing is hidden and shown again.
void IslandCrossPromoIcoBehaviour::LinkToIsland(const Ref<Island>& island, const Ref<Transform>& spot) {
    if (currentIsland) currentIsland->RemoveCrossPromo(sceneObject);
    currentIsland = island;
    if (spot == holder) return;
    if (holder) HidePreviousPromo(holder);
    holder = spot;
    ShowPromo(spot);
}

// Depends on the child order FillPart builds: child 0 is the part's interactive decoration and
// child 1 the promo place. The decoration shrinks away while the place pops up.
void IslandCrossPromoIcoBehaviour::ShowPromo(const Ref<Transform>& spot) {
    const Ref<Transform> place = ChildOf(spot, 1);
    const Ref<Transform> decoration = ChildOf(spot, 0);
    if (place) {
        // A hide still running on this place would pull against the new growth, so it is stopped
        // before the scale is reset to zero.
        Tweens::Kill(place);
        place->SetLocalScale({});
        Tweens::Scale(place, Vector3(1, 1, 1), kShowSeconds).SetEase(Ease::OutBack);
    }
    if (decoration) {
        Tweens::Kill(decoration);
        Tweens::Scale(decoration, Vector3(0, 0, 1), kDecorationSeconds);
    }
}

void IslandCrossPromoIcoBehaviour::HidePreviousPromo(const Ref<Transform>& spot) {
    const Ref<Transform> place = ChildOf(spot, 1);
    const Ref<Transform> decoration = ChildOf(spot, 0);
    if (place) {
        Tweens::Kill(place);
        Tweens::Scale(place, Vector3(0, 0, 1), kShowSeconds).SetEase(Ease::InBack);
    }
    if (decoration) {
        Tweens::Kill(decoration);
        Tweens::Scale(decoration, Vector3(1, 1, 1), kDecorationSeconds).SetEase(Ease::OutBack);
    }
}

void MapCrossPromoManager::Describe(Type<MapCrossPromoManager>& type) {
    type.Field("crossPromoPlaces", &MapCrossPromoManager::crossPromoPlaces)
        .Field("cameraDefault", &MapCrossPromoManager::cameraDefault)
        .Field("smokeEffect", &MapCrossPromoManager::smokeEffect);
}

void MapCrossPromoManager::Initialize(Ref<IslandsVisualizerBehaviour> islands) {
    islands_ = std::move(islands);
    placeSceneObjectIndex = Random::Range(0, 1);
    promoIconCopies = Promos::GetIconCopiesForCurrentLanguage();
    crossPromosCount = static_cast<int>(promoIconCopies.size());
    for (const Ref<PromoIconCopy>& icon : promoIconCopies) {
        icon->sceneObject->GetOrAddComponent<IslandCrossPromoIcoBehaviour>()->Initialize(cameraDefault, smokeEffect);
        icon->SetPositionForAnalytics(1);
    }
    islandMaxPromosCount = QuorvaneRemoteManager::GetIslandCrossPromosCount();
    isInitialized = true;
}

void MapCrossPromoManager::Execute() {
    if (!isInitialized || !islands_) return;
    const IslandRenderer& renderer = islands_->islandsRenderer;
    const Ref<Island> centre = renderer.centerIsland;
    if (!centre) return;
    if (!centre->IsCachedCrossPromosSpawned()) {
        if (const auto* cached = Promos::GetCachedCrossPromos(centre->islandId)) {
            for (const auto& entry : *cached) {
                if (entry->CrossPromoIndex >= 0 && entry->CrossPromoIndex < crossPromosCount)
                    SpawnCrossPromoFromCache(centre, promoIconCopies[static_cast<std::size_t>(entry->CrossPromoIndex)],
                                             entry->HolderIndex);
            }
        }
        centre->SetCachedCrossPromoSpawned(true);
        // The icons are shared, so showing them here may have taken them from a neighbour.
        // Clearing the flags makes each neighbour restore its own cached set when it next becomes
        // the centre.
        if (renderer.leftIsland) renderer.leftIsland->SetCachedCrossPromoSpawned(false);
        if (renderer.rightIsland) renderer.rightIsland->SetCachedCrossPromoSpawned(false);
    }
    int& next = Promos::crossPromoIndex();
    if (centre->CrossPromoCount() < islandMaxPromosCount && next < crossPromosCount) {
        if (const Ref<PromoIconCopy> icon = promoIconCopies[static_cast<std::size_t>(next)])
            SpawnCrossPromo(centre, icon, next);
    }
}

Ref<Transform> MapCrossPromoManager::GetEmptyParent(const std::vector<Ref<SceneObject>>& spots,
                                                    FirstLevelPosition firstLevel, int count, IslandType islandType,
                                                    int maxPromos, int* index) {
    // The spot kept for the sign: on an island of two or more parts, FillPart stands it on part 1
    // for a top start and on part 0 otherwise. The numbers agree only while no earlier part was
    // left out of the spots. Mountain islands ignore the reservation.
    const int reserved = firstLevel == FirstLevelPosition::Top ? 1 : 0;
    const auto eligible = [&](int i) {
        const Ref<SceneObject>& spot = spots[static_cast<std::size_t>(i)];
        if (!spot) return false;
        const Ref<Transform> place = ChildOf(spot->transform, 1);
        return place && place->ChildCount() == 0 && (islandType == IslandType::Mountain || i != reserved);
    };
    const auto found = [&](int i) {
        if (index) *index = i;
        return spots[static_cast<std::size_t>(i)]->transform;
    };
    const int n = static_cast<int>(spots.size());
    if (count == 0) {
        for (int i = 0; i < n; ++i) {
            if (eligible(i)) return found(i);
        }
        return {};
    }
    if (maxPromos == 0) return {};
    const int first = firstLevel == FirstLevelPosition::Down ? 1 : 0;
    // Spreads the icons over the row. Five spots, a first level at the top and a limit of 3 give a
    // step of 4 / 2 = 2, so the second icon starts at spot 2 and the third at spot 4. A limit of 1
    // would divide by zero and takes step 0.
    const int step = maxPromos == 1 ? 0 : (n - 1 - first) / (maxPromos - 1);
    int start = std::max(0, step * count + first);
    if (start == n - 1 && maxPromos == 2) --start;
    for (int i = start; i < n; ++i) {
        const Ref<SceneObject>& spot = spots[static_cast<std::size_t>(i)];
        // An occupied or reserved spot is passed over, but a missing one or one without a promo
        // place ends the search.
        if (!spot || spot->transform->ChildCount() < 2) return {};
        if (eligible(i)) return found(i);
    }
    return {};
}

void MapCrossPromoManager::SpawnCrossPromo(const Ref<Island>& island, const Ref<PromoIconCopy>& icon, int index) {
    ::Engine::Log::Info("SPAWNED CP:: " + icon->appTag() + " " + std::to_string(index));
    int holderIndex = -1;
    const Ref<Transform> spot =
        GetEmptyParent(island->availableHoldersForCrossPromo, island->islandFirstLevelPosition,
                       island->CrossPromoCount(), island->islandType, islandMaxPromosCount, &holderIndex);
    // Leaving here does not advance the shared counter, so this call moves no icon and uses up no
    // turn.
    if (!spot || Promos::CheckIfIslandContainsPromo(island->islandId, index)) return;
    VisualizePromo(island, icon, spot);
    // Must follow VisualizePromo, whose link step takes the icon off its former island's list.
    island->AddCrossPromo(icon->sceneObject);
    Promos::AddIslandCrossPromo(island->islandId,
                                std::make_shared<IslandCachedPromo>(IslandCachedPromo{index, holderIndex}));
    int& next = Promos::crossPromoIndex();
    // Wraps to the start: with four icons, 3 is followed by 0. An empty list would make the modulo
    // divide by zero.
    next = crossPromosCount > 0 ? (next + 1) % crossPromosCount : 0;
}

// Restoring leaves the cache and the shared counter as they are; SpawnCrossPromo is the one that
// writes to them.
void MapCrossPromoManager::SpawnCrossPromoFromCache(const Ref<Island>& island, const Ref<PromoIconCopy>& icon,
                                                    int holderIndex) {
    const auto& spots = island->availableHoldersForCrossPromo;
    if (!icon || holderIndex < 0 || holderIndex >= static_cast<int>(spots.size()) ||
        !spots[static_cast<std::size_t>(holderIndex)])
        return;
    VisualizePromo(island, icon, spots[static_cast<std::size_t>(holderIndex)]->transform);
    island->AddCrossPromo(icon->sceneObject);
}

void MapCrossPromoManager::VisualizePromo(const Ref<Island>& island, const Ref<PromoIconCopy>& icon,
                                          const Ref<Transform>& spot) {
    const Ref<Transform> placeHolder = ChildOf(spot, 1);
    if (!placeHolder) return;
    // A place made earlier is used again, so a spot gets one PROMO object however many icons pass
    // through it.
    Ref<Transform> place = ChildOf(placeHolder, 0);
    if (!place && !crossPromoPlaces.empty()) {
        const Ref<SceneObject> made =
            Instantiate(crossPromoPlaces[static_cast<std::size_t>(placeSceneObjectIndex)], placeHolder);
        placeSceneObjectIndex = (placeSceneObjectIndex + 1) % static_cast<int>(crossPromoPlaces.size());
        made->transform->SetLocalPosition(kPlaceOffset);
        made->name = "PROMO";
        place = made->transform;
    }
    const Ref<Transform> iconParent = ChildOf(ChildOf(place, 0), 0);
    icon->SetParent(iconParent ? iconParent : place, kIconOffset, Vector3(1, 1, 1));
    icon->SetScale(kIconScale, true);
    if (const auto behaviour = icon->sceneObject->GetComponent<IslandCrossPromoIcoBehaviour>())
        behaviour->LinkToIsland(island, spot);
}

void MapCrossPromoManager::LockInput(bool locked) {
    if (!isInitialized) return;
    for (const Ref<PromoIconCopy>& icon : promoIconCopies) {
        if (!icon) continue;
        if (const Ref<Collider> collider = icon->sceneObject->GetComponentInChildren<Collider>(true))
            collider->SetEnabled(!locked);
    }
}

}  // namespace Zelk::Quorvane::Games::MapMain
