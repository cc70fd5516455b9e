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
#include "engine/render/material.h"
#include "engine/render/texture.h"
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

/// The manager of the snake and square maps: icons shrunk to the map's frames, put on the places that its constructor
/// makes and taken back as its elements go.
class PathMapCrossPromoManager : public NewUniversalSpawnCrossPromo {
public:
    static constexpr Vector3 kIconScale{0.35f, 0.35f, 1};

    /// A copy of the map's frame for one icon.
    Ref<Transform> CreateHolder() override;

protected:
    using NewPlaces = Event<const std::vector<Ref<Transform>>&, int>;
    /// Once the icons are in: shrinks them and follows the constructor's new places and the window's removals.
    void Follow(NewPlaces* newPlaces, IMapContentVisualizer* visualizer, Ref<SceneObject> frame);

private:
    Ref<SceneObject> frame_;
};

class UniversalCrossPromoMaskBehaviour;

/// An older manager of the same kind, whose places show their icon clipped to a shape; a subclass drives it.
class UniversalSpawnCrossPromo : public UniversalMapCrossPromoManager {
public:
    void Initialize(std::shared_ptr<MapSettings> mapSettings, IMapContentVisualizer* visualizer) override;
    using UniversalMapCrossPromoManager::Initialize;
    virtual Ref<PromoIconCopy> CreateIconCrossPromo(const Ref<Transform>& place);
    int AmountAvailableCrossPromo() const override {
        return static_cast<int>(promoIconCopies.size()) - static_cast<int>(iconsInMap.size());
    }

protected:
    void NewIslandCrossPromo(const std::vector<Ref<Transform>>& places, int idIsland);
    void RelocateDeleteCrossPromo(const Ref<Transform>& island);

    std::shared_ptr<MapSettings> mapSettings;
    Ref<SceneObject> crossPromoPositionBufer;
    std::vector<Ref<Transform>> iconsInMap;
    std::map<int, std::vector<Ref<PromoIconCopy>>> idIslandAndCrossPromo;
};

/// A place that shows one icon through a render texture, clipped to the shape of its mask object.
class UniversalCrossPromoMaskBehaviour final : public Behaviour {
public:
    float maskOrthograficSize = 150;
    Ref<SceneObject> holderSceneObject;
    Ref<SceneObject> maskSceneObject;
    std::vector<Ref<SceneObject>> ignoreMaskObjects;
    Vector3 crossPromoIconLocalScale{0.3f, 0.3f, 1};
    bool updateOnExecute = true;

    static void Describe(Type<UniversalCrossPromoMaskBehaviour>& type);

    void Initialize(const std::shared_ptr<MapSettings>& settings);
    void Execute();
    void Hide() { sceneObject->SetActive(false); }
    void PlaceNewIcon(const Ref<PromoIconCopy>& crossPromoIcon);
    void ReplaceOldIcon();
    const std::shared_ptr<RenderTexture>& Texture() const { return texture_; }
    const Ref<Camera>& MaskedCamera() const { return maskedCamera; }

private:
    static Vector4 CameraRect(const Ref<Camera>& camera);

    std::vector<std::shared_ptr<Material>> maskedMaterialsList;
    Ref<Camera> maskedCamera;
    std::shared_ptr<RenderTexture> texture_;
};

/// A label that shows only on the phone platform.
class UniversalCrossPromoLabelBehaviour final : public Behaviour {
public:
    static void Describe(Type<UniversalCrossPromoLabelBehaviour>& type);

private:
    void OnCreated() override;
};

}  // namespace Zelk::Quorvane::Games::UniversalMap
