/*
 * Declares the pieces that turn one learning element into the scene objects of a word.
 * WordsThemeContentConstructor holds a spawner; the spawner holds a factory and a position setter,
 * and the factory passes each kind of object to its own creator. The current element is shared by
 * copy: RefreshElementParams and RefreshConstructorInfo hand it down, so they have to run before
 * the objects of a new word are asked for, or the creators still hold the previous word. The list
 * of slots decides the order, and a slot's place in that list is the index from which its position
 * follows.
 */
#pragma once

// The words theme: every word of its flow is a grid of two rows, a letter character first and then one coloured
// holder a game, each with the game's icon, the name of its character, a "new" label until the game is played and a
// button that launches it.

#include <memory>
#include <string>
#include <vector>

#include "app/core/flow/game_flow.h"
#include "app/maps/theme/live_letters.h"
#include "app/maps/universal/content.h"
#include "app/maps/universal/cross_promo.h"
#include "app/maps/universal/paths/elements.h"
#include "engine/render/material.h"
#include "engine/text/text_label.h"

namespace Zelk::Quorvane::Games::UniversalMap {

using GameFlow::ColorEnumWordsTheme;

struct WordsThemeVisualSettings {
    Vector2 OffsetBetweenSquare;
    Vector2 OffsetBetweenIsland;
    Vector2 OffsetBetweenFirstLevels;
    Ref<SceneObject> squareHolder;
    Ref<SceneObject> rectangleHolder;
    Ref<SceneObject> crossPromo;

    static void Describe(Type<WordsThemeVisualSettings>& type);
};

// The bootstrap passes settings around as MapSettings, so the parts of this theme that need
// VisualSettings have to reach this type by a cast. An asset of another settings type in the map's
// storage cannot serve them.
class WordsThemeSettings final : public MapSettings {
public:
    WordsThemeVisualSettings VisualSettings;

    static void Describe(Type<WordsThemeSettings>& type);
};

/// Names the parts of a holder template.
class WordsStructureHolder final : public Behaviour {
public:
    Ref<Transform> label;
    Ref<Transform> backIcon;
    Ref<TextLabel> textNameGame;
    Ref<Transform> holder;
    Ref<Transform> backgroundHolder;

    static void Describe(Type<WordsStructureHolder>& type);
};

/// The two materials of one holder colour.
struct ColorHolder {
    // An entry whose colour was never set stays None, so a search for a real colour passes over
    // it.
    ColorEnumWordsTheme Color = ColorEnumWordsTheme::None;
    // Shared pointers: a copied ColorHolder still points to the same two materials, and changing a
    // material in place shows through every copy.
    std::shared_ptr<Material> colorBackIcon;
    std::shared_ptr<Material> colorLabel;

    static void Describe(Type<ColorHolder>& type);
};

// A plain list, so a colour is found by searching it. Nothing in the type makes a colour unique or
// present, and code that looks one up has to cope with a missing entry.
class ColorsHolderWords final : public SettingsAsset {
public:
    std::vector<ColorHolder> Colors;

    static void Describe(Type<ColorsHolderWords>& type);
};

// Each method changes the given holder in place and returns nothing. Pass the structure of a
// holder that has already been made from its template, since painting the template itself would
// alter what later holders start from.
class IPaintedHolder {
public:
    virtual ~IPaintedHolder() = default;
    virtual void PaintHolder(WordsStructureHolder& structure, SceneName scene, ColorEnumWordsTheme colour) = 0;
    virtual void PaintMirrowin(WordsStructureHolder& structure, ColorEnumWordsTheme colour) = 0;
    virtual void PaintBoxes(WordsStructureHolder& structure) = 0;
    virtual void PaintPuzzles(WordsStructureHolder& structure, ColorEnumWordsTheme colour) = 0;
};

/// Paints a holder by its game: white is the main colour that the others are set against.
class PaintedHolderWhiteMain final : public IPaintedHolder {
public:
    explicit PaintedHolderWhiteMain(std::shared_ptr<ColorsHolderWords> colors) : colorsHolderWords(std::move(colors)) {}
    void PaintHolder(WordsStructureHolder& structure, SceneName scene, ColorEnumWordsTheme colour) override;
    void PaintMirrowin(WordsStructureHolder& structure, ColorEnumWordsTheme colour) override;
    void PaintBoxes(WordsStructureHolder& structure) override;
    void PaintPuzzles(WordsStructureHolder& structure, ColorEnumWordsTheme colour) override;

    std::shared_ptr<ColorsHolderWords> colorsHolderWords;

private:
    // Gives a pointer rather than a reference, so check it for null before reading its materials,
    // and do not keep it across a change to the Colors list it describes.
    const ColorHolder* White() const;
};

// Works in two steps: RefreshConstructorInfo sets the word, then GetElement is called for each of
// its games. GetElement receives just the slot type and the game, so anything about the word
// itself has to come from the refresh.
class ICreatorHolderWords {
public:
    virtual ~ICreatorHolderWords() = default;
    virtual Ref<SceneObject> GetElement(TypePosition typeHolder, const GameFlowMinigameInfo& miniGame) = 0;
    virtual void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) = 0;
};

// GetElement takes a holder that exists already, so a game's holder must be made before the game
// that goes into it.
class ICreatorMinigameWords {
public:
    virtual ~ICreatorMinigameWords() = default;
    virtual Ref<SceneObject> GetElement(const GameFlowMinigameInfo& miniGame, Ref<SceneObject> holder) = 0;
    virtual void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) = 0;
};

// The single door to the four creators, which lets the spawner work without knowing them. For a
// game slot the result of CreatorHolder is what CreatorMiniGame needs as its second argument.
class IFactorySpawnerWordsTheme {
public:
    virtual ~IFactorySpawnerWordsTheme() = default;
    virtual Ref<SceneObject> CreatorHolder(TypePosition typeHolder, const GameFlowMinigameInfo& miniGame) = 0;
    virtual Ref<SceneObject> CreatorMiniGame(const GameFlowMinigameInfo& miniGame, Ref<SceneObject> holder) = 0;
    virtual Ref<SceneObject> CreatorLiveLetter(const std::string& name) = 0;
    virtual Ref<SceneObject> CreatorCrossPromo(int index) = 0;
    virtual void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) = 0;
};

class CreatorHolderWords final : public ICreatorHolderWords {
public:
    CreatorHolderWords(Ref<SceneObject> holderSquare, Ref<SceneObject> holderRenctagle,
                       std::shared_ptr<ColorsHolderWords> colorsHolderWords,
                       std::shared_ptr<MapMain::MinigamesData> minigamesData);
    Ref<SceneObject> GetElement(TypePosition typeHolder, const GameFlowMinigameInfo& miniGame) override;
    // Keeps a copy, so a later change to the caller's element is not seen here until the next
    // refresh.
    void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) override { constructorInfo = element; }
    static void SetText(const std::string& text, const Ref<TextLabel>& label);

private:
    Ref<SceneObject> holderSquare;
    Ref<SceneObject> holderRenctagle;
    std::shared_ptr<ColorsHolderWords> colorsHolderWords;
    std::shared_ptr<MapMain::MinigamesData> minigamesData;
    GameFlowLearningElementInfo constructorInfo;
    // Held by value and without a default constructor, so it must be built in the initialiser list
    // from the colours. Members are initialised in the order of declaration, so this one comes
    // after colorsHolderWords. The constructor's parameter has the same name as that member: if it
    // is moved into the member first, reading it here would give the painter a null pointer.
    PaintedHolderWhiteMain paintedHolder;
};

class CreatorMinigameWords final : public ICreatorMinigameWords {
public:
    // Ten per cent larger across and up with the depth left at 1: a side of 200 units becomes 220.
    // The promotion holders have a constant of the same name with a different value, 1.15.
    static constexpr Vector3 kHolderScale{1.1f, 1.1f, 1};

    // Inside the initialisers the moved names are the parameters, not the members, so each member
    // takes over its argument's share of the ownership.
    CreatorMinigameWords(std::shared_ptr<MapMain::MinigamesData> minigamesData,
                         std::shared_ptr<MapSettings> mapSettings)
        : minigamesData(std::move(minigamesData)), mapSettings(std::move(mapSettings)) {}
    Ref<SceneObject> GetElement(const GameFlowMinigameInfo& miniGame, Ref<SceneObject> holder) override;
    void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) override { constructorInfo = element; }

private:
    std::shared_ptr<MapMain::MinigamesData> minigamesData;
    std::shared_ptr<MapSettings> mapSettings;
    GameFlowLearningElementInfo constructorInfo;
};

/// The word's letter character, smaller, a little below its cell's middle.
class CreatorLetterWord final : public CreatorLetter {
public:
    // Local to the letter's parent, so the letter keeps its place in the cell when the word as a
    // whole is moved.
    static constexpr Vector3 kLetterPosition{0, -200, 0};
    static constexpr Vector3 kLetterScale{0.6f, 0.6f, 1};

protected:
    // Both hooks write fixed local values and do not build on the present ones, so running them
    // again on the same character changes nothing.
    void SetSize(const Ref<Transform>& character) override { character->SetLocalScale(kLetterScale); }
    void SetLocalPosition(const Ref<Transform>& character) override { character->SetLocalPosition(kLetterPosition); }
};

class CreatorCrossPromoWords final : public ICreatorHolderCrossPromo {
public:
    explicit CreatorCrossPromoWords(std::shared_ptr<WordsThemeSettings> settings) : settings(std::move(settings)) {}
    // Makes a new object on each call, so ask once per promotion place; a second call leaves a
    // second object in the scene.
    Ref<SceneObject> GetCrossPromo() override { return SceneObject::Create("CrossPromo"); }

private:
    std::shared_ptr<WordsThemeSettings> settings;
};

class FactorySpawnerWordsTheme final : public IFactorySpawnerWordsTheme {
public:
    explicit FactorySpawnerWordsTheme(const IServiceLocator& locator);
    Ref<SceneObject> CreatorHolder(TypePosition typeHolder, const GameFlowMinigameInfo& miniGame) override;
    Ref<SceneObject> CreatorMiniGame(const GameFlowMinigameInfo& miniGame, Ref<SceneObject> holder) override;
    Ref<SceneObject> CreatorLiveLetter(const std::string& name) override;
    Ref<SceneObject> CreatorCrossPromo(int index) override;
    void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) override;

private:
    // Held through their interfaces, so one creator can be replaced without touching the others or
    // the spawner.
    std::shared_ptr<ICreatorHolderWords> creatorHolder;
    std::shared_ptr<ICreatorLiveLetter> creatorLiveLetter;
    std::shared_ptr<ICreatorMinigameWords> creatorMinigame;
    std::shared_ptr<ICreatorHolderCrossPromo> creatorHolderCrossPromo;
};

/// Two slots a column: even ones on the top row, odd ones a row below.
class SetterPositionElementWordsTheme final : public ISetterPositionElement {
public:
    explicit SetterPositionElementWordsTheme(std::shared_ptr<WordsThemeSettings> settings)
        : wordsThemeSettings(std::move(settings)) {}
    void SetterPosition(TypePosition type, Ref<Transform> element, int index) override;
    // Sets the parent and the element that later SetterPosition calls belong to, so it goes first
    // for each word.
    void RefreshElementParams(const GameFlowLearningElementInfo& element, Ref<Transform> parent) override;
    // With two slots a column, slots 0 and 1 share the first column, 2 and 3 the second, and slot
    // 5 is the lower one of the third.
    Vector3 Cell(int index) const;

    float positionElementsZ = 95;

private:
    GameFlowLearningElementInfo constructorInfo;
    Ref<Transform> parent;
    std::shared_ptr<WordsThemeSettings> wordsThemeSettings;
};

class SpawnerElementsWordsTheme final : public ISpawnerElements {
public:
    explicit SpawnerElementsWordsTheme(const IServiceLocator& locator);
    Ref<SceneObject> GetElement(TypePosition typePosition, int index) override;
    void RefreshElementParams(const GameFlowLearningElementInfo& element, Ref<Transform> parent) override;

private:
    GameFlowLearningElementInfo constructorInfo;
    std::shared_ptr<IFactorySpawnerWordsTheme> factory;
    std::shared_ptr<ISetterPositionElement> setterPositionElement;
    // A slot's index is not its game's index. With the letter in slot 0, slot 2 holds game 1, so
    // games need a count of their own, and it has to start from 0 again for each word.
    int numberMiniGame = 0;
};

/// The slots of a word: its letter, its games, and the promotion places that keep the columns full.
class CreatorListTypeElementWordsTheme {
public:
    explicit CreatorListTypeElementWordsTheme(Ref<UniversalMapCrossPromoManager> manager)
        : mapCrossPromoManager(std::move(manager)) {}
    // The order of the result matters as much as its content: the index of an entry becomes the
    // slot index used for spawning and placing.
    std::vector<TypePosition> GetPositionsTypeElements(const GameFlowLearningElementInfo& element) const;

    Ref<UniversalMapCrossPromoManager> mapCrossPromoManager;
};

/// One game of the words theme: every game launches, and an unplayed one wears the "new" label.
class WordsMinigamesButton final : public MinigamesButton {
public:
    SceneName sceneName = SceneName::None;
    std::string fullNameMinigame;
    std::optional<std::string> additionalParameters;
    std::string learningElement;
    int minigameIndex = 0;
    int learningElementIndex = 0;
    bool isFirstMinigameInLevel = false;
    QuorvaneSceneLaunchSource sceneLauncher = QuorvaneSceneLaunchSource::Words;
    bool isNew = false;
    Ref<SceneObject> newSceneObject;

    // Takes everything but additionalParameters, which has to be set separately and before the
    // first tap if the game needs it.
    void Initialize(SceneName scene, int gameIndex, int elementIndex, const std::string& fullName, bool firstInLevel,
                    const std::string& element, bool isNewGame, Ref<SceneObject> newLabel,
                    QuorvaneSceneLaunchSource launcher);
    // Goes straight to the launch with no check of progress, so a tap and a direct call to
    // StartMinigame do the same.
    void ClickOnGame() override { StartMinigame(); }
    void StartMinigame();
    void UpdateNewSceneObject(bool show);
};

/// Two operations over the game table that nothing in the app calls.
namespace SetterDataMinigames {
void SetterData(MapMain::MinigamesData& data);
ColorEnumWordsTheme SetterColor();
}  // namespace SetterDataMinigames

/// Builds the words theme's elements.
class WordsThemeContentConstructor final : public MapContentConstructor, public IHasLiveLetter {
public:
    // The camera engine adds an element's IndentPositionPagination to its x when a pagination pick
    // glides to it. An element at x 1000 that carries this value brings the camera to 1380.
    static constexpr float kPaginationIndent = 380;

    // The list is passed by reference, so a listener that needs it after the call must copy it.
    Event<const std::vector<Ref<Transform>>&, int> newIslandCrossPromo;
    Ref<MapMain::ControllerLiveLetters> controllerLiveLetters;
    std::shared_ptr<ColorsHolderWords> colorsHolder;
    // May be empty: the bootstrap accepts a map without a promotion manager and passes the empty
    // reference on.
    Ref<UniversalMapCrossPromoManager> mapCrossPromoManager;
    std::shared_ptr<WordsThemeSettings> wordsThemeSettings;
    // The spawner and the factory get nothing but a locator in their constructors, so whatever
    // they look up must be registered before they are made.
    std::shared_ptr<ServiceLocator> serviceLocator;
    std::shared_ptr<ISpawnerElements> spawnerElements;
    Ref<Transform> parentElement;

    // The bootstrap calls this once, after the promotion manager's Initialize and before the
    // visualizer receives this object. The parameter mapCrossPromoManager hides the member of that
    // name, so the member needs this-> in the body. The using line after it brings back the base
    // overloads that an override would hide.
    void Initialize(const GameFlowConstructInformation& gameFlowInfo,
                    std::shared_ptr<MapMain::MinigamesData> minigamesDataStorage,
                    std::shared_ptr<MapSettings> constructorSettings,
                    Ref<UniversalMapCrossPromoManager> mapCrossPromoManager,
                    std::shared_ptr<ICalculationPositionCameraAnchor> positionCameraAnchor) override;
    using MapContentConstructor::Initialize;

    static void Describe(Type<WordsThemeContentConstructor>& type);

protected:
    // The returned visual is what the camera code works with: it reads the element's position,
    // length, global index and camera anchor from it.
    Ref<ElementContentVisual> GenerateElementContent(const GameFlowLearningElementInfo& constructorInfo) override;

private:
    /// Makes the element's slots in order, announces its letter and its promotion places, and gives its games.
    std::vector<Ref<SceneObject>> SpawnElements(const std::vector<TypePosition>& slots,
                                                const GameFlowLearningElementInfo& element);
};

/// The words theme's sister-app icons, in the holders of its grid.
class WordsThemeCrossPromoManager final : public NewUniversalSpawnCrossPromo {
public:
    static constexpr Vector3 kIconScale{0.35f, 0.35f, 1};
    static constexpr Vector3 kHolderScale{1.15f, 1.15f, 1};

    Ref<WordsThemeContentConstructor> contentConstructor;
    std::shared_ptr<WordsThemeSettings> wordsThemeSettings;

    using NewUniversalSpawnCrossPromo::Initialize;
    // Runs before the content constructor's own Initialize, so what that method sets up, such as
    // its spawner, cannot be counted on here yet.
    void Initialize(std::shared_ptr<MapSettings> settings, IMapContentVisualizer* visualizer) override;
    Ref<Transform> CreateHolder() override;

    static void Describe(Type<WordsThemeCrossPromoManager>& type);
};

}  // namespace Zelk::Quorvane::Games::UniversalMap
