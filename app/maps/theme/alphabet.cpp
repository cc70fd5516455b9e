/*
 * Builds the islands of the alphabet theme's map, each with a letter, its games in a zigzag, a
 * stretched backing strip and places for promo icons. Initialize registers the creators, the
 * factory, the placer and the spawner in a service locator, in the order in which they need each
 * other. For each element GenerateElementContent first refreshes the spawner, which passes the
 * element on and picks an island design, and then asks it for one object per slot. The spawner
 * keeps the current design and a game counter between those calls, so skipping the refresh would
 * reuse the previous island's state.
 */
#include "app/maps/theme/alphabet.h"

#include <algorithm>
#include <cmath>

#include "app/core/app.h"
#include "app/core/flow/game_flow.h"
#include "app/core/navigation/navigation.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/sound/sounds.h"
#include "engine/base/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

/// A copy of a template under a parent, keeping its own scale, at a local position.
Ref<SceneObject> CopyUnder(const Ref<SceneObject>& original, const Ref<Transform>& parent, Vector3 at,
                           std::optional<Vector3> scale = {}) {
    // A template left out of the settings gives an empty result and no error, so shadows, badges
    // and icons are optional.
    if (!original) return {};
    const Ref<SceneObject> copy = Instantiate(original, parent, true);
    // Set after parenting, so the position is measured from the parent.
    copy->transform->SetLocalPosition(at);
    if (scale) copy->transform->SetLocalScale(*scale);
    return copy;
}

/// The world width of an object's drawing, all of its renderers together.
float RenderedWidth(const Ref<Transform>& object) {
    bool any = false;
    Bounds bounds;
    for (const Ref<Renderer>& renderer : object->sceneObject->GetComponentsInChildren<Renderer>(true)) {
        const Bounds part = renderer->WorldBounds();
        // The first renderer's bounds replace the default box and do not join it, otherwise that
        // box would count as part of the drawing. Parts spanning 100 to 200 and 180 to 260 give a
        // width of 160.
        if (!any) {
            bounds = part;
            any = true;
        } else {
            bounds.Encapsulate(part);
        }
    }
    // An object without renderers gives 0, which a caller must check before dividing by it.
    return any ? bounds.Size().x : 0.f;
}

/// The width of the screen in world units, through the main camera at the screen's middle height.
float ScreenWidth() {
    const Ref<Camera> camera = Camera::Main();
    // Without a main camera a fixed width is used, so an island can still be built.
    if (!camera) return 2048;
    const float y = static_cast<float>(camera->PixelHeight()) / 2;
    // The right edge minus the left edge, so where the camera stands cancels out.
    return camera->ScreenToWorldPoint({static_cast<float>(camera->PixelWidth()), y, 0}).x -
           camera->ScreenToWorldPoint({0, y, 0}).x;
}

}  // namespace

void DatabaseIsland::Describe(Type<DatabaseIsland>& type) {
    // The quoted names are the keys under which the members are registered, and they are
    // independent of the C++ names: after renaming a member, the string must stay as it is for
    // existing data to match.
    type.Field("colorIsland", &DatabaseIsland::colorIsland)
        .Field("backGroundIsland", &DatabaseIsland::backGroundIsland)
        .Field("ShadowActiveGame", &DatabaseIsland::ShadowActiveGame)
        .Field("holdersIsland", &DatabaseIsland::holdersIsland);
}

void AlphabetThemeVisualSettings::Describe(Type<AlphabetThemeVisualSettings>& type) {
    using S = AlphabetThemeVisualSettings;
    type.Field("OffsetBetweenFirstLevels", &S::OffsetBetweenFirstLevels)
        .Field("OffsetBetweenIsland", &S::OffsetBetweenIsland)
        .Field("OffsetBetweenCircle", &S::OffsetBetweenCircle)
        .Field("ActiveGame", &S::ActiveGame)
        .Field("CrossPromo", &S::CrossPromo)
        .Field("ShadowLetter", &S::ShadowLetter)
        .Field("StarPlayGame", &S::StarPlayGame)
        .Field("StarDontPlayGame", &S::StarDontPlayGame)
        .Field("dataBaseIslands", &S::dataBaseIslands);
}

void AlphabetThemeSettings::Describe(Type<AlphabetThemeSettings>& type) {
    type.Base<MapSettings>().Field("VisualSettings", &AlphabetThemeSettings::VisualSettings);
}

void AlphabetStructureBackIsland::Describe(Type<AlphabetStructureBackIsland>& type) {
    type.Field("Transition", &AlphabetStructureBackIsland::Transition)
        .Field("Back", &AlphabetStructureBackIsland::Back)
        .Field("Details", &AlphabetStructureBackIsland::Details);
}

void AlphabetStructureHolder::Describe(Type<AlphabetStructureHolder>& type) {
    type.Field("HolderMiniGame", &AlphabetStructureHolder::HolderMiniGame);
}

// The template is written with its full path because this class has a member called Type, which
// hides the shorter name in this scope.
void ElementsCrossPromo::Describe(::Zelk::Type<ElementsCrossPromo>& type) {
    type.Field("Type", &ElementsCrossPromo::Type).Field("SceneObject", &ElementsCrossPromo::SceneObject);
}

void StructureCrossPromoAlphabet::Describe(Type<StructureCrossPromoAlphabet>& type) {
    type.Field("ListShadown", &StructureCrossPromoAlphabet::ListShadown);
}

// The colour filters.

bool IFilterColorIslandAndLetter::CanLetterStayInIsland(const std::string& letter, TypeIsland colour) const {
    // A colour without a list accepts any letter. Names are compared whole and exactly: with the
    // lists below, "E" is refused on Blue and accepted on Green, while a lower-case "e" is refused
    // nowhere.
    const auto found = forbidden.find(colour);
    return found == forbidden.end() || std::ranges::find(found->second, letter) == found->second.end();
}

// Used for each language except Russian. A letter stands in at most one of the lists, so a design
// of any other colour accepts it. The spawner counts on this when it moves to the next design
// without asking again.
FilterColorIslandAndLetterEN::FilterColorIslandAndLetterEN() {
    forbidden[TypeIsland::Blue] = {"E", "M", "P", "T", "Ç", "I", "R", "V", "W", "Ñ"};
    forbidden[TypeIsland::Green] = {"K", "H", "N", "U", "Ü"};
    forbidden[TypeIsland::Yellow] = {"\u0423", "\u0130", "Y", "ß", "O", "G", "Z"};
    forbidden[TypeIsland::Pink] = {"C", "X", "D", "Ö"};
}

// The same rule holds here: a letter may be added to one colour only. The entries are Cyrillic,
// and a Latin letter of the same shape would not match.
FilterColorIslandAndLetterRU::FilterColorIslandAndLetterRU() {
    forbidden[TypeIsland::Blue] = {"Е", "Ё", "М", "Р", "Т", "Ъ", "Ю", "Я"};
    forbidden[TypeIsland::Green] = {"З", "Й", "К", "Н", "Ш"};
    forbidden[TypeIsland::Yellow] = {"И", "О", "Ч", "Ь"};
    forbidden[TypeIsland::Pink] = {"Д", "С", "Ц", "Э", "Х"};
}

// The creators.

Ref<SceneObject> CreatorHolderAlphabet::GetElement(const DatabaseIsland& design, bool isActiveGame) {
    const AlphabetThemeVisualSettings& look = settings->VisualSettings;
    // The active game's holder takes precedence over the island's design. If the settings have no
    // such template, the game falls through to an ordinary holder.
    if (isActiveGame && look.ActiveGame) {
        const Ref<SceneObject> holder = Instantiate(look.ActiveGame);
        holder->transform->SetLocalScale(kHolderScale);
        // The shadow gets a local scale of one, so under the holder it ends up at the holder's
        // scale whatever its template had.
        CopyUnder(design.ShadowActiveGame, holder->transform, kShadowPosition, Vector3::One());
        return holder;
    }
    // A design without holders still yields an object, since the code that adds the game
    // dereferences what it gets.
    if (design.holdersIsland.empty()) return SceneObject::Create("Holder");
    // One of the design's holders is drawn at random for each game, so the same island can look
    // different when it is built again.
    const Ref<SceneObject> holder = Instantiate(design.holdersIsland[Random::Index(design.holdersIsland.size())]);
    holder->transform->SetLocalScale(kHolderScale);
    return holder;
}

Ref<SceneObject> CreatorLetterAlphabet::GetLetter(const std::string& name) {
    const Ref<SceneObject> wrapper = CreatorLetter::GetLetter(name);
    // The shadow hangs under the letter's wrapper and moves with it. When no letter could be made,
    // the empty result is passed on.
    if (wrapper) CopyUnder(settings->VisualSettings.ShadowLetter, wrapper->transform, localPositionLetter);
    return wrapper;
}

Ref<SceneObject> CreatorMiniGameAlphabet::GetElement(const GameFlowMinigameInfo& game, Ref<SceneObject> holder) {
    const MapMain::MinigameData* data = minigamesData ? minigamesData->GetDataByName(game.MinigameName) : nullptr;
    if (!data) {
        // The theme's flow names a game that the table does not know: its holder stays, blank and silent.
        Log::Error(fmt::format("The alphabet theme knows no game \"{}\"; its holder stays blank", game.MinigameName));
        // The holder is returned before a badge, button, collider or icon is added. It still
        // counts as a game of the island, so the later ones keep their slots.
        return holder;
    }
    const AlphabetThemeVisualSettings& look = mapSettings->VisualSettings;
    CopyUnder(game.Learned ? look.StarPlayGame : look.StarDontPlayGame, holder->transform, kBadgePosition);

    // The structure may sit on the holder or on one of its children. If there is none, or it names
    // no object for the game, the holder itself becomes the button, which also covers the bare
    // "Holder" object.
    Ref<AlphabetStructureHolder> structure = holder->GetComponent<AlphabetStructureHolder>();
    if (!structure) structure = holder->GetComponentInChildren<AlphabetStructureHolder>(true);
    const Ref<Transform> buttonObject =
        structure && structure->HolderMiniGame ? structure->HolderMiniGame : holder->transform;
    const Ref<AlphabetMinigamesButton> button = buttonObject->sceneObject->AddComponent<AlphabetMinigamesButton>();
    const Ref<BoxCollider2D> box = buttonObject->sceneObject->AddComponent<BoxCollider2D>();
    if (const Ref<Renderer> renderer = buttonObject->GetComponent<Renderer>()) {
        const Bounds bounds = renderer->WorldBounds();
        const Vector3 scale = buttonObject->WorldScale();
        // World bounds are divided by the world scale because a collider's size is given in local
        // units: a drawing 300 wide at scale 1.5 needs a box of 200. The absolute value keeps the
        // size positive for a mirrored object. Without a renderer the box keeps its default size.
        box->size = {bounds.Size().x / std::abs(scale.x), bounds.Size().y / std::abs(scale.y)};
    }
    // The element name comes from the last RefreshConstructorInfo, so the refresh has to precede
    // the making of games.
    button->Initialize(data->Minigame, game.MinigameGlobalIndex, game.LearningElementIndex, game.MinigameName,
                       game.IsFirst(), constructorInfo.ElementName, QuorvaneSceneLaunchSource::Alphabet);
    CopyUnder(data->MinigameIcoSceneObject, holder->transform, kIconPosition, kIconScale);
    return holder;
}

Ref<SceneObject> CreatorBackIslandAlphabet::GetElement(const DatabaseIsland& design, Ref<Transform> island,
                                                       float length) {
    const bool last = constructorInfo.ElementGlobalIndex == indexLastIsland;
    const Ref<SceneObject> strip = CopyUnder(design.backGroundIsland, island, kStripPosition);
    if (!strip) return {};
    const Ref<AlphabetStructureBackIsland> structure = strip->GetComponent<AlphabetStructureBackIsland>();
    // A strip that does not name its band is left exactly as its template made it.
    if (!structure || !structure->Back) return strip;
    const float wanted = length + (last ? addSizeLastIsland : 0.f);
    const float width = RenderedWidth(structure->Back);
    const Vector3 scale = structure->Back->LocalScale();
    // The measured width already contains the current scale, so that scale is multiplied by wanted
    // over measured: a band 400 wide at scale 1 that should be 1000 gets 2.5. A width of 0 is
    // skipped to avoid dividing by it.
    if (width > 0) structure->Back->SetLocalScale({scale.x * wanted / width, scale.y, scale.z});
    // The middle of the band: half the island's length less a fixed shift, with a correction on
    // the last island, whose band is longer.
    const float a = length * 0.5f - kStripShift + (last ? kLastShift : 0.f);
    structure->Back->SetLocalPosition({a, 0, 0});
    if (structure->Transition) {
        // Puts the wave just beyond the band's left end. The width is measured again here because
        // the band has been rescaled since the first measurement.
        structure->Transition->SetLocalPosition({a - 0.5f * RenderedWidth(structure->Back) - kTransitionGap, 0, -1});
        // The wave reaches over the band's rounded end, which widens as the band is stretched for more games.
        const float reach = kBandCorner * structure->Back->LocalScale().x + kTransitionGap + kWaveOverlap;
        // The wave is widened when needed but not narrowed: a reach of 1.5 times kWaveReach
        // stretches it by 1.5, while half of kWaveReach leaves the factor at 1.
        const float stretch = std::max(1.f, reach / kWaveReach);
        const Vector3 wave = structure->Transition->LocalScale();
        structure->Transition->SetLocalScale({wave.x * stretch, wave.y, wave.z});
    }
    return strip;
}

// A place is just an empty object to mark a position, and the design plays no part in it.
Ref<SceneObject> CreatorCrossPromoAlphabet::GetCrossPromo(const DatabaseIsland&) { return SceneObject::Create(); }

// The five creators are fetched once, here, so they must be registered before the factory is
// constructed. Registering another one later does not affect this factory.
FactorySpawnerAlphabetTheme::FactorySpawnerAlphabetTheme(const IServiceLocator& locator)
    : creatorHolder(locator.GetService<ICreatorHolderAlphabet>()),
      creatorLiveLetter(locator.GetService<ICreatorLiveLetter>()),
      creatorMinigameAlphabet(locator.GetService<ICreatorMinigameAlphabet>()),
      creatorBack(locator.GetService<ICreatorBackIsland>()),
      creatorCrossPromo(locator.GetService<ICreatorHolderCrossPromoAlphabet>()) {}

Ref<SceneObject> FactorySpawnerAlphabetTheme::CreatorHolder(const DatabaseIsland& design, bool isActiveGame) {
    return creatorHolder->GetElement(design, isActiveGame);
}

Ref<SceneObject> FactorySpawnerAlphabetTheme::CreatorMiniGame(const GameFlowMinigameInfo& game,
                                                              Ref<SceneObject> holder) {
    return creatorMinigameAlphabet->GetElement(game, std::move(holder));
}

Ref<SceneObject> FactorySpawnerAlphabetTheme::CreatorLiveLetter(const std::string& name) {
    return creatorLiveLetter->GetLetter(name);
}

Ref<SceneObject> FactorySpawnerAlphabetTheme::CreatorBackIsland(const DatabaseIsland& design, Ref<Transform> parent,
                                                                float length) {
    return creatorBack->GetElement(design, std::move(parent), length);
}

Ref<SceneObject> FactorySpawnerAlphabetTheme::CreatorCrossPromo(const DatabaseIsland& design) {
    return creatorCrossPromo->GetCrossPromo(design);
}

void FactorySpawnerAlphabetTheme::RefreshConstructorInfo(const GameFlowLearningElementInfo& element) {
    // Three of the five creators are refreshed. The letter creator is given the name with each
    // call, and the promo creator uses nothing of the element.
    creatorHolder->RefreshConstructorInfo(element);
    creatorMinigameAlphabet->RefreshConstructorInfo(element);
    creatorBack->RefreshConstructorInfo(element);
}

// Placing.

void SetterPositionElementAlphabetTheme::RefreshElementParams(const GameFlowLearningElementInfo& element,
                                                              Ref<Transform> island) {
    constructorInfo = element;
    parent = std::move(island);
}

Vector3 SetterPositionElementAlphabetTheme::PositionOf(TypePosition type, int index) const {
    // Slots advance by one horizontal step and alternate between half a step up and half a step
    // down. With a step of (200, 100), slots 0, 1 and 2 lie at (0, 50), (200, -50) and (400, 50).
    const Vector2 step = alphabetThemeSettings->VisualSettings.OffsetBetweenCircle;
    switch (type) {
        case TypePosition::minigame:
        case TypePosition::letter:
            return {step.x * static_cast<float>(index), index % 2 == 0 ? step.y * 0.5f : -step.y * 0.5f,
                    positionElementsZ};
        case TypePosition::crossPromo:
            // Promo places share the columns of the odd slots: with a step of 200, places 0 and 1
            // lie at x = 200 and x = 600.
            return {step.x * static_cast<float>(2 * index + 1), kCrossPromoY, positionElementsZ};
        default: throw RangeError("typePosition");
    }
}

void SetterPositionElementAlphabetTheme::SetterPosition(TypePosition type, Ref<Transform> element, int index) {
    if (!element) return;
    // The parent comes first, because the local position set next is measured from it.
    element->SetParent(parent, true);
    // Other types are moved under the island but not placed. The test also keeps them away from
    // PositionOf, which throws for them.
    if (type == TypePosition::minigame || type == TypePosition::letter || type == TypePosition::crossPromo)
        element->SetLocalPosition(PositionOf(type, index));
}

// The spawner.

SpawnerElementsAlphabetTheme::SpawnerElementsAlphabetTheme(const IServiceLocator& locator,
                                                           std::shared_ptr<AlphabetThemeSettings> themeSettings)
    : factory(locator.GetService<IFactorySpawnerAlphabetTheme>()),
      setterPositionElement(locator.GetService<ISetterPositionElement>()),
      settings(std::move(themeSettings)) {
    // The language is read once, at construction, for both the colour filter and the active game.
    // A change of language takes effect here only when a new spawner is made.
    const TolvaneAppUILang language = QuorvaneGlobalsManager::GetCurrentLaunguage(true);
    if (language == TolvaneAppUILang::ru) {
        filterColorIsland = std::make_unique<FilterColorIslandAndLetterRU>();
    } else {
        filterColorIsland = std::make_unique<FilterColorIslandAndLetterEN>();
    }
    indexActiveGame = QuorvaneGlobalsManager::GetOpenedThemeAlphabetActiveGame(language);
}

// Picks the design for an element and leaves a plain pointer into the settings' list. The list
// must not be changed while an island is being built, or the pointer would dangle.
void SpawnerElementsAlphabetTheme::SetterNewDataIsland(const GameFlowLearningElementInfo& element) {
    const std::vector<DatabaseIsland>& designs = settings->VisualSettings.dataBaseIslands;
    if (designs.empty()) {
        dataIsland = nullptr;
        return;
    }
    const auto n = static_cast<int>(designs.size());
    // Designs are dealt out in turn, moved on by the skips so far. With four designs and no skips,
    // element 5 gets design 1. The sum must not be negative, since the remainder serves as an
    // index.
    const int i = (element.ElementGlobalIndex + addedNumberDataIsland) % n;
    if (filterColorIsland->CanLetterStayInIsland(element.ElementName,
                                                 designs[static_cast<std::size_t>(i)].colorIsland)) {
        dataIsland = &designs[static_cast<std::size_t>(i)];
        return;
    }
    // The skip is kept for later elements. If element 5 moves from design 1 to 2, element 6 gets
    // 3, where without the kept skip it would repeat 2. Designs therefore depend on which elements
    // were built before. The next design is taken without a second test, so neighbouring designs
    // need different colours.
    ++addedNumberDataIsland;
    dataIsland = &designs[static_cast<std::size_t>((element.ElementGlobalIndex + addedNumberDataIsland) % n)];
}

void SpawnerElementsAlphabetTheme::RefreshElementParams(const GameFlowLearningElementInfo& element,
                                                        Ref<Transform> parent) {
    // Copied here because the parent is moved into the placer below, while SpawnBackIsland needs
    // it later.
    parentIslandElement = parent;
    constructorInfo = element;
    SetterNewDataIsland(element);
    setterPositionElement->RefreshElementParams(element, std::move(parent));
    factory->RefreshConstructorInfo(element);
    // Starts the new element at its first game. Without this, an element following one with as
    // many games would get none.
    numberMiniGame = 0;
}

Ref<SceneObject> SpawnerElementsAlphabetTheme::GetElement(TypePosition type, int index) {
    // Stands in when the settings list no designs. Its empty fields lead to bare holders and no
    // backing strip.
    static const DatabaseIsland kNoDesign;
    const DatabaseIsland& design = dataIsland ? *dataIsland : kNoDesign;
    switch (type) {
        case TypePosition::minigame: {
            // Games are taken by a counter of their own, while the index only says where to put
            // them: the letter has slot 0, so game 0 goes to slot 1. Asking for more games than
            // the element has gives an empty result.
            if (numberMiniGame >= static_cast<int>(constructorInfo.Minigames.size())) return {};
            const GameFlowMinigameInfo& game = constructorInfo.Minigames[static_cast<std::size_t>(numberMiniGame)];
            const Ref<SceneObject> holder = factory->CreatorHolder(design, game.MinigameGlobalIndex == indexActiveGame);
            const Ref<SceneObject> result = factory->CreatorMiniGame(game, holder);
            setterPositionElement->SetterPosition(TypePosition::minigame, result->transform, index);
            ++numberMiniGame;
            return result;
        }
        case TypePosition::crossPromo: {
            const Ref<SceneObject> place = factory->CreatorCrossPromo(design);
            setterPositionElement->SetterPosition(TypePosition::crossPromo, place->transform, index);
            return place;
        }
        case TypePosition::letter: {
            const Ref<SceneObject> character = factory->CreatorLiveLetter(constructorInfo.ElementName);
            // The letter goes to slot 0 whatever index was passed.
            if (character) setterPositionElement->SetterPosition(TypePosition::letter, character->transform, 0);
            return character;
        }
        default: return {};
    }
}

Ref<SceneObject> SpawnerElementsAlphabetTheme::SpawnBackIsland(float length) {
    static const DatabaseIsland kNoDesign;
    return factory->CreatorBackIsland(dataIsland ? *dataIsland : kNoDesign, parentIslandElement, length);
}

std::vector<TypePosition> CreatorListTypeElementAlphabetTheme::GetPositionsTypeElements(
    const GameFlowLearningElementInfo& element) {
    // The letter comes first and each game adds one slot, so three games make four slots. Promo
    // places are not listed, as they take up no slot and add no length.
    std::vector<TypePosition> list{TypePosition::letter};
    list.insert(list.end(), element.Minigames.size(), TypePosition::minigame);
    return list;
}

// The game button.

void AlphabetMinigamesButton::Initialize(SceneName scene, int gameIndex, int elementIndex, const std::string& fullName,
                                         bool firstInLevel, const std::string& element,
                                         QuorvaneSceneLaunchSource launcher) {
    sceneName = scene;
    minigameIndex = gameIndex;
    learningElementIndex = elementIndex;
    fullMinigameName = fullName;
    isFirstMinigameInLevel = firstInLevel;
    learningElement = element;
    sceneLauncher = launcher;
    // Derived from the full game name, so it has to follow that assignment.
    additionalParameters = QuorvaneSceneUtilities::GetSceneAdditionals(fullMinigameName);
}

void AlphabetMinigamesButton::StartMinigame() {
    Sounds::PlayClick();
    // The element index comes before the game index here, the reverse of Initialize. Both are
    // plain integers, so the compiler would not notice a swap.
    App::Navigator().LoadScene(std::make_shared<AlphabetMinigameSceneParameters>(
        sceneName, fullMinigameName, learningElement, additionalParameters, sceneLauncher, learningElementIndex,
        minigameIndex, isFirstMinigameInLevel));
}

// The constructor.

void AlphabetThemeContentConstructor::Describe(Type<AlphabetThemeContentConstructor>& type) {
    type.Base<MapContentConstructor>().Field("controllerLiveLetters",
                                             &AlphabetThemeContentConstructor::controllerLiveLetters);
}

void AlphabetThemeContentConstructor::Initialize(const GameFlowConstructInformation& flow,
                                                 std::shared_ptr<MapMain::MinigamesData> games,
                                                 std::shared_ptr<MapSettings> settings,
                                                 Ref<UniversalMapCrossPromoManager> crossPromo) {
    // The games and settings are passed as copies because both are needed again below, whereas the
    // promo manager can be moved.
    MapContentConstructor::Initialize(flow, games, settings, std::move(crossPromo));
    if (controllerLiveLetters) controllerLiveLetters->Initialize(*this);
    alphabetThemeSettings = std::dynamic_pointer_cast<AlphabetThemeSettings>(settings);
    // Settings of another theme are refused here, since the creators below need the alphabet's
    // visual settings.
    if (!alphabetThemeSettings) throw ArgumentError("The alphabet theme's settings are no alphabet theme settings");

    // A new locator for each call means new creators and a new spawner, so the count of skipped
    // designs starts again at 0.
    serviceLocator = std::make_shared<ServiceLocator>();
    ServiceLocator& locator = *serviceLocator;
    locator.Register<ICreatorHolderAlphabet>(std::make_shared<CreatorHolderAlphabet>(alphabetThemeSettings));
    locator.Register<ICreatorLiveLetter>(std::make_shared<CreatorLetterAlphabet>(alphabetThemeSettings));
    locator.Register<ICreatorMinigameAlphabet>(std::make_shared<CreatorMiniGameAlphabet>(games, alphabetThemeSettings));
    // The strip creator compares this level index with an element's global index to recognise the
    // last island, so the two must count alike. An empty flow uses 0.
    const int lastLevel = flow.Levels.empty() ? 0 : flow.Levels.back().LevelIndex;
    locator.Register<ICreatorBackIsland>(std::make_shared<CreatorBackIslandAlphabet>(lastLevel));
    locator.Register<ICreatorHolderCrossPromoAlphabet>(
        std::make_shared<CreatorCrossPromoAlphabet>(alphabetThemeSettings));
    // The factory fetches the creators in its constructor, so it follows their registration. The
    // spawner comes last because it fetches both the factory and the placer.
    locator.Register<IFactorySpawnerAlphabetTheme>(std::make_shared<FactorySpawnerAlphabetTheme>(locator));
    locator.Register<ISetterPositionElement>(
        std::make_shared<SetterPositionElementAlphabetTheme>(alphabetThemeSettings));
    locator.Register<ISpawnerElementsAlphabet>(
        std::make_shared<SpawnerElementsAlphabetTheme>(locator, alphabetThemeSettings));

    spawnerElements = locator.GetService<ISpawnerElementsAlphabet>();
    parentElement = SceneObject::Create("Elements", transform)->transform;
}

Ref<ElementContentVisual> AlphabetThemeContentConstructor::GenerateElementContent(
    const GameFlowLearningElementInfo& element) {
    const AlphabetThemeVisualSettings& look = alphabetThemeSettings->VisualSettings;
    const Ref<SceneObject> root = SceneObject::Create(fmt::format("element_{}", element.ElementGlobalIndex));
    const Ref<ElementContentVisual> visual = root->AddComponent<ElementContentVisual>();
    // Must precede the first GetElement: it chooses the design, sets the parent and resets the
    // game counter.
    spawnerElements->RefreshElementParams(element, root->transform);
    root->transform->SetLocalPosition({root->transform->LocalPosition().x, look.OffsetBetweenFirstLevels.y, 0});
    // Half the screen less the room for the pagination. With the fallback width of 2048 this is
    // 1024 minus kPaginationIndent.
    const float indent = ScreenWidth() * 0.5f - kPaginationIndent;

    const std::vector<TypePosition> slots = CreatorListTypeElementAlphabetTheme::GetPositionsTypeElements(element);
    const auto count = static_cast<int>(slots.size());
    std::vector<Ref<SceneObject>> games;
    for (int i = 0; i < count; ++i) {
        const Ref<SceneObject> made = spawnerElements->GetElement(slots[static_cast<std::size_t>(i)], i);
        if (!made) continue;
        if (slots[static_cast<std::size_t>(i)] == TypePosition::minigame) games.push_back(made);
        // Raised after the letter has been placed, so listeners receive it in its final spot on
        // the island.
        if (slots[static_cast<std::size_t>(i)] == TypePosition::letter) eventNewLetter.Raise(made->transform);
    }
    // The letter counts as a slot too. With a gap of 300, a step of 200 and three games, the
    // length is 300 + 4 * 200 = 1100. A slot that yielded no object still counts.
    const float length = look.OffsetBetweenIsland.x + look.OffsetBetweenCircle.x * static_cast<float>(count);
    spawnerElements->SpawnBackIsland(length);

    std::vector<Ref<Transform>> places;
    // One place for each odd slot: four or five slots give two places, and a letter alone gives
    // none. Place k stands in column 2k + 1, which is always below the slot count.
    for (int k = 0; k < count / 2; ++k) {
        if (const Ref<SceneObject> place = spawnerElements->GetElement(TypePosition::crossPromo, k))
            places.push_back(place->transform);
    }
    // Raised even when the list is empty, so listeners hear of each island.
    newIslandCrossPromo.Raise(places, element.ElementGlobalIndex);

    // The camera stands on the game last played in this theme when it lies here, else on the island's first game.
    Ref<SceneObject> anchor = games.empty() ? root : games.front();
    if (const ProgressPtr progress = GameFlow::GetGameFlowProgressContainer()) {
        // Both lists are read with one index. They match because each game yields an object, even
        // one missing from the table, whose blank holder is returned.
        for (std::size_t i = 0; i < element.Minigames.size() && i < games.size(); ++i) {
            if (element.Minigames[i].MinigameGlobalIndex == progress->lastElementPlay) anchor = games[i];
        }
    }
    std::vector<Ref<MapMain::UniversalMapInteractiveUnit>> units;
    for (const Ref<SceneObject>& game : games) {
        // A holder without an interactive unit is left out, so there may be fewer units than
        // games.
        if (const Ref<MapMain::UniversalMapInteractiveUnit> unit =
                game->GetComponentInChildren<MapMain::UniversalMapInteractiveUnit>(true))
            units.push_back(unit);
    }
    visual->Initialize(length, anchor, element, std::move(units), indent);
    // The island joins the map only once it is complete. Its parts are placed relative to the root
    // and move along with it.
    root->transform->SetParent(parentElement, true);
    return visual;
}

// The sister apps' icons.

void AlphabetThemeCrossPromoManager::Describe(Type<AlphabetThemeCrossPromoManager>& type) {
    type.Field("contentConstructor", &AlphabetThemeCrossPromoManager::contentConstructor);
}

void AlphabetThemeCrossPromoManager::Initialize(std::shared_ptr<MapSettings> settings,
                                                IMapContentVisualizer* visualizer) {
    NewUniversalSpawnCrossPromo::Initialize(settings, visualizer);
    // Unlike in the constructor, settings of another type are no error here: the pointer stays
    // empty and CreateHolder falls back to a bare object.
    alphabetThemeSettings = std::dynamic_pointer_cast<AlphabetThemeSettings>(settings);
    SetScaleIcons(kIconScale);
    // Islands built before this subscription would get no icons, so Initialize has to run before
    // the constructor makes its first island.
    if (contentConstructor) contentConstructor->newIslandCrossPromo.Add(this, &NewUniversalSpawnCrossPromo::NewIsland);
    if (visualizer) visualizer->deleteElement.Add(this, &NewUniversalSpawnCrossPromo::DeleteIsland);
}

Ref<Transform> AlphabetThemeCrossPromoManager::CreateHolder() {
    // Uses the frame from the settings if there is one, else a bare object. Both get the same
    // scale as the game holders.
    const Ref<SceneObject> frame = alphabetThemeSettings && alphabetThemeSettings->VisualSettings.CrossPromo
                                       ? Instantiate(alphabetThemeSettings->VisualSettings.CrossPromo)
                                       : SceneObject::Create("CrossPromo");
    frame->transform->SetLocalScale(kHolderScale);
    return frame->transform;
}

}  // namespace Zelk::Quorvane::Games::UniversalMap
