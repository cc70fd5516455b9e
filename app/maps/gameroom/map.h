#pragma once

// The game room map: a free choice of games from the game room's own flow, each a plate with its icon in a block of
// two rows, that opens its game and gets the child back here afterwards.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/settings/project_settings.h"
#include "app/maps/universal/bootstrap.h"
#include "app/maps/universal/content.h"
#include "app/maps/universal/cross_promo.h"
#include "app/maps/universal/ui.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Zelk::Legacy::CrossPromotion {
class PromoIconCopy;
}

namespace Zelk::Quorvane::Games::UniversalMap {

class GameRoomMapSettings final : public MapSettings {
public:
    std::shared_ptr<Mesh> MinigamePlaceMesh;
    std::shared_ptr<Material> MinigamePlaceMaterial;
    float IconSize = 1;
    float OffsetBetweenPlacesX = 0;
    float OffsetBetweenPlacesY = 0;
    std::shared_ptr<Mesh> MinigameShadowMesh;

    static void Describe(Type<GameRoomMapSettings>& type);
};

/// The game room's user interface; the two kinds differ only in what the designer wires to them.
class UIGameRoom : public UniversalMapUiReactor {};
class UIForDefault final : public UIGameRoom {};
class UIForGirlsAndroid final : public UIGameRoom {};

/// Switches on the background of the app's project target.
class Reskin final : public Behaviour {
public:
    Ref<SceneObject> BackgroundDefault;
    Ref<SceneObject> BackgroundGirl;

    void Init();
    void Init(QuorvaneProjectStatus target);

    static void Describe(Type<Reskin>& type);
};

/// The game room's entry: the universal map's, with its choice of interface and background.
class GameRoomBoostrap final : public UniversalMapBootstrap {
public:
    Ref<UIGameRoom> uiGameRoomForGirls;
    Ref<UIGameRoom> uiGameRoomDefault;

    static void Describe(Type<GameRoomBoostrap>& type);

protected:
    void SetupUI() override;

private:
    void Start() override;
};

/// One place of a game: a tap that is no drag of the map opens the game with the game room's parameters.
class GameRoomMiniGameButton final : public MapMain::UniversalMapInteractiveUnit {
public:
    static constexpr float kSwipeDistance = 50;

    SceneName sceneName = SceneName::None;
    std::optional<std::string> additionalParameters;
    int minigameIndex = 0;
    Vector3 camTouchPosition;

    void Initialize(SceneName scene, std::optional<std::string> additional, int index);
    void StartMinigame();

private:
    void OnPointerDown() override;
    void OnPointerUpAsButton() override;
};

/// Hands out the sister apps' icons of the current language, one after another; it keeps no visualizer and leaves
/// the icons' layer as it is.
class GameRoomCrossPromoManager final : public UniversalMapCrossPromoManager {
public:
    using UniversalMapCrossPromoManager::Initialize;
    void Initialize(std::shared_ptr<MapSettings> mapSettings, IMapContentVisualizer* contentVisualizer) override;
    int AmountAvailableCrossPromo() const override { return static_cast<int>(promoIconCopies.size()); }
};

/// Builds the game room's blocks of places.
class GameRoomContentConstructor final : public MapContentConstructor {
public:
    static constexpr Vector3 kRootPosition{0, 225, 100};
    static constexpr Vector3 kShadowPosition{13, -13, 0};
    static constexpr Vector3 kIconPosition{0, 0, -5};
    static constexpr Vector3 kIconScale{1.15f, 1.15f, 1};

    std::shared_ptr<GameRoomMapSettings> gameRoomConstructorSettings;
    Ref<GameRoomCrossPromoManager> crossPromoManager;
    Ref<UniversalCrossPromoMaskBehaviour> crossPromoPlace;
    Ref<SceneObject> comingSoonPlace;
    float visualContentWidth = 0;
    std::map<Legacy::CrossPromotion::PromoIconCopy*, bool> placedCrossPromos;

    using MapContentConstructor::Initialize;
    void Initialize(const GameFlowConstructInformation& gameFlowInfo,
                    std::shared_ptr<MapMain::MinigamesData> minigamesDataStorage,
                    std::shared_ptr<MapSettings> constructorSettings,
                    Ref<UniversalMapCrossPromoManager> mapCrossPromoManager) override;

    /// The column and row of a place by its number: columns fill top row first.
    std::pair<int, int> GetMapUnitPosition(int iconNumber) const;
    void SetMapUnitPosition(const Ref<Transform>& unit, int column, int row) const;
    float GetVisualContentWidth(int count) const;
    bool NeedCreateCrossPromo() const;
    bool NeedCreateComingSoon() const { return static_cast<bool>(comingSoonPlace); }
    Ref<SceneObject> CreateComingSoon() { return CreateComingSoonHolder(); }

    static void Describe(Type<GameRoomContentConstructor>& type);

protected:
    Ref<ElementContentVisual> GenerateElementContent(const GameFlowLearningElementInfo& constructorInfo) override;

private:
    std::vector<Ref<MapMain::UniversalMapInteractiveUnit>> CreateMapUnits(const GameFlowLearningElementInfo& element,
                                                                          const Ref<Transform>& parent);
    Ref<SceneObject> CreateCrossPromo(const Ref<Legacy::CrossPromotion::PromoIconCopy>& icon);
    Ref<UniversalCrossPromoMaskBehaviour> CreateCrossPromoHolder();
    Ref<SceneObject> CreateComingSoonHolder();
    /// A place for a sister app or a game to come, at the size of a game's place.
    Ref<SceneObject> SizedAsAGame(const Ref<SceneObject>& place) const;
    void FillCrossPromoHolder(const Ref<UniversalCrossPromoMaskBehaviour>& place,
                              const Ref<Legacy::CrossPromotion::PromoIconCopy>& icon);
    Ref<SceneObject> CreateMinigame(const GameFlowMinigameInfo& entry);
    Ref<SceneObject> CreateMiniGameHolder(const GameFlowMinigameInfo& entry, const MapMain::MinigameData& data);
    void FillMiniGameHolder(const Ref<Transform>& holder, const MapMain::MinigameData& data);
    /// The step between two columns and between the rows.
    Vector2 Step() const;
    /// How far the row runs from this block's origin to the next block's.
    float BlockLength(const GameFlowLearningElementInfo& element) const;
};

}  // namespace Zelk::Quorvane::Games::UniversalMap
