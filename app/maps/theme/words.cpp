/*
 * Builds the visible content of one element of the words map: its letter character, its game
 * buttons and the places for cross-promo icons. The constructor wires the creators, the placer and
 * the spawner together through a service locator. For each element it asks for a list of slots,
 * lets the spawner fill them in order, and wraps the result in a visual that carries a length and
 * an anchor. Painting takes its materials from a shared colour table. The spawner keeps the
 * current element and a game counter between calls, so it has to be refreshed before an element's
 * slots are requested.
 */
#include "app/maps/theme/words.h"

#include <cmath>

#include "app/core/app.h"
#include "app/core/extensions/scene_extensions.h"
#include "app/core/language/character_data.h"
#include "app/core/navigation/navigation.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/sound/sounds.h"
#include "app/maps/universal/cross_promo.h"
#include "app/maps/universal/paths/square.h"
#include "engine/base/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

// Name of the child that the game creator looks for under the button part; the button then shows
// it for games not yet learned and hides it for the others.
constexpr const char* kNewLabel = "NEW_LABEL";

// A missing part or material leaves things as they are, so a template may lack any of its parts
// and a colour entry any of its materials.
void Paint(const Ref<Transform>& part, const std::shared_ptr<Material>& material) {
    if (!part || !material) return;
    if (const Ref<Renderer> renderer = part->GetComponent<Renderer>()) renderer->SetMaterial(material);
}

// The label has a colour of its own instead of taking the material, so only the material's
// "_Color" value is copied over.
void PaintText(WordsStructureHolder& structure, const std::shared_ptr<Material>& material) {
    if (structure.textNameGame && material) structure.textNameGame->color = material->GetColor("_Color");
}

/// The width of the screen in world units, through the main camera at the screen's y of 0.
float ScreenWidth() {
    const Ref<Camera> camera = Camera::Main();
    // Without a main camera a fixed width stands in, so the indent computed from it still gets a
    // finite value.
    if (!camera) return 2048;
    // Subtracting the left edge from the right one cancels the camera's own position: edges at x
    // 900 and 2948 give a width of 2048.
    return camera->ScreenToWorldPoint({static_cast<float>(camera->PixelWidth()), 0, 0}).x -
           camera->ScreenToWorldPoint({0, 0, 0}).x;
}

}  // namespace

// The quoted names here and in the other Describe methods are written out separately from the C++
// members, so renaming a member does not rename its key.
void WordsThemeVisualSettings::Describe(Type<WordsThemeVisualSettings>& type) {
    using S = WordsThemeVisualSettings;
    type.Field("OffsetBetweenSquare", &S::OffsetBetweenSquare)
        .Field("OffsetBetweenIsland", &S::OffsetBetweenIsland)
        .Field("OffsetBetweenFirstLevels", &S::OffsetBetweenFirstLevels)
        .Field("squareHolder", &S::squareHolder)
        .Field("rectangleHolder", &S::rectangleHolder)
        .Field("crossPromo", &S::crossPromo);
}

void WordsThemeSettings::Describe(Type<WordsThemeSettings>& type) {
    type.Base<MapSettings>().Field("VisualSettings", &WordsThemeSettings::VisualSettings);
}

void WordsStructureHolder::Describe(Type<WordsStructureHolder>& type) {
    type.Field("label", &WordsStructureHolder::label)
        .Field("backIcon", &WordsStructureHolder::backIcon)
        .Field("textNameGame", &WordsStructureHolder::textNameGame)
        .Field("holder", &WordsStructureHolder::holder)
        .Field("backgroundHolder", &WordsStructureHolder::backgroundHolder);
}

void ColorHolder::Describe(Type<ColorHolder>& type) {
    type.Field("Color", &ColorHolder::Color)
        .Field("colorBackIcon", &ColorHolder::colorBackIcon)
        .Field("colorLabel", &ColorHolder::colorLabel);
}

void ColorsHolderWords::Describe(Type<ColorsHolderWords>& type) { type.Field("Colors", &ColorsHolderWords::Colors); }

// Painting.

const ColorHolder* PaintedHolderWhiteMain::White() const {
    // Null means that there is no table or no White entry in it. Otherwise the result points into
    // the table's own storage and is valid only while Colors is not resized or replaced.
    if (!colorsHolderWords) return nullptr;
    const auto& colors = colorsHolderWords->Colors;
    const auto found = std::ranges::find(colors, ColorEnumWordsTheme::White, &ColorHolder::Color);
    return found == colors.end() ? nullptr : &*found;
}

// Each kind of game has its own way of combining the colours, and Boxes ignores the colour passed
// in. Scenes not named here keep the materials that their template came with.
void PaintedHolderWhiteMain::PaintHolder(WordsStructureHolder& structure, SceneName scene, ColorEnumWordsTheme colour) {
    switch (scene) {
        case SceneName::Boxes: return PaintBoxes(structure);
        case SceneName::Puzzles:
        case SceneName::PuzzlesWords: return PaintPuzzles(structure, colour);
        case SceneName::Mirrowin: return PaintMirrowin(structure, colour);
        default: return;
    }
}

void PaintedHolderWhiteMain::PaintBoxes(WordsStructureHolder& structure) {
    const ColorHolder* white = White();
    const auto& colors = colorsHolderWords->Colors;
    // With a single entry, size() - 1 would be 0 and there would be nothing to draw from. With
    // four entries the draw covers indexes 1 to 3.
    if (!white || colors.size() < 2) return;
    // The first entry of the table is never drawn.
    const ColorHolder& other = colors[1 + Random::Index(colors.size() - 1)];
    // White goes behind the icon and colours the name, while the background and the label share
    // the one drawn entry so that they match.
    Paint(structure.backIcon, white->colorBackIcon);
    Paint(structure.backgroundHolder, other.colorLabel);
    Paint(structure.label, other.colorLabel);
    PaintText(structure, white->colorBackIcon);
}

// Draws a random colour that is neither White nor the game's own. With a table of White, DarkBlue
// and Yellow and a game of Yellow, only DarkBlue is left to draw. If nothing is left, the holder
// stays unpainted.
void PaintedHolderWhiteMain::PaintPuzzles(WordsStructureHolder& structure, ColorEnumWordsTheme colour) {
    const ColorHolder* white = White();
    if (!white) return;
    std::vector<const ColorHolder*> allowed;
    for (const ColorHolder& entry : colorsHolderWords->Colors) {
        if (entry.Color != colour && entry.Color != ColorEnumWordsTheme::White) allowed.push_back(&entry);
    }
    if (allowed.empty()) return;
    const ColorHolder& chosen = *allowed[Random::Index(allowed.size())];
    // The pairing is the reverse of the one for Boxes: the drawn colour fills both the icon's back
    // and the background, and White goes on the label, with the name written in the drawn entry's
    // label colour.
    Paint(structure.backIcon, chosen.colorBackIcon);
    Paint(structure.backgroundHolder, chosen.colorBackIcon);
    Paint(structure.label, white->colorLabel);
    PaintText(structure, chosen.colorLabel);
}

// The only scheme without chance: it takes the first entry of the game's own colour and leaves the
// background and the name untouched. A colour that the table lacks changes nothing.
void PaintedHolderWhiteMain::PaintMirrowin(WordsStructureHolder& structure, ColorEnumWordsTheme colour) {
    if (!colorsHolderWords) return;
    const auto& colors = colorsHolderWords->Colors;
    const auto found = std::ranges::find(colors, colour, &ColorHolder::Color);
    if (found == colors.end()) return;
    Paint(structure.backIcon, found->colorBackIcon);
    Paint(structure.label, found->colorLabel);
}

// The creators.

CreatorHolderWords::CreatorHolderWords(Ref<SceneObject> square, Ref<SceneObject> rectangle,
                                       std::shared_ptr<ColorsHolderWords> colors,
                                       std::shared_ptr<MapMain::MinigamesData> games)
    : holderSquare(std::move(square)),
      holderRenctagle(std::move(rectangle)),
      colorsHolderWords(colors),
      minigamesData(std::move(games)),
      paintedHolder(std::move(colors)) {}

void CreatorHolderWords::SetText(const std::string& text, const Ref<TextLabel>& label) {
    if (label) label->text = text;
}

// Copies the template for the slot, paints it by the game's record and writes the character's name
// on it. A game without a record keeps the template's colours but still gets its name.
Ref<SceneObject> CreatorHolderWords::GetElement(TypePosition typeHolder, const GameFlowMinigameInfo& miniGame) {
    bool showIcon = true;
    const MapMain::MinigameData* data =
        minigamesData ? minigamesData->GetDataByNameWordsTheme(miniGame.MinigameName, showIcon) : nullptr;
    // The character's name, as the language writes it; an entry without one shows none.
    const std::string name =
        ParametersGameFlowScene::GetCharacterScene(QuorvaneSceneUtilities::GetSceneAdditionals(miniGame.MinigameName));
    // Only the left rectangle uses the wide template; every other slot type falls back to the
    // square one.
    const Ref<SceneObject> original = typeHolder == TypePosition::minigameRentagleLeft ? holderRenctagle : holderSquare;
    // An empty object replaces a missing template, so the callers can go on to scale and place the
    // result without a null check.
    if (!original) return SceneObject::Create("Holder");
    const Ref<SceneObject> copy = Instantiate(original);
    const Ref<WordsStructureHolder> structure = copy->GetComponentInChildren<WordsStructureHolder>(true);
    if (structure) {
        if (data) {
            paintedHolder.PaintHolder(*structure, data->Minigame, static_cast<ColorEnumWordsTheme>(data->Color));
        }
        SetText(WrittenCharacterName(name), structure->textNameGame);
    }
    return copy;
}

// Turns a holder made by the holder creator into a playable button and returns that same object,
// so the caller goes on to place what it passed in.
Ref<SceneObject> CreatorMinigameWords::GetElement(const GameFlowMinigameInfo& miniGame, Ref<SceneObject> holder) {
    bool showIcon = true;
    const MapMain::MinigameData* data =
        minigamesData ? minigamesData->GetDataByNameWordsTheme(miniGame.MinigameName, showIcon) : nullptr;
    const Ref<WordsStructureHolder> structure = holder->GetComponentInChildren<WordsStructureHolder>(true);
    // The button, its collider and the icon all go on the inner holder part if the structure names
    // one, otherwise on the root of the copy.
    const Ref<Transform> buttonPart = structure && structure->holder ? structure->holder : holder->transform;
    if (data) {
        const Ref<Transform> label = TransformDeepChildExtension::FindDeepChild(buttonPart, kNewLabel);
        const Ref<WordsMinigamesButton> button = buttonPart->sceneObject->AddComponent<WordsMinigamesButton>();
        // An existing collider is kept, so a template can define its own touch area.
        if (!buttonPart->GetComponent<Collider>()) {
            const Ref<BoxCollider2D> box = buttonPart->sceneObject->AddComponent<BoxCollider2D>();
            if (const Ref<Renderer> renderer = buttonPart->GetComponent<Renderer>()) {
                const Vector3 size = renderer->WorldBounds().Size();
                const Vector3 scale = buttonPart->WorldScale();
                // The bounds are in world units and the box size is local, hence the division: a
                // width of 300 at a scale of 1.5 gives 200. The absolute value keeps the size
                // positive for a mirrored part with a negative scale.
                box->size = {size.x / std::abs(scale.x), size.y / std::abs(scale.y)};
            }
        }
        // The label reference may be empty when the template has no such child; the button then
        // skips showing or hiding it.
        button->Initialize(data->Minigame, miniGame.MinigameGlobalIndex, miniGame.LearningElementIndex,
                           miniGame.MinigameName, miniGame.IsFirst(), constructorInfo.ElementName, !miniGame.Learned,
                           label ? label->sceneObject : Ref<SceneObject>(), QuorvaneSceneLaunchSource::Words);
        if (data->MinigameIcoSceneObject) {
            const Ref<SceneObject> icon = Instantiate(data->MinigameIcoSceneObject, buttonPart, true);
            const Vector3 at = data->MinigameIcoPosition;
            icon->transform->SetLocalPosition({at.x, at.y, at.z - 1});
            // A game that the table does not know shows the first record's holder with no icon; only this copy
            // is hidden, never the shared template.
            if (!showIcon) icon->SetActive(false);
        }
    } else {
        // The holder is still scaled and returned, so the slot is filled, but it has neither a
        // button nor an icon.
        Log::Error(fmt::format("The words theme knows no game \"{}\"", miniGame.MinigameName));
    }
    holder->transform->SetLocalScale(kHolderScale);
    return holder;
}

FactorySpawnerWordsTheme::FactorySpawnerWordsTheme(const IServiceLocator& locator)
    : creatorHolder(locator.GetService<ICreatorHolderWords>()),
      creatorLiveLetter(locator.GetService<ICreatorLiveLetter>()),
      creatorMinigame(locator.GetService<ICreatorMinigameWords>()),
      creatorHolderCrossPromo(locator.GetService<ICreatorHolderCrossPromo>()) {}

Ref<SceneObject> FactorySpawnerWordsTheme::CreatorHolder(TypePosition typeHolder, const GameFlowMinigameInfo& game) {
    return creatorHolder->GetElement(typeHolder, game);
}

Ref<SceneObject> FactorySpawnerWordsTheme::CreatorMiniGame(const GameFlowMinigameInfo& game, Ref<SceneObject> holder) {
    return creatorMinigame->GetElement(game, std::move(holder));
}

Ref<SceneObject> FactorySpawnerWordsTheme::CreatorLiveLetter(const std::string& name) {
    return creatorLiveLetter->GetLetter(name);
}

Ref<SceneObject> FactorySpawnerWordsTheme::CreatorCrossPromo(int) { return creatorHolderCrossPromo->GetCrossPromo(); }

// Only these two creators depend on the whole element. The letter creator gets the name with each
// call, and the cross-promo creator needs nothing from the element.
void FactorySpawnerWordsTheme::RefreshConstructorInfo(const GameFlowLearningElementInfo& element) {
    creatorHolder->RefreshConstructorInfo(element);
    creatorMinigame->RefreshConstructorInfo(element);
}

// Placing.

void SetterPositionElementWordsTheme::RefreshElementParams(const GameFlowLearningElementInfo& element,
                                                           Ref<Transform> root) {
    constructorInfo = element;
    parent = std::move(root);
}

// Cells run down a column of two and then to the next column on the right. Index 5 is column 2,
// row 1, so it lies at x = 2 * step.x and y = -step.y.
Vector3 SetterPositionElementWordsTheme::Cell(int index) const {
    const Vector2 step = wordsThemeSettings->VisualSettings.OffsetBetweenSquare;
    return {step.x * static_cast<float>(index / 2), -step.y * static_cast<float>(index % 2), positionElementsZ};
}

void SetterPositionElementWordsTheme::SetterPosition(TypePosition type, Ref<Transform> element, int index) {
    if (!element) return;
    // The parent is set before the position because the offsets below are local to the element's
    // root; in the other order they would be measured from the old parent.
    element->SetParent(parent, true);
    switch (type) {
        case TypePosition::crossPromo:
        case TypePosition::letter:
        case TypePosition::minigameSquare: return element->SetLocalPosition(Cell(index));
        // A wide holder is shifted half a step to the right, midway between its own column and the
        // next. With a step of 10, index 2 gives x = 10 + 5 = 15.
        case TypePosition::minigameRentagleLeft:
            return element->SetLocalPosition(
                Cell(index) + Vector3{wordsThemeSettings->VisualSettings.OffsetBetweenSquare.x * 0.5f, 0, 0});
        case TypePosition::minigameRentagleRight: return;
        default: throw RangeError("typePosition");
    }
}

SpawnerElementsWordsTheme::SpawnerElementsWordsTheme(const IServiceLocator& locator)
    : factory(locator.GetService<IFactorySpawnerWordsTheme>()),
      setterPositionElement(locator.GetService<ISetterPositionElement>()) {}

// Has to run before the first GetElement of each element. Without the reset to 0 the counter would
// go on from the previous element, and the first games of the new one would be skipped.
void SpawnerElementsWordsTheme::RefreshElementParams(const GameFlowLearningElementInfo& element,
                                                     Ref<Transform> parent) {
    constructorInfo = element;
    setterPositionElement->RefreshElementParams(element, std::move(parent));
    factory->RefreshConstructorInfo(element);
    numberMiniGame = 0;
}

// The index chooses only the cell, while numberMiniGame chooses the game. The letter in slot 0
// uses up no game, so the holder in slot 1 shows Minigames[0].
Ref<SceneObject> SpawnerElementsWordsTheme::GetElement(TypePosition typePosition, int index) {
    switch (typePosition) {
        case TypePosition::crossPromo: {
            const Ref<SceneObject> place = factory->CreatorCrossPromo(index);
            setterPositionElement->SetterPosition(TypePosition::crossPromo, place->transform, index);
            return place;
        }
        case TypePosition::letter: {
            const Ref<SceneObject> letter = factory->CreatorLiveLetter(constructorInfo.ElementName);
            // The letter is placed in cell 0 whatever index it was asked for, as its slot heads
            // the list.
            if (letter) setterPositionElement->SetterPosition(TypePosition::minigameSquare, letter->transform, 0);
            return letter;
        }
        case TypePosition::minigameSquare:
        case TypePosition::minigameRentagleLeft: {
            // More game slots than games is allowed: the surplus ones return an empty reference,
            // which SpawnElements drops.
            if (numberMiniGame >= static_cast<int>(constructorInfo.Minigames.size())) return {};
            const GameFlowMinigameInfo& game = constructorInfo.Minigames[static_cast<std::size_t>(numberMiniGame)];
            const Ref<SceneObject> holder = factory->CreatorHolder(typePosition, game);
            const Ref<SceneObject> made = factory->CreatorMiniGame(game, holder);
            setterPositionElement->SetterPosition(typePosition, made->transform, index);
            ++numberMiniGame;
            return made;
        }
        // The right half of a wide holder makes no object and leaves the game counter alone, since
        // the left half already stands for the game.
        case TypePosition::minigameRentagleRight: return {};
        default: throw RangeError("typePosition");
    }
}

// Lists the letter, then one square per game, and lets the rules fill up the rest. An element with
// six games hands them a count of 7.
std::vector<TypePosition> CreatorListTypeElementWordsTheme::GetPositionsTypeElements(
    const GameFlowLearningElementInfo& element) const {
    std::vector<TypePosition> list{TypePosition::letter};
    list.insert(list.end(), element.Minigames.size(), TypePosition::minigameSquare);
    SpawnCrossPromoDontHaveBigIcon rules;
    const int count = static_cast<int>(list.size());
    const int available = mapCrossPromoManager ? mapCrossPromoManager->AmountAvailableCrossPromo() : 0;
    // Icons are used only if there are enough for all that this count needs; with two needed and
    // one available the interactive filling is chosen. A missing manager counts as none available,
    // which still passes when none are needed.
    if (available - rules.AmountNeedIcons(count) >= 0) {
        rules.AddCrossPromo(count, std::nullopt, list);
    } else {
        rules.AddInteractive(count, std::nullopt, list);
    }
    return list;
}

// The game button.

void WordsMinigamesButton::Initialize(SceneName scene, int gameIndex, int elementIndex, const std::string& fullName,
                                      bool firstInLevel, const std::string& element, bool isNewGame,
                                      Ref<SceneObject> newLabel, QuorvaneSceneLaunchSource launcher) {
    sceneName = scene;
    minigameIndex = gameIndex;
    learningElementIndex = elementIndex;
    fullNameMinigame = fullName;
    isFirstMinigameInLevel = firstInLevel;
    learningElement = element;
    isNew = isNewGame;
    newSceneObject = std::move(newLabel);
    sceneLauncher = launcher;
    // Only a name with a colon carries additional parameters; for the others the optional stays
    // empty and StartMinigame sends an empty string.
    if (fullNameMinigame.find(':') != std::string::npos)
        additionalParameters = QuorvaneSceneUtilities::GetSceneAdditionals(fullNameMinigame);
    UpdateNewSceneObject(isNew);
}

void WordsMinigamesButton::UpdateNewSceneObject(bool show) {
    if (newSceneObject) newSceneObject->SetActive(show);
}

// Everything the scene needs was stored by Initialize, so that has to run before the button can be
// pressed.
void WordsMinigamesButton::StartMinigame() {
    Sounds::PlayClick();
    App::Navigator().LoadScene(std::make_shared<WordsMinigameSceneParameters>(
        sceneName, fullNameMinigame, learningElement, additionalParameters.value_or(""), sceneLauncher,
        learningElementIndex, minigameIndex, isFirstMinigameInLevel));
}

namespace SetterDataMinigames {

// Overwrites both the name and the name list of each record with its position in the table, so the
// fourth record becomes "3" in both.
void SetterData(MapMain::MinigamesData& data) {
    for (std::size_t i = 0; i < data.MinigamesDatas.size(); ++i) {
        data.MinigamesDatas[i].MinigameName = std::to_string(i);
        data.MinigamesDatas[i].MinigameNameList = {std::to_string(i)};
    }
}

ColorEnumWordsTheme SetterColor() {
    // The upper bound is one past Yellow so that Yellow can be drawn too. The cast relies on the
    // values between the two being colours as well.
    return static_cast<ColorEnumWordsTheme>(Random::Range(static_cast<int>(ColorEnumWordsTheme::DarkBlue),
                                                          static_cast<int>(ColorEnumWordsTheme::Yellow) + 1));
}

}  // namespace SetterDataMinigames

// The constructor.

void WordsThemeContentConstructor::Describe(Type<WordsThemeContentConstructor>& type) {
    type.Base<MapContentConstructor>()
        .Field("controllerLiveLetters", &WordsThemeContentConstructor::controllerLiveLetters)
        .Field("colorsHolder", &WordsThemeContentConstructor::colorsHolder);
}

void WordsThemeContentConstructor::Initialize(const GameFlowConstructInformation& flow,
                                              std::shared_ptr<MapMain::MinigamesData> games,
                                              std::shared_ptr<MapSettings> settings,
                                              Ref<UniversalMapCrossPromoManager> crossPromo,
                                              std::shared_ptr<ICalculationPositionCameraAnchor> anchor) {
    // The settings, games and cross-promo manager are passed as copies because they are used again
    // below; only the anchor can be moved.
    MapContentConstructor::Initialize(flow, games, settings, crossPromo, std::move(anchor));
    if (controllerLiveLetters) controllerLiveLetters->Initialize(*this);
    wordsThemeSettings = std::dynamic_pointer_cast<WordsThemeSettings>(settings);
    // The cast gives null for settings of another theme, and the visual settings are dereferenced
    // both here and for each element, so the map stops at once instead.
    if (!wordsThemeSettings) throw ArgumentError("The words theme's settings are no words theme settings");
    mapCrossPromoManager = std::move(crossPromo);

    serviceLocator = std::make_shared<ServiceLocator>();
    ServiceLocator& locator = *serviceLocator;
    const WordsThemeVisualSettings& look = wordsThemeSettings->VisualSettings;
    locator.Register<ICreatorHolderWords>(
        std::make_shared<CreatorHolderWords>(look.squareHolder, look.rectangleHolder, colorsHolder, games));
    locator.Register<ICreatorLiveLetter>(std::make_shared<CreatorLetterWord>());
    locator.Register<ICreatorMinigameWords>(std::make_shared<CreatorMinigameWords>(games, settings));
    locator.Register<ICreatorHolderCrossPromo>(std::make_shared<CreatorCrossPromoWords>(wordsThemeSettings));
    // Order matters from here: the factory fetches its four creators in its constructor, and the
    // spawner fetches the factory and the placer in its own, so each must already be registered.
    locator.Register<IFactorySpawnerWordsTheme>(std::make_shared<FactorySpawnerWordsTheme>(locator));
    locator.Register<ISetterPositionElement>(std::make_shared<SetterPositionElementWordsTheme>(wordsThemeSettings));
    locator.Register<ISpawnerElements>(std::make_shared<SpawnerElementsWordsTheme>(locator));
    spawnerElements = locator.GetService<ISpawnerElements>();
    parentElement = SceneObject::Create("Elements", transform)->transform;
}

// Only the games are returned, in slot order; letters and cross-promo places leave through events
// instead. The slot number counts every slot, so one that yields nothing still keeps its cell and
// the later ones do not move up.
std::vector<Ref<SceneObject>> WordsThemeContentConstructor::SpawnElements(const std::vector<TypePosition>& slots,
                                                                          const GameFlowLearningElementInfo& element) {
    std::vector<Ref<Transform>> places;
    std::vector<Ref<SceneObject>> games;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const int index = static_cast<int>(i);
        switch (slots[i]) {
            case TypePosition::crossPromo:
                if (const Ref<SceneObject> place = spawnerElements->GetElement(slots[i], index))
                    places.push_back(place->transform);
                break;
            case TypePosition::letter:
                if (const Ref<SceneObject> letter = spawnerElements->GetElement(slots[i], index))
                    eventNewLetter.Raise(letter->transform);
                break;
            case TypePosition::minigameSquare:
            case TypePosition::minigameRentagleLeft:
                if (const Ref<SceneObject> game = spawnerElements->GetElement(slots[i], index)) games.push_back(game);
                break;
            default: break;
        }
    }
    // Raised once per element, even with no places, and only after all slots are filled, so a
    // listener gets the whole set together.
    newIslandCrossPromo.Raise(places, element.ElementGlobalIndex);
    return games;
}

Ref<ElementContentVisual> WordsThemeContentConstructor::GenerateElementContent(
    const GameFlowLearningElementInfo& element) {
    const WordsThemeVisualSettings& look = wordsThemeSettings->VisualSettings;
    const Ref<SceneObject> root = SceneObject::Create(fmt::format("element_{}", element.ElementGlobalIndex));
    const Ref<ElementContentVisual> visual = root->AddComponent<ElementContentVisual>();
    const float x = root->transform->Position().x;
    const CreatorListTypeElementWordsTheme slotsOf(mapCrossPromoManager);
    // Gives the spawner this element and its root as parent, and has to come before SpawnElements,
    // which relies on both.
    spawnerElements->RefreshElementParams(element, root->transform);
    root->transform->SetLocalPosition({x, look.OffsetBetweenFirstLevels.y, 0});
    // Half the screen less the pagination margin: a width of 2048 gives 1024 - kPaginationIndent.
    const float indent = ScreenWidth() * 0.5f - kPaginationIndent;

    const std::vector<TypePosition> slots = slotsOf.GetPositionsTypeElements(element);
    const std::vector<Ref<SceneObject>> games = SpawnElements(slots, element);

    // Two slots share a column, so an odd count is rounded up: seven slots take four columns, and
    // the gap to the next island is added once.
    const float length =
        look.OffsetBetweenSquare.x * std::ceil(static_cast<float>(slots.size()) / 2) + look.OffsetBetweenIsland.x;
    // On the game the theme last opened when it is here, else the first game; an element without games has its root.
    Ref<SceneObject> anchor = games.empty() ? root : games.front();
    if (const ProgressPtr progress = GameFlow::GetGameFlowProgressContainer()) {
        // The same index fits both lists because the spawner uses up the games in order and each
        // one made is appended. The second bound covers the case of fewer buttons than games.
        for (std::size_t i = 0; i < element.Minigames.size() && i < games.size(); ++i) {
            if (element.Minigames[i].MinigameGlobalIndex == progress->lastElementPlay) anchor = games[i];
        }
    }
    std::vector<Ref<MapMain::UniversalMapInteractiveUnit>> units;
    for (const Ref<SceneObject>& game : games) {
        // A game without an interactive unit is left out, so this list can be shorter than the
        // games and must not be indexed alongside them.
        if (const auto unit = game->GetComponentInChildren<MapMain::UniversalMapInteractiveUnit>(true))
            units.push_back(unit);
    }
    visual->Initialize(length, anchor, element, std::move(units), indent);
    root->transform->SetParent(parentElement, true);
    return visual;
}

// The sister apps' icons.

void WordsThemeCrossPromoManager::Describe(Type<WordsThemeCrossPromoManager>& type) {
    type.Field("contentConstructor", &WordsThemeCrossPromoManager::contentConstructor);
}

// Links the icons to the life of the islands: the constructor's event brings the places of a new
// element, and the visualizer's event tells when an element is deleted. Either source may be
// missing, and then its subscription is skipped.
void WordsThemeCrossPromoManager::Initialize(std::shared_ptr<MapSettings> settings, IMapContentVisualizer* visualizer) {
    NewUniversalSpawnCrossPromo::Initialize(settings, visualizer);
    wordsThemeSettings = std::dynamic_pointer_cast<WordsThemeSettings>(settings);
    SetScaleIcons(kIconScale);
    if (contentConstructor) contentConstructor->newIslandCrossPromo.Add(this, &NewUniversalSpawnCrossPromo::NewIsland);
    if (visualizer) visualizer->deleteElement.Add(this, &NewUniversalSpawnCrossPromo::DeleteIsland);
}

// Settings of another theme or a missing frame template give an empty object instead, which is
// scaled like a real frame so that the icons inside keep the same size.
Ref<Transform> WordsThemeCrossPromoManager::CreateHolder() {
    const Ref<SceneObject> frame = wordsThemeSettings && wordsThemeSettings->VisualSettings.crossPromo
                                       ? Instantiate(wordsThemeSettings->VisualSettings.crossPromo)
                                       : SceneObject::Create("CrossPromo");
    frame->transform->SetLocalScale(kHolderScale);
    return frame->transform;
}

}  // namespace Zelk::Quorvane::Games::UniversalMap
