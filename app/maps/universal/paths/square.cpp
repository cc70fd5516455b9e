/*
 * Builds the square map's content one element at a time, as slots numbered down each two-row
 * column: an even slot is in the top row, an odd one in the bottom row. A list builder first
 * writes the slot kinds in order, with the name, the games and, for the last open game, a block of
 * four slots; one of two rule sets then inserts promotion places. The constructor walks that list
 * and asks the spawner for each piece, while the position setter turns slot numbers into local
 * coordinates. The index in the list is therefore the only link between order and place, and one
 * insertion moves everything after it to the other row or the next column. The manager at the end
 * follows the constructor's event to learn of new places.
 */
#include "app/maps/universal/paths/square.h"

#include <algorithm>
#include <cmath>

#include "app/maps/universal/cross_promo.h"
#include "engine/base/math/random.h"
#include "engine/render/camera.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

// With a big square the count is at least five, the name and four slots, so the small case there
// means an element with a single game.
constexpr int kSmallElement = 5;
// Two columns by two rows. The list builder writes this many entries for the big square and the
// constructor steps over as many, so both must use the same number.
constexpr int kBigSquareSlots = 4;

// Compares with zero because the remainder of a negative odd number is -1, not 1.
bool Odd(int value) { return value % 2 != 0; }

}  // namespace

void SquareMapVisualSettings::Describe(Type<SquareMapVisualSettings>& type) {
    using S = SquareMapVisualSettings;
    type.Field("SquareMesh", &S::SquareMesh)
        .Field("SquareMaterial", &S::SquareMaterial)
        .Field("UnlearnedSquareMesh", &S::UnlearnedSquareMesh)
        .Field("UnlearnedSquareMaterial", &S::UnlearnedSquareMaterial)
        .Field("OffsetBetweenSquare", &S::OffsetBetweenSquare)
        .Field("OffsetFirstIslandOnLevel", &S::OffsetFirstIslandOnLevel)
        .Field("OffsetBetweenIsland", &S::OffsetBetweenIsland)
        .Field("OffsetBetweenFirstLevels", &S::OffsetBetweenFirstLevels)
        .Field("ScaleLastOpenGame", &S::ScaleLastOpenGame)
        .Field("StarSceneObject", &S::StarSceneObject)
        .Field("NameIslandSceneObject", &S::NameIslandSceneObject)
        .Field("BonusSceneObject", &S::BonusSceneObject)
        .Field("MiniGameController", &S::MiniGameController)
        .Field("CrossPromo", &S::CrossPromo)
        .Field("StarOffset", &S::StarOffset);
}

void SquareMapSettings::Describe(Type<SquareMapSettings>& type) {
    type.Base<MapSettings>().Field("VisualSettings", &SquareMapSettings::VisualSettings);
}

// Where the promotion places go.

void SpawnCrossPromoSquareMap::AddElementsToEndList(std::vector<TypePosition>& list, TypePosition type, int amount) {
    // A negative amount would turn into a huge size in the cast, so it is raised to zero first.
    list.insert(list.end(), static_cast<std::size_t>(std::max(amount, 0)), type);
}

void SpawnCrossPromoSquareMap::AddElementsToPosition(std::vector<TypePosition>& list, TypePosition type,
                                                     const std::vector<int>& positions) {
    // Each position counts in the list as already grown by the earlier inserts. With four entries,
    // {1, 5} puts one place at 1 and the other at the new end. Positions outside the list are
    // clamped to its ends.
    for (const int position : positions) {
        list.insert(list.begin() + std::clamp<std::ptrdiff_t>(position, 0, static_cast<std::ptrdiff_t>(list.size())),
                    type);
    }
}

int SpawnCrossPromoDontHaveBigIcon::AmountNeedIcons(int count) const { return Odd(count) ? 3 : 2; }

void SpawnCrossPromoDontHaveBigIcon::AddCrossPromo(int c, std::optional<int>, std::vector<TypePosition>& list) {
    constexpr TypePosition place = TypePosition::crossPromo;
    if (Odd(c) && c < 6) return AddElementsToEndList(list, place, 1);
    if (c == 2) return AddElementsToEndList(list, place, 2);
    // The four entries become six: the first place fills the slot under the name, the second the
    // slot under the last game.
    if (c == 4) return AddElementsToPosition(list, place, {1, 5});
    if (!Odd(c)) {
        // An even start makes b and b + 1 the two rows of one column, so the games after it keep
        // their rows. Starting the range at 1 gives b of at least 2, which leaves the name's
        // column alone.
        const int b = 2 * Random::Range(1, c / 2);
        return AddElementsToPosition(list, place, {b, b + 1});
    }
    // One place evens out an odd count. It stays behind slot 1, so the name and the slot under it
    // do not move.
    AddElementsToPosition(list, place, {Random::Range(2, c - 1)});
}

void SpawnCrossPromoDontHaveBigIcon::AddInteractive(int c, std::optional<int>, std::vector<TypePosition>& list) {
    if (Odd(c)) AddElementsToEndList(list, TypePosition::crossPromo, 1);
}

int SpawnCrossPromoHaveBigIcon::AmountNeedIcons(int count) const { return Odd(count) ? 1 : 2; }

// The stored position must follow the square, since later inserts are measured from it. An insert
// at the square's own slot pushes it too, hence the "not after" test: with the square at 3, a
// place at 3 moves it to 4.
void SpawnCrossPromoHaveBigIcon::InsertAt(std::vector<TypePosition>& list, int index) {
    AddElementsToPosition(list, TypePosition::crossPromo, {index});
    if (positionLastLearningGame_ && index <= *positionLastLearningGame_) ++*positionLastLearningGame_;
}

void SpawnCrossPromoHaveBigIcon::AddCrossPromo(int c, std::optional<int>, std::vector<TypePosition>& list) {
    const int p = positionLastLearningGame_.value_or(0);
    if (c <= kSmallElement && Odd(c)) {
        if (!Odd(p)) return;
        // Both places are measured from where the big square stood first.
        InsertAt(list, p);
        // With c = 5 and p = 1 the first place takes slot 1, the square moves to slots 2 to 5, and
        // this place lands at 6, the end of the list.
        InsertAt(list, p + 5);
        return;
    }
    if (c <= kSmallElement) {
        InsertAt(list, p == 0 ? 4 : p - 1);
        InsertAt(list, *positionLastLearningGame_ + 7);
        return;
    }
    // An odd p means the square would start in the bottom row. One place in front moves it to the
    // next even slot.
    if (Odd(p)) {
        InsertAt(list, p);
        // The square now starts at an even slot and covers four, so five further on is the bottom
        // slot of the column after it. With c = 6 and p = 1 the list becomes name, place, square,
        // game, place: eight slots.
        if (!Odd(c)) InsertAt(list, *positionLastLearningGame_ + 5);
        return;
    }
    // The square already starts in the top row, so places go only behind it. For an even c this
    // one and the next fill a whole column right after the square; an odd c gets just the one
    // below, under the slot that follows the square.
    if (!Odd(c)) InsertAt(list, p + 4);
    InsertAt(list, *positionLastLearningGame_ + 5);
}

void SpawnCrossPromoHaveBigIcon::AddInteractive(int c, std::optional<int>, std::vector<TypePosition>& list) {
    const int p = positionLastLearningGame_.value_or(0);
    if (!Odd(p)) return AddElementsToEndList(list, TypePosition::crossPromo, 1);
    // As with AddCrossPromo, this brings the square up to an even slot; the insert for an even
    // count is then measured from the moved square.
    InsertAt(list, p);
    if (c <= kSmallElement && Odd(c)) return;
    if (!Odd(c)) InsertAt(list, *positionLastLearningGame_ + 4);
}

std::vector<TypePosition> CreatorListTypeElementSquarePath::GetPositionsTypeElements(
    const GameFlowLearningElementInfo& element) const {
    // The name always takes slot 0, so the list is never empty and the game with local index i
    // stands at slot i + 1.
    std::vector<TypePosition> list{TypePosition::islandName};
    list.insert(list.end(), element.Minigames.size(), TypePosition::minigame);
    std::optional<int> bigSquare;
    if (element.IsLastOpenElement) {
        // An element that has no open game gets no big square.
        const auto last = std::find_if(element.Minigames.rbegin(), element.Minigames.rend(),
                                       [](const GameFlowMinigameInfo& game) { return game.Learned; });
        if (last != element.Minigames.rend()) {
            const int p = last->MinigameLocalIndex + 1;
            // Relies on MinigameLocalIndex being the game's place in Minigames; any other
            // numbering would overwrite the wrong slot.
            list[static_cast<std::size_t>(p)] = TypePosition::lastOpenMiniGame;
            list.insert(list.begin() + p + 1, kBigSquareSlots - 1, TypePosition::lastOpenMiniGame);
            bigSquare = p;
        }
    }
    // Counted after the square has been widened: two games with a big square give 6, not 3. The
    // rules expect this count.
    const int c = static_cast<int>(list.size());
    std::unique_ptr<ISpawnCrossPromoSquareMap> rules;
    if (bigSquare) {
        rules = std::make_unique<SpawnCrossPromoHaveBigIcon>(*bigSquare);
    } else {
        rules = std::make_unique<SpawnCrossPromoDontHaveBigIcon>();
    }
    // Without a manager no icons count as available, and as both rule sets need at least one,
    // AddInteractive is used.
    const int available = mapCrossPromoManager_ ? mapCrossPromoManager_->AmountAvailableCrossPromo() : 0;
    if (available >= rules->AmountNeedIcons(c)) {
        rules->AddCrossPromo(c, bigSquare, list);
    } else {
        rules->AddInteractive(c, bigSquare, list);
    }
    return list;
}

// The position setter.

SetterPositionElementSquarePath::SetterPositionElementSquarePath(std::shared_ptr<SquareMapSettings> settings)
    : settings_(std::move(settings)), offsetStartIsland_(settings_->VisualSettings.OffsetBetweenIsland.x * 0.5f) {}

// Has to run before SetterPosition for each element: the parent and the extra gap of a level's
// first element both come from here.
void SetterPositionElementSquarePath::RefreshElementParams(const GameFlowLearningElementInfo& element,
                                                           Ref<Transform> parent) {
    constructorInfo_ = element;
    parent_ = std::move(parent);
}

// Slot 3 is column 1, bottom row: with steps of 260 it lies 260 to the right of the first column
// and 260 down.
Vector3 SetterPositionElementSquarePath::SlotPosition(int slot) const {
    const SquareMapVisualSettings& look = settings_->VisualSettings;
    const float lead = constructorInfo_.IsFirstInLevel() ? look.OffsetFirstIslandOnLevel.x : 0.f;
    return {look.OffsetBetweenSquare.x * static_cast<float>(slot / 2) + offsetStartIsland_ + lead,
            -look.OffsetBetweenSquare.y * static_cast<float>(slot % 2), positionElementsZ};
}

void SetterPositionElementSquarePath::SetterPosition(TypePosition type, Ref<Transform> element, int index) {
    // The parent is set first because the positions below are local to it.
    element->SetParent(parent_, true);
    const SquareMapVisualSettings& look = settings_->VisualSettings;
    switch (type) {
        case TypePosition::star:
            element->SetLocalPosition({look.StarOffset.x + offsetStartIsland_, look.StarOffset.y, positionElementsZ});
            return;
        case TypePosition::lastOpenMiniGame:
            // Half a step right and down leads from the centre of the first slot to the centre of
            // the two-by-two block. This holds only for an even slot; from an odd one the square
            // would hang below the bottom row.
            element->SetLocalPosition(SlotPosition(index) + Vector3{look.OffsetBetweenSquare.x * 0.5f,
                                                                    -look.OffsetBetweenSquare.y * 0.5f, 0});
            return;
        default: element->SetLocalPosition(SlotPosition(index));
    }
}

// The creators.

CreatorMiniGameSquarePath::CreatorMiniGameSquarePath(std::shared_ptr<SquareMapSettings> settings,
                                                     std::shared_ptr<MapMain::MinigamesData> minigamesData)
    : CreatorMiniGamePath(settings, std::move(minigamesData),
                          {.controller = settings->VisualSettings.MiniGameController,
                           .lastOpenScale = settings->VisualSettings.ScaleLastOpenGame}),
      squareMapSettings_(std::move(settings)) {}

void CreatorMiniGameSquarePath::AddBounce(const Ref<SceneObject>& controller) {
    controller->AddComponent<BounceElementSquarePath>();
}

// The constructor.

void MapPathsSquareContentConstructor::Initialize(const GameFlowConstructInformation& flow,
                                                  std::shared_ptr<MapMain::MinigamesData> games,
                                                  std::shared_ptr<MapSettings> settings,
                                                  Ref<UniversalMapCrossPromoManager> crossPromo) {
    mapCrossPromoManager_ = std::move(crossPromo);
    MapContentConstructor::Initialize(flow, std::move(games), settings, mapCrossPromoManager_);
    squareMapConstructorSettings_ = std::dynamic_pointer_cast<SquareMapSettings>(settings);
    // The cast gives null for settings of another kind, and the services set up next read the
    // settings without a check.
    if (!squareMapConstructorSettings_) throw ArgumentError("The square map's settings are no square map settings");
    InitializeServiceLocator();
    spawnerElements_ = serviceLocator_.GetService<ISpawnerElements>();
}

void MapPathsSquareContentConstructor::InitializeServiceLocator() {
    const SquareMapVisualSettings& look = squareMapConstructorSettings_->VisualSettings;
    // The creators are registered first, because the factory and the spawner are handed the
    // locator itself. The spawner goes last, after the factory and the position setter.
    serviceLocator_.Reset();
    serviceLocator_.Register<ICreatorIslandName>(
        std::make_shared<CreatorIslandNameSquareMap>(look.NameIslandSceneObject, look.BonusSceneObject));
    serviceLocator_.Register<ICreatorHolder>(std::make_shared<CreatorHolder>(
        look.SquareMesh, look.SquareMaterial, look.UnlearnedSquareMesh, look.UnlearnedSquareMaterial));
    serviceLocator_.Register<ICreatorMiniGame>(
        std::make_shared<CreatorMiniGameSquarePath>(squareMapConstructorSettings_, MinigamesDataStorage));
    serviceLocator_.Register<ICreatorStar>(std::make_shared<CreatorStar>(look.StarSceneObject));
    serviceLocator_.Register<ICreatorHolderCrossPromo>(
        std::make_shared<CreatorCrossPromoSquare>(squareMapConstructorSettings_));
    serviceLocator_.Register<IFactorySpawnerMapPath>(std::make_shared<FactorySpawnerMapPath>(serviceLocator_));
    serviceLocator_.Register<ISetterPositionElement>(
        std::make_shared<SetterPositionElementSquarePath>(squareMapConstructorSettings_));
    serviceLocator_.Register<ISpawnerElements>(std::make_shared<SpawnerElements>(serviceLocator_));
}

Ref<ElementContentVisual> MapPathsSquareContentConstructor::GenerateElementContent(
    const GameFlowLearningElementInfo& element) {
    const SquareMapVisualSettings& look = squareMapConstructorSettings_->VisualSettings;
    const Ref<SceneObject> root = SceneObject::Create(fmt::format("element_{}", element.ElementGlobalIndex), transform);
    const Ref<ElementContentVisual> visual = root->AddComponent<ElementContentVisual>();
    float x = root->transform->LocalPosition().x;
    const float y = look.OffsetBetweenFirstLevels.y;
    // The member outlives one element, so without this an element with no big square would be
    // anchored to the game of an earlier one.
    sceneObjectLastOpenGame_ = {};
    spawnerElements_->RefreshElementParams(element, root->transform);
    const CreatorListTypeElementSquarePath builder(mapCrossPromoManager_);
    if (element.ElementGlobalIndex == 0) x += look.OffsetBetweenFirstLevels.x;
    if (element.IsFirstInLevel()) {
        spawnerElements_->GetElement(TypePosition::star, element.ParentLevelIndex);
        x += look.OffsetFirstIslandOnLevel.x;
    }
    root->transform->SetLocalPosition({x, y, 0});
    // A level's first element gets the larger deduction: a visible width of 1920 gives 660 for it
    // and 810 for the others.
    const float indent = VisibleWidth() * 0.5f - (element.IsFirstInLevel() ? kFirstIndent : kIndent);

    const std::vector<TypePosition> list = builder.GetPositionsTypeElements(element);
    std::vector<Ref<SceneObject>> games;
    std::vector<Ref<Transform>> places;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int index = static_cast<int>(i);
        switch (list[i]) {
            case TypePosition::islandName: spawnerElements_->GetElement(list[i], index); break;
            case TypePosition::minigame: games.push_back(spawnerElements_->GetElement(list[i], index)); break;
            case TypePosition::lastOpenMiniGame:
                sceneObjectLastOpenGame_ = spawnerElements_->GetElement(list[i], index);
                games.push_back(sceneObjectLastOpenGame_);
                // The square's four entries stand for one object. This skips three and the loop's
                // own step the fourth; otherwise four big squares would be made.
                i += kBigSquareSlots - 1;
                break;
            case TypePosition::crossPromo:
                if (const Ref<SceneObject> place = spawnerElements_->GetElement(list[i], index))
                    places.push_back(place->transform);
                break;
            default: break;
        }
    }
    // Raised for an element without places too, with an empty list, and before the visual is
    // initialized.
    newIslandCrossPromo(places, element.ElementGlobalIndex);

    // Rounded up so that a half-filled last column still takes its full width: seven slots count
    // as four columns.
    const float columns = std::ceil(static_cast<float>(list.size()) / 2.f);
    const float length = look.OffsetBetweenSquare.x * columns +
                         (element.IsFirstInLevel() ? look.OffsetFirstIslandOnLevel.x : 0.f) +
                         look.OffsetBetweenIsland.x;
    // The big square is preferred, then the first game; an element without games falls back to its
    // root, so the anchor is never empty.
    const Ref<SceneObject> anchor = sceneObjectLastOpenGame_ ? sceneObjectLastOpenGame_
                                    : games.empty()          ? root
                                                             : games.front();
    std::vector<Ref<UniversalMapInteractiveUnit>> units;
    for (const Ref<SceneObject>& game : games) {
        // A game without an interactive unit is left out, so there may be fewer units than games.
        if (const Ref<UniversalMapInteractiveUnit> unit = game->GetComponentInChildren<UniversalMapInteractiveUnit>())
            units.push_back(unit);
    }
    visual->Initialize(length, anchor, element, std::move(units), indent);
    return visual;
}

}  // namespace Zelk::Quorvane::Games::UniversalMap

namespace Zelk::Quorvane::Games::UniversalMap {

void SquareMapCrossPromoManager::Describe(Type<SquareMapCrossPromoManager>& type) {
    type.Field("contentConstructor", &SquareMapCrossPromoManager::contentConstructor);
}

void SquareMapCrossPromoManager::Initialize(std::shared_ptr<MapSettings> map, IMapContentVisualizer* visualizer) {
    NewUniversalSpawnCrossPromo::Initialize(map, visualizer);
    settings_ = std::dynamic_pointer_cast<SquareMapSettings>(map);
    // Unlike the constructor, this does not throw on settings of another kind: Follow then gets an
    // empty template, and a null event when no constructor is assigned.
    Follow(contentConstructor ? &contentConstructor->newIslandCrossPromo : nullptr, visualizer,
           settings_ ? settings_->VisualSettings.CrossPromo : Ref<SceneObject>());
}

}  // namespace Zelk::Quorvane::Games::UniversalMap
