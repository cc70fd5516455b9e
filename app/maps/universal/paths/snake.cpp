/*
 * Builds one learning element of the snake map as a row of objects on a repeating table of grid
 * slots. GenerateElementContent resets the spawner for the element, asks for a list of slot kinds
 * and spawns the objects in that order, while the position setter advances its slot with every
 * object it places. The setter also records where promotion icons may stand, and those places are
 * spawned after the objects and announced through an event that the promotion manager follows. The
 * creators, factory, setter and spawner share one service locator, so Initialize must run before
 * content is generated.
 */
#include "app/maps/universal/paths/snake.h"

#include <algorithm>

#include "app/maps/universal/cross_promo.h"
#include "engine/render/camera.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

constexpr Vector3 kIconScale{0.8f, 0.8f, 1};
constexpr Vector3 kStarScale{0.55f, 0.55f, 1};
// The offset of a promotion place from its slot, in columns and rows; IsNeedSpawnCrossPromo
// multiplies it by OffsetBetweenSquare.
constexpr float kPocketShift = 1.5f;
constexpr float kPocketRow = 0.5f;

// The remainder is never negative for a positive `by`, unlike plain %: Mod(-1, 10) is 9. The
// results index the slot table, so they must stay within 0 to by - 1.
int Mod(int value, int by) { return ((value % by) + by) % by; }

}  // namespace

void SnakeMapVisualSettings::Describe(Type<SnakeMapVisualSettings>& type) {
    using S = SnakeMapVisualSettings;
    type.Field("SquareMesh", &S::SquareMesh)
        .Field("SquareMaterial", &S::SquareMaterial)
        .Field("UnlearnedSquareMesh", &S::UnlearnedSquareMesh)
        .Field("UnlearnedSquareMaterial", &S::UnlearnedSquareMaterial)
        .Field("LastLearningGameMesh", &S::LastLearningGameMesh)
        .Field("LastLearningGameMaterial", &S::LastLearningGameMaterial)
        .Field("StarSceneObject", &S::StarSceneObject)
        .Field("NameIslandSceneObject", &S::NameIslandSceneObject)
        .Field("BonusSceneObject", &S::BonusSceneObject)
        .Field("MiniGameController", &S::MiniGameController)
        .Field("CrossPromo", &S::CrossPromo)
        .Field("OffsetBetweenSquare", &S::OffsetBetweenSquare);
}

void SnakeMapSettings::Describe(Type<SnakeMapSettings>& type) {
    type.Base<MapSettings>().Field("VisualSettings", &SnakeMapSettings::VisualSettings);
}

// The table covers one repeat of the path; each full repeat moves the entry kColumnsPerRepeat
// columns on and leaves its row alone. Slots must not be negative, because the division rounds
// toward zero and would not shift them back.
Point SquarePositions::GetPosition(int slot) {
    const Point entry = listPositions[static_cast<std::size_t>(Mod(slot, AmountElementsInLine))];
    return entry + Point{kColumnsPerRepeat * (slot / AmountElementsInLine), 0};
}

// The global slot at which an element starts. Each earlier element takes one slot for its name and
// one for each game, and each level takes one for its star. Three earlier elements with four games
// each, before the second element of level index 1, give 3 + 12 + 1 + 1 = 17: the last 1 is the
// star of the element's own level, already passed.
int NumberGameInSquare(const GameFlowConstructInformation& flow, const GameFlowLearningElementInfo& element) {
    int elements = 0;
    int games = 0;
    for (const GameFlowLevelInfo& level : flow.Levels) {
        for (const GameFlowLearningElementInfo& other : level.Elements) {
            if (other.ElementGlobalIndex == element.ElementGlobalIndex) {
                return elements + games + element.ParentLevelIndex + (element.ElementLocalIndex != 0 ? 1 : 0);
            }
            ++elements;
            games += static_cast<int>(other.Minigames.size());
        }
    }
    // An element that the flow does not contain is numbered as if it came after all the others.
    return elements + games + element.ParentLevelIndex + (element.ElementLocalIndex != 0 ? 1 : 0);
}

// The order of this list is the order along the path, and its size is the number of slots taken,
// so it must agree with the counting in NumberGameInSquare.
std::vector<TypePosition> CreatorListTypeElementSnakePath::GetPositionsTypeElements(
    const GameFlowLearningElementInfo& element) const {
    std::vector<TypePosition> list;
    if (element.IsFirstInLevel()) list.push_back(TypePosition::star);
    list.push_back(TypePosition::islandName);
    const std::size_t firstGame = list.size();
    list.insert(list.end(), element.Minigames.size(), TypePosition::minigame);
    if (element.IsLastOpenElement) {
        // An element that has no open game shows no highlight.
        const auto last = std::find_if(element.Minigames.rbegin(), element.Minigames.rend(),
                                       [](const GameFlowMinigameInfo& game) { return game.Learned; });
        // The local index counts from the element's first game, so the star and name are skipped:
        // with a star, firstGame is 2 and game 3 becomes entry 5.
        if (last != element.Minigames.rend())
            list[firstGame + static_cast<std::size_t>(last->MinigameLocalIndex)] = TypePosition::lastOpenMiniGame;
    }
    return list;
}

// The position setter.

void SetterPositionElementSnakePath::RefreshElementParams(const GameFlowLearningElementInfo& element,
                                                          Ref<Transform> parent) {
    // Must run before an element's objects are placed. The start is wrapped into one repeat, but
    // numberElement_ then grows past its end, where GetPosition adds the column shift. Points left
    // from the previous element are dropped.
    constructorInfo_ = element;
    parent_ = std::move(parent);
    numberElement_ = Mod(NumberGameInSquare(gameFlowInfo_, element), SquarePositions::AmountElementsInLine);
    positionFirstElement_ = SquarePositions::listPositions[static_cast<std::size_t>(numberElement_)];
    listPoints_.clear();
}

// Columns count from the element's first slot, so its first object stands at local x 0; rows stay
// those of the table.
Point SetterPositionElementSnakePath::GetPoint(int slot) const {
    return SquarePositions::GetPosition(slot) - Point{positionFirstElement_.X, 0};
}

// Records a place at every fifth slot, one and a half columns further in x and half a row to one
// side: minus at multiples of 10, plus at the others. A point of (4, 2) gives (5.5, 2.5) steps at
// slot 15 but (5.5, 1.5) at slot 20.
void SetterPositionElementSnakePath::IsNeedSpawnCrossPromo() {
    if (numberElement_ % 5 != 0) return;
    const Vector2 step = settings_->VisualSettings.OffsetBetweenSquare;
    const Point p = GetPoint(numberElement_);
    const float row = static_cast<float>(p.Y) + (numberElement_ % 10 == 0 ? -kPocketRow : kPocketRow);
    listPoints_.push_back({(static_cast<float>(p.X) + kPocketShift) * step.x, row * step.y, kCrossPromoZ});
}

void SetterPositionElementSnakePath::SetterPosition(TypePosition type, Ref<Transform> element, int) {
    element->SetParent(parent_, true);
    // Has to come before the increment below, since it tests the slot that is being filled now.
    IsNeedSpawnCrossPromo();
    // A promotion place uses up no slot; SpawnCrossPromo gives it its position.
    if (type == TypePosition::crossPromo) return;
    const Vector2 step = settings_->VisualSettings.OffsetBetweenSquare;
    const Point p = GetPoint(numberElement_);
    element->SetLocalPosition({step.x * static_cast<float>(p.X), step.y * static_cast<float>(p.Y), kZ});
    ++numberElement_;
}

// The creators.

CreatorMiniGameSnakePath::CreatorMiniGameSnakePath(std::shared_ptr<SnakeMapSettings> settings,
                                                   std::shared_ptr<MapMain::MinigamesData> minigamesData)
    : CreatorMiniGamePath(settings, std::move(minigamesData),
                          {.controller = settings->VisualSettings.MiniGameController,
                           .iconScale = kIconScale,
                           .highlight = true,
                           .highlightMesh = settings->VisualSettings.LastLearningGameMesh,
                           .highlightMaterial = settings->VisualSettings.LastLearningGameMaterial}),
      snakeMapSettings_(std::move(settings)) {}

void CreatorMiniGameSnakePath::AddBounce(const Ref<SceneObject>& controller) {
    controller->AddComponent<BounceElementSnakePath>();
}

Ref<SceneObject> CreatorStarSnakePath::GetStar(int levelIndex) {
    const Ref<SceneObject> star = CreatorStar::GetStar(levelIndex);
    star->transform->SetLocalScale(kStarScale);
    return star;
}

Ref<SceneObject> SpawnerElementsSnake::GetCrossPromo(int index) { return factory->CreatorCrossPromo(index); }

// The constructor.

void MapPathSnakeContentConstructor::Initialize(const GameFlowConstructInformation& flow,
                                                std::shared_ptr<MapMain::MinigamesData> games,
                                                std::shared_ptr<MapSettings> settings,
                                                Ref<UniversalMapCrossPromoManager> crossPromo) {
    mapCrossPromoManager_ = std::move(crossPromo);
    // The base receives the flow and games first, because the services registered below are built
    // from them.
    MapContentConstructor::Initialize(flow, std::move(games), settings, mapCrossPromoManager_);
    snakeMapConstructorSettings_ = std::dynamic_pointer_cast<SnakeMapSettings>(settings);
    // Null settings fail here too, as the cast then gives null.
    if (!snakeMapConstructorSettings_) throw ArgumentError("The snake map's settings are no snake map settings");
    InitializeServiceLocator();
    spawnerElements_ = serviceLocator_.GetService<ISpawnerElements>();
}

void MapPathSnakeContentConstructor::InitializeServiceLocator() {
    const SnakeMapVisualSettings& look = snakeMapConstructorSettings_->VisualSettings;
    // Register throws on a second service of one type, so the locator is emptied to let Initialize
    // run again.
    serviceLocator_.Reset();
    serviceLocator_.Register<ICreatorIslandName>(
        std::make_shared<CreatorIslandNameSnakeMap>(look.NameIslandSceneObject, look.BonusSceneObject));
    serviceLocator_.Register<ICreatorHolder>(std::make_shared<CreatorHolder>(
        look.SquareMesh, look.SquareMaterial, look.UnlearnedSquareMesh, look.UnlearnedSquareMaterial));
    serviceLocator_.Register<ICreatorMiniGame>(
        std::make_shared<CreatorMiniGameSnakePath>(snakeMapConstructorSettings_, MinigamesDataStorage));
    serviceLocator_.Register<ICreatorStar>(std::make_shared<CreatorStarSnakePath>(look.StarSceneObject));
    serviceLocator_.Register<ICreatorHolderCrossPromo>(std::make_shared<CreatorCrossPromoSnake>());
    // The factory and, further down, the spawner receive the locator in their constructors, so
    // what they look up must be registered by then; GetService returns null for a missing type.
    serviceLocator_.Register<IFactorySpawnerMapPath>(std::make_shared<FactorySpawnerMapPath>(serviceLocator_));
    serviceLocator_.Register<ISetterPositionElement>(
        std::make_shared<SetterPositionElementSnakePath>(snakeMapConstructorSettings_, gameFlowInfo));
    serviceLocator_.Register<ISpawnerElements>(std::make_shared<SpawnerElementsSnake>(serviceLocator_));
}

// Tells whether slot n lies in another column than the slot before it. Both are wrapped into the
// table, so the first slot of a repeat is compared with the table's last entry.
bool MapPathSnakeContentConstructor::IsFirstGameNextLevelInNextColumns(int n) const {
    const int line = SquarePositions::AmountElementsInLine;
    return SquarePositions::GetPosition(Mod(n, line)).X != SquarePositions::GetPosition(Mod(n - 1, line)).X;
}

// Run it after the element's objects are placed, since placing them is what fills ListPoints. The
// index ties each place to its point; a place that was not created is skipped, and a setter of
// another type yields an empty list.
std::vector<Ref<Transform>> MapPathSnakeContentConstructor::SpawnCrossPromo(const Ref<Transform>& island) {
    const auto setter =
        std::dynamic_pointer_cast<SetterPositionElementSnakePath>(serviceLocator_.GetService<ISetterPositionElement>());
    std::vector<Ref<Transform>> places;
    for (std::size_t i = 0; setter && i < setter->ListPoints().size(); ++i) {
        const Ref<SceneObject> place = spawnerElements_->GetElement(TypePosition::crossPromo, static_cast<int>(i));
        if (!place) continue;
        place->transform->SetParent(island, true);
        place->transform->SetLocalPosition(setter->ListPoints()[i]);
        places.push_back(place->transform);
    }
    return places;
}

Ref<ElementContentVisual> MapPathSnakeContentConstructor::GenerateElementContent(
    const GameFlowLearningElementInfo& element) {
    const Ref<SceneObject> root = SceneObject::Create(fmt::format("element_{}", element.ElementGlobalIndex), transform);
    const Ref<ElementContentVisual> visual = root->AddComponent<ElementContentVisual>();
    root->transform->SetLocalPosition({root->transform->LocalPosition().x, kIslandY, kIslandZ});
    // Cleared for each element, or one without an open game would take the previous element's game
    // as its anchor.
    sceneObjectLastOpenGame_ = {};
    // Sets the parent and the starting slot for all the spawning below.
    spawnerElements_->RefreshElementParams(element, root->transform);

    const std::vector<TypePosition> list =
        CreatorListTypeElementSnakePath(mapCrossPromoManager_).GetPositionsTypeElements(element);
    std::vector<Ref<SceneObject>> objects;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int index = static_cast<int>(i);
        switch (list[i]) {
            case TypePosition::islandName:
            case TypePosition::minigame: objects.push_back(spawnerElements_->GetElement(list[i], index)); break;
            case TypePosition::lastOpenMiniGame:
                sceneObjectLastOpenGame_ = spawnerElements_->GetElement(list[i], index);
                objects.push_back(sceneObjectLastOpenGame_);
                break;
            case TypePosition::star:
                // The star is given its level's index, not its place in the list, because it shows
                // the level's number.
                objects.push_back(spawnerElements_->GetElement(TypePosition::star, element.ParentLevelIndex));
                break;
            default: break;
        }
    }
    // The event is raised even when the element has no promotion places.
    NewPositionCrossPromo(SpawnCrossPromo(root->transform), element.ElementGlobalIndex);

    float length = 0;
    if (!objects.empty())
        length = objects.back()->transform->LocalPosition().x - objects.front()->transform->LocalPosition().x;
    // The slot after this element's last one, where the next element starts. If it opens a new
    // column, one column step is added: objects from x 0 to 6 with a step of 3 give a length of 9.
    // Otherwise the next element goes on in the same column and the length stays 6.
    const int slot = NumberGameInSquare(gameFlowInfo, element) + static_cast<int>(list.size());
    if (IsFirstGameNextLevelInNextColumns(slot))
        length += snakeMapConstructorSettings_->VisualSettings.OffsetBetweenSquare.x;

    // The anchor is the highlighted game if there is one, else the element's first object.
    const Ref<SceneObject> anchor = sceneObjectLastOpenGame_ ? sceneObjectLastOpenGame_
                                    : objects.empty()        ? root
                                                             : objects.front();
    std::vector<Ref<UniversalMapInteractiveUnit>> units;
    for (const Ref<SceneObject>& object : objects) {
        if (const Ref<UniversalMapInteractiveUnit> unit = object->GetComponent<UniversalMapInteractiveUnit>())
            units.push_back(unit);
    }
    visual->Initialize(length, anchor, element, std::move(units), VisibleWidth() * 0.5f - kIndent);
    return visual;
}

}  // namespace Zelk::Quorvane::Games::UniversalMap

namespace Zelk::Quorvane::Games::UniversalMap {

void SnakeMapCrossPromoManager::Describe(Type<SnakeMapCrossPromoManager>& type) {
    type.Field("contentConstructor", &SnakeMapCrossPromoManager::contentConstructor);
}

// Settings of another type do not throw here, unlike in the content constructor: Follow then gets
// an empty icon template, and a null event when no content constructor is set. The event pointer
// leads into the content constructor, which therefore has to outlive its use.
void SnakeMapCrossPromoManager::Initialize(std::shared_ptr<MapSettings> map, IMapContentVisualizer* visualizer) {
    NewUniversalSpawnCrossPromo::Initialize(map, visualizer);
    settings_ = std::dynamic_pointer_cast<SnakeMapSettings>(map);
    Follow(contentConstructor ? &contentConstructor->NewPositionCrossPromo : nullptr, visualizer,
           settings_ ? settings_->VisualSettings.CrossPromo : Ref<SceneObject>());
}

}  // namespace Zelk::Quorvane::Games::UniversalMap
