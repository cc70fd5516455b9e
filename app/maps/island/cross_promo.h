#pragma once

#include <vector>

#include "app/maps/island/island.h"
#include "app/maps/island/visualizer.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Legacy::CrossPromotion {
class PromoIconCopy;
}

namespace Zelk::Quorvane::Games::MapMain {

/// A spot of an island and its place among the island's spots.
struct HolderData {
    Ref<Transform> Transform;
    int Index = 0;
};

/// On every promo icon of the map: where it stands and how its place appears.
class IslandCrossPromoIcoBehaviour final : public Behaviour {
public:
    Ref<Island> currentIsland;
    Ref<Transform> holder;
    Ref<Legacy::CrossPromotion::PromoIconCopy> currentIco;
    Ref<Camera> cameraDefault;
    Ref<SceneObject> smokeControl;

    static void Describe(Type<IslandCrossPromoIcoBehaviour>& type);

    void Initialize(Ref<Camera> camera, Ref<SceneObject> smoke);
    bool IsFree() const { return !currentIsland; }
    void LinkToIsland(const Ref<Island>& island, const Ref<Transform>& spot);

private:
    static void HidePreviousPromo(const Ref<Transform>& spot);
    static void ShowPromo(const Ref<Transform>& spot);
};

/// Puts the sister apps' icons on free spots of the island in the middle, and keeps them there for the next visit.
class MapCrossPromoManager final : public Behaviour {
public:
    std::vector<Ref<SceneObject>> crossPromoPlaces;
    Ref<Camera> cameraDefault;
    Ref<SceneObject> smokeEffect;

    static void Describe(Type<MapCrossPromoManager>& type);

    void Initialize(Ref<IslandsVisualizerBehaviour> islands);
    void Execute();
    void LockInput(bool locked);
    bool IsInitialized() const { return isInitialized; }
    int CrossPromosCount() const { return crossPromosCount; }
    const std::vector<Ref<Legacy::CrossPromotion::PromoIconCopy>>& Icons() const { return promoIconCopies; }

    /// The spot for a new icon; none when the island has no room.
    static Ref<Transform> GetEmptyParent(const std::vector<Ref<SceneObject>>& spots, FirstLevelPosition firstLevel,
                                         int count, IslandType islandType, int maxPromos, int* index = nullptr);

private:
    void SpawnCrossPromo(const Ref<Island>& island, const Ref<Legacy::CrossPromotion::PromoIconCopy>& icon, int index);
    void SpawnCrossPromoFromCache(const Ref<Island>& island, const Ref<Legacy::CrossPromotion::PromoIconCopy>& icon,
                                  int holderIndex);
    void VisualizePromo(const Ref<Island>& island, const Ref<Legacy::CrossPromotion::PromoIconCopy>& icon,
                        const Ref<Transform>& spot);

    Ref<IslandsVisualizerBehaviour> islands_;
    int placeSceneObjectIndex = 0;
    std::vector<Ref<Legacy::CrossPromotion::PromoIconCopy>> promoIconCopies;
    int crossPromosCount = 0;
    int islandMaxPromosCount = 2;
    bool isInitialized = false;
};

}  // namespace Zelk::Quorvane::Games::MapMain
