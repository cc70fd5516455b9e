#pragma once

// The square map: each element is a band of squares two rows high, its name panel first and its games column by
// column; the last open game is one big square over two columns and both rows, and promotion places keep the columns
// full.

#include <memory>
#include <optional>
#include <vector>

#include "app/maps/universal/content.h"
#include "app/maps/universal/cross_promo.h"
#include "app/maps/universal/paths/elements.h"

namespace Zelk::Quorvane::Games::UniversalMap {

struct SquareMapVisualSettings {
    std::shared_ptr<Mesh> SquareMesh;
    std::shared_ptr<Material> SquareMaterial;
    std::shared_ptr<Mesh> UnlearnedSquareMesh;
    std::shared_ptr<Material> UnlearnedSquareMaterial;
    /// x: the column step; y: the row step.
    Vector2 OffsetBetweenSquare{260, 260};
    /// x: the extra gap in front of a level's first element.
    Vector2 OffsetFirstIslandOnLevel;
    /// x: the gap between elements, half of it before an element's first column.
    Vector2 OffsetBetweenIsland;
    /// x: the extra shift of the flow's first element; y: every element's height.
    Vector2 OffsetBetweenFirstLevels;
    Vector3 ScaleLastOpenGame{2, 2, 1};
    Ref<SceneObject> StarSceneObject;
    Ref<SceneObject> NameIslandSceneObject;
    Ref<SceneObject> BonusSceneObject;
    Ref<SceneObject> MiniGameController;
    Ref<SceneObject> CrossPromo;
    Vector2 StarOffset;

    static void Describe(Type<SquareMapVisualSettings>& type);
};

class SquareMapSettings final : public MapSettings {
public:
    SquareMapVisualSettings VisualSettings;

    static void Describe(Type<SquareMapSettings>& type);
};

/// Where an element's promotion places go, so that its columns stay full.
class ISpawnCrossPromoSquareMap {
public:
    virtual ~ISpawnCrossPromoSquareMap() = default;
    virtual void AddCrossPromo(int count, std::optional<int> bigIconPosition, std::vector<TypePosition>& list) = 0;
    virtual void AddInteractive(int count, std::optional<int> bigIconPosition, std::vector<TypePosition>& list) = 0;
    virtual int AmountNeedIcons(int count) const = 0;
};

class SpawnCrossPromoSquareMap : public ISpawnCrossPromoSquareMap {
public:
    static void AddElementsToEndList(std::vector<TypePosition>& list, TypePosition type, int amount);
    /// Inserts at each index in turn.
    static void AddElementsToPosition(std::vector<TypePosition>& list, TypePosition type,
                                      const std::vector<int>& positions);
};

/// The rules of an element without a big square; the words theme uses them too.
class SpawnCrossPromoDontHaveBigIcon final : public SpawnCrossPromoSquareMap {
public:
    void AddCrossPromo(int count, std::optional<int> bigIconPosition, std::vector<TypePosition>& list) override;
    void AddInteractive(int count, std::optional<int> bigIconPosition, std::vector<TypePosition>& list) override;
    int AmountNeedIcons(int count) const override;
};

/// The rules of an element with the big square, which they bring to the top row.
class SpawnCrossPromoHaveBigIcon final : public SpawnCrossPromoSquareMap {
public:
    explicit SpawnCrossPromoHaveBigIcon(int position) : positionLastLearningGame_(position) {}
    void AddCrossPromo(int count, std::optional<int> bigIconPosition, std::vector<TypePosition>& list) override;
    void AddInteractive(int count, std::optional<int> bigIconPosition, std::vector<TypePosition>& list) override;
    int AmountNeedIcons(int count) const override;
    std::optional<int> PositionLastLearningGameInList() const { return positionLastLearningGame_; }

private:
    /// Inserts there, moving the big square's first slot when the place is not after it.
    void InsertAt(std::vector<TypePosition>& list, int index);

    std::optional<int> positionLastLearningGame_;
};

class CreatorListTypeElementSquarePath {
public:
    explicit CreatorListTypeElementSquarePath(Ref<UniversalMapCrossPromoManager> manager)
        : mapCrossPromoManager_(std::move(manager)) {}
    std::vector<TypePosition> GetPositionsTypeElements(const GameFlowLearningElementInfo& element) const;

private:
    Ref<UniversalMapCrossPromoManager> mapCrossPromoManager_;
};

class SetterPositionElementSquarePath final : public ISetterPositionElement {
public:
    static constexpr float positionElementsZ = 95;

    explicit SetterPositionElementSquarePath(std::shared_ptr<SquareMapSettings> settings);
    void SetterPosition(TypePosition type, Ref<Transform> element, int index) override;
    void RefreshElementParams(const GameFlowLearningElementInfo& element, Ref<Transform> parent) override;

private:
    Vector3 SlotPosition(int slot) const;

    std::shared_ptr<SquareMapSettings> settings_;
    GameFlowLearningElementInfo constructorInfo_;
    Ref<Transform> parent_;
    float offsetStartIsland_ = 0;
};

class CreatorIslandNameSquareMap final : public CreatorIslandNamePath {
public:
    CreatorIslandNameSquareMap(Ref<SceneObject> nameIslandTemplate, Ref<SceneObject> bonusTemplate)
        : CreatorIslandNamePath(std::move(nameIslandTemplate), std::move(bonusTemplate), 1, {1.15f, 1.4f, 1}) {}
};

/// The last open game is the big square, which bounces the square map's way.
class CreatorMiniGameSquarePath final : public CreatorMiniGamePath {
public:
    CreatorMiniGameSquarePath(std::shared_ptr<SquareMapSettings> settings,
                              std::shared_ptr<MapMain::MinigamesData> minigamesData);

protected:
    void AddBounce(const Ref<SceneObject>& controller) override;

private:
    std::shared_ptr<SquareMapSettings> squareMapSettings_;
};

class CreatorCrossPromoSquare final : public CreatorCrossPromoPath {
public:
    explicit CreatorCrossPromoSquare(std::shared_ptr<SquareMapSettings> settings) : settings_(std::move(settings)) {}

private:
    std::shared_ptr<SquareMapSettings> settings_;
};

class MapPathsSquareContentConstructor final : public MapContentConstructor {
public:
    static constexpr float kFirstIndent = 300;
    static constexpr float kIndent = 150;

    /// The promotion places of a new element, with its index.
    Event<const std::vector<Ref<Transform>>&, int> newIslandCrossPromo;

    using MapContentConstructor::Initialize;
    void Initialize(const GameFlowConstructInformation& gameFlowInfo,
                    std::shared_ptr<MapMain::MinigamesData> minigamesDataStorage,
                    std::shared_ptr<MapSettings> constructorSettings,
                    Ref<UniversalMapCrossPromoManager> mapCrossPromoManager) override;

protected:
    Ref<ElementContentVisual> GenerateElementContent(const GameFlowLearningElementInfo& constructorInfo) override;

private:
    void InitializeServiceLocator();

    std::shared_ptr<SquareMapSettings> squareMapConstructorSettings_;
    Ref<UniversalMapCrossPromoManager> mapCrossPromoManager_;
    ServiceLocator serviceLocator_;
    std::shared_ptr<ISpawnerElements> spawnerElements_;
    Ref<SceneObject> sceneObjectLastOpenGame_;
};

/// Fills the places that keep the bands' columns full: icons follow the elements as they come and go.
class SquareMapCrossPromoManager final : public PathMapCrossPromoManager {
public:
    Ref<MapPathsSquareContentConstructor> contentConstructor;

    static void Describe(Type<SquareMapCrossPromoManager>& type);

    using NewUniversalSpawnCrossPromo::Initialize;
    void Initialize(std::shared_ptr<MapSettings> mapSettings, IMapContentVisualizer* visualizer) override;

private:
    std::shared_ptr<SquareMapSettings> settings_;
};

}  // namespace Zelk::Quorvane::Games::UniversalMap
