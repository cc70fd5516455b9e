#pragma once

// The promotion of sister apps on a universal map: each map's manager derives from this base, takes the places that
// the map's content constructor makes and puts the icons of the app's cross-promotion manager on them. A map without
// a manager shows no icons and builds its elements as though none were free.

#include <map>
#include <memory>
#include <vector>

#include "app/maps/universal/content.h"
#include "app/maps/universal/map_settings.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Legacy::CrossPromotion {
class PromoIconCopy;
}

namespace Zelk::Quorvane::Games::UniversalMap {

using Legacy::CrossPromotion::PromoIconCopy;

class UniversalMapCrossPromoManager : public Behaviour {
public:
    static constexpr int MaxCrossPromosCountByElement = 2;

    /// The call that the bootstrap makes, before any element exists.
    virtual void Initialize(std::shared_ptr<MapSettings> mapSettings, IMapContentVisualizer* contentVisualizer);
    /// Takes the icons of the current language.
    virtual void Initialize(std::shared_ptr<MapSettings> mapSettings);
    virtual void Execute() {}
    /// At the map's tear-down.
    virtual void CleanUp() { promoIconCopies.clear(); }
    /// The icons that are not on the map now.
    virtual int AmountAvailableCrossPromo() const = 0;

    /// The next icon in turn, or none without icons.
    Ref<PromoIconCopy> GetFreeCrossPromo();
    static bool IsPossibleToPlacePromo(const GameFlowLearningElementInfo& learningElement, int positionIndex);
    const std::vector<Ref<PromoIconCopy>>& Icons() const { return promoIconCopies; }

protected:
    std::vector<Ref<PromoIconCopy>> promoIconCopies;
    std::shared_ptr<MapSettings> settings;
    IMapContentVisualizer* contentVisualizer = nullptr;
    int crossPromoCopyPointer = 0;
};

/// The manager of the path and theme maps: icons move with the elements and wait in a parking spot between.
class NewUniversalSpawnCrossPromo : public UniversalMapCrossPromoManager {
public:
    void Initialize(std::shared_ptr<MapSettings> mapSettings, IMapContentVisualizer* visualizer) override;
    using UniversalMapCrossPromoManager::Initialize;
    int AmountAvailableCrossPromo() const override { return static_cast<int>(iconsBufer.size()); }
    /// A new place-holder, where no icon is free.
    virtual Ref<Transform> SpawnPlug();
    /// A new holder for one icon: the map's own object.
    virtual Ref<Transform> CreateHolder() = 0;
    int NumberPlug() const { return numberPlug; }

    /// Shows icons on the places of an element; one seen before gets its icons back where they are free.
    void NewIsland(const std::vector<Ref<Transform>>& positionCrossPromo, int idIsland);
    /// Takes an element's icons back into the parking spot.
    void DeleteIsland(const Ref<Transform>& island);
    void SetScaleIcons(Vector3 scale);

protected:
    std::shared_ptr<MapSettings> mapSettings;
    Ref<SceneObject> crossPromoPositionBufer;
    std::vector<Ref<PromoIconCopy>> iconsBufer;
    std::map<int, std::vector<Ref<PromoIconCopy>>> crossPromoInIsland;
    int numberPlug = 0;

private:
    void PutOnPlace(const Ref<Transform>& item, const Ref<Transform>& place);
    bool TakeFromBuffer(const Ref<PromoIconCopy>& icon);
};

/// A label that shows only on the phone platform.
class UniversalCrossPromoLabelBehaviour final : public Behaviour {
public:
    static void Describe(Type<UniversalCrossPromoLabelBehaviour>& type);

private:
    void OnCreated() override;
};

}  // namespace Zelk::Quorvane::Games::UniversalMap
