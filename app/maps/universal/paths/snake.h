#pragma once

// The snake map: the whole learning path as one serpentine of equal squares winding to the right, each level opened
// by its star, each element by its name panel, with promotion places in the pockets of the bends.

#include <array>
#include <memory>
#include <vector>

#include "app/maps/universal/content.h"
#include "app/maps/universal/cross_promo.h"
#include "app/maps/universal/paths/elements.h"

namespace Zelk::Quorvane::Games::UniversalMap {

struct SnakeMapVisualSettings {
    std::shared_ptr<Mesh> SquareMesh;
    std::shared_ptr<Material> SquareMaterial;
    std::shared_ptr<Mesh> UnlearnedSquareMesh;
    std::shared_ptr<Material> UnlearnedSquareMaterial;
    std::shared_ptr<Mesh> LastLearningGameMesh;
    std::shared_ptr<Material> LastLearningGameMaterial;
    Ref<SceneObject> StarSceneObject;
    Ref<SceneObject> NameIslandSceneObject;
    Ref<SceneObject> BonusSceneObject;
    Ref<SceneObject> MiniGameController;
    Ref<SceneObject> CrossPromo;
    /// x: the step between columns; y: the step between rows.
    Vector2 OffsetBetweenSquare{260, 230};

    static void Describe(Type<SnakeMapVisualSettings>& type);
};

class SnakeMapSettings final : public MapSettings {
public:
    SnakeMapVisualSettings VisualSettings;

    static void Describe(Type<SnakeMapSettings>& type);
};

/// A column and a row of the serpentine.
struct Point {
    int X = 0;
    int Y = 0;

    Point operator+(Point other) const { return {X + other.X, Y + other.Y}; }
    Point operator-(Point other) const { return {X - other.X, Y - other.Y}; }
    bool operator==(const Point&) const = default;
};

/// The serpentine: ten slots that repeat six columns further right.
namespace SquarePositions {
inline constexpr std::array<Point, 10> listPositions{
    {{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {4, 2}, {5, 2}}};
inline constexpr int AmountElementsInLine = static_cast<int>(listPositions.size());
inline constexpr int kColumnsPerRepeat = 6;

/// The table point of a slot of the whole path.
Point GetPosition(int slot);
}  // namespace SquarePositions

/// The slots that all earlier stars, name panels and games take: where the element starts on the path.
int NumberGameInSquare(const GameFlowConstructInformation& flow, const GameFlowLearningElementInfo& element);

/// The slot kinds of one element: its star on a level's first, its name, its games.
class CreatorListTypeElementSnakePath {
public:
    explicit CreatorListTypeElementSnakePath(Ref<UniversalMapCrossPromoManager> manager)
        : mapCrossPromoManager_(std::move(manager)) {}
    std::vector<TypePosition> GetPositionsTypeElements(const GameFlowLearningElementInfo& element) const;

private:
    Ref<UniversalMapCrossPromoManager> mapCrossPromoManager_;
};

class SetterPositionElementSnakePath final : public ISetterPositionElement {
public:
    static constexpr float kZ = 25;
    static constexpr float kCrossPromoZ = 26;

    SetterPositionElementSnakePath(std::shared_ptr<SnakeMapSettings> settings, GameFlowConstructInformation flow)
        : settings_(std::move(settings)), gameFlowInfo_(std::move(flow)) {}
    void SetterPosition(TypePosition type, Ref<Transform> element, int index) override;
    void RefreshElementParams(const GameFlowLearningElementInfo& element, Ref<Transform> parent) override;
    /// Adds the slot's promotion place, if it has one.
    void IsNeedSpawnCrossPromo();
    const std::vector<Vector3>& ListPoints() const { return listPoints_; }
    int NumberElement() const { return numberElement_; }

private:
    Point GetPoint(int slot) const;

    std::shared_ptr<SnakeMapSettings> settings_;
    GameFlowConstructInformation gameFlowInfo_;
    GameFlowLearningElementInfo constructorInfo_;
    Ref<Transform> parent_;
    int numberElement_ = 0;
    Point positionFirstElement_;
    std::vector<Vector3> listPoints_;
};

class CreatorIslandNameSnakeMap final : public CreatorIslandNamePath {
public:
    CreatorIslandNameSnakeMap(Ref<SceneObject> nameIslandTemplate, Ref<SceneObject> bonusTemplate)
        : CreatorIslandNamePath(std::move(nameIslandTemplate), std::move(bonusTemplate), 0.7f, {1.45f, 1.45f, 1}) {}
};

/// Smaller icons, and a ring behind the last open game, which bounces the snake's way.
class CreatorMiniGameSnakePath final : public CreatorMiniGamePath {
public:
    CreatorMiniGameSnakePath(std::shared_ptr<SnakeMapSettings> settings,
                             std::shared_ptr<MapMain::MinigamesData> minigamesData);

protected:
    void AddBounce(const Ref<SceneObject>& controller) override;

private:
    std::shared_ptr<SnakeMapSettings> snakeMapSettings_;
};

class CreatorStarSnakePath final : public CreatorStar {
public:
    using CreatorStar::CreatorStar;
    Ref<SceneObject> GetStar(int levelIndex) override;
};

class CreatorCrossPromoSnake final : public CreatorCrossPromoPath {};

/// Makes promotion places through the factory alone: the constructor puts them in the pockets.
class SpawnerElementsSnake final : public SpawnerElements {
public:
    using SpawnerElements::SpawnerElements;

protected:
    Ref<SceneObject> GetCrossPromo(int index) override;
};

class MapPathSnakeContentConstructor final : public MapContentConstructor {
public:
    static constexpr float kIslandY = -350;
    static constexpr float kIslandZ = 70;
    static constexpr float kIndent = 190;

    /// The promotion places of a new element, with its index.
    Event<const std::vector<Ref<Transform>>&, int> NewPositionCrossPromo;

    using MapContentConstructor::Initialize;
    void Initialize(const GameFlowConstructInformation& gameFlowInfo,
                    std::shared_ptr<MapMain::MinigamesData> minigamesDataStorage,
                    std::shared_ptr<MapSettings> constructorSettings,
                    Ref<UniversalMapCrossPromoManager> mapCrossPromoManager) override;

protected:
    Ref<ElementContentVisual> GenerateElementContent(const GameFlowLearningElementInfo& constructorInfo) override;

private:
    void InitializeServiceLocator();
    std::vector<Ref<Transform>> SpawnCrossPromo(const Ref<Transform>& island);
    bool IsFirstGameNextLevelInNextColumns(int slot) const;

    std::shared_ptr<SnakeMapSettings> snakeMapConstructorSettings_;
    Ref<UniversalMapCrossPromoManager> mapCrossPromoManager_;
    ServiceLocator serviceLocator_;
    std::shared_ptr<ISpawnerElements> spawnerElements_;
    Ref<SceneObject> sceneObjectLastOpenGame_;
};

/// Fills the pockets of the serpentine: icons follow the elements as they come and go.
class SnakeMapCrossPromoManager final : public PathMapCrossPromoManager {
public:
    Ref<MapPathSnakeContentConstructor> contentConstructor;

    static void Describe(Type<SnakeMapCrossPromoManager>& type);

    using NewUniversalSpawnCrossPromo::Initialize;
    void Initialize(std::shared_ptr<MapSettings> mapSettings, IMapContentVisualizer* visualizer) override;

private:
    std::shared_ptr<SnakeMapSettings> settings_;
};

}  // namespace Zelk::Quorvane::Games::UniversalMap
