#pragma once

// The alphabet theme: one coloured island a letter, with the letter character at its left and the letter's games on
// round holders that zigzag up and down, the game launched last in the theme on a special holder.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/maps/theme/live_letters.h"
#include "app/maps/universal/content.h"
#include "app/maps/universal/cross_promo.h"
#include "app/maps/universal/paths/elements.h"
#include "engine/base/event.h"

namespace Zelk::Quorvane::Games::UniversalMap {

enum class TypeIsland { Green = 0, Yellow = 1, Blue = 2, Pink = 3 };

/// One island design: its colour, its background strip, the shadow of the active holder and the holders to pick from.
struct DatabaseIsland {
    TypeIsland colorIsland = TypeIsland::Green;
    Ref<SceneObject> backGroundIsland;
    Ref<SceneObject> ShadowActiveGame;
    std::vector<Ref<SceneObject>> holdersIsland;

    static void Describe(Type<DatabaseIsland>& type);
};

struct AlphabetThemeVisualSettings {
    Vector2 OffsetBetweenFirstLevels;
    Vector2 OffsetBetweenIsland;
    Vector2 OffsetBetweenCircle;
    Ref<SceneObject> ActiveGame;
    Ref<SceneObject> CrossPromo;
    Ref<SceneObject> ShadowLetter;
    Ref<SceneObject> StarPlayGame;
    Ref<SceneObject> StarDontPlayGame;
    std::vector<DatabaseIsland> dataBaseIslands;

    static void Describe(Type<AlphabetThemeVisualSettings>& type);
};

class AlphabetThemeSettings final : public MapSettings {
public:
    AlphabetThemeVisualSettings VisualSettings;

    static void Describe(Type<AlphabetThemeSettings>& type);
};

/// The parts of a background strip: the code stretches `Back` and moves `Transition`.
class AlphabetStructureBackIsland final : public Behaviour {
public:
    Ref<Transform> Transition;
    Ref<Transform> Back;
    Ref<Transform> Details;

    static void Describe(Type<AlphabetStructureBackIsland>& type);
};

/// Names the part of a holder that becomes the game's button.
class AlphabetStructureHolder final : public Behaviour {
public:
    Ref<Transform> HolderMiniGame;

    static void Describe(Type<AlphabetStructureHolder>& type);
};

/// Designers' records on the promotion frame; nothing reads them.
struct ElementsCrossPromo {
    int Type = 0;
    Ref<SceneObject> SceneObject;

    static void Describe(::Zelk::Type<ElementsCrossPromo>& type);
};

class StructureCrossPromoAlphabet final : public Behaviour {
public:
    std::vector<ElementsCrossPromo> ListShadown;

    static void Describe(Type<StructureCrossPromoAlphabet>& type);
};

/// Which letters an island colour may not carry, so that a letter never vanishes into its own background.
class IFilterColorIslandAndLetter {
public:
    virtual ~IFilterColorIslandAndLetter() = default;
    bool CanLetterStayInIsland(const std::string& letter, TypeIsland colour) const;

protected:
    std::map<TypeIsland, std::vector<std::string>> forbidden;
};

class FilterColorIslandAndLetterEN final : public IFilterColorIslandAndLetter {
public:
    FilterColorIslandAndLetterEN();
};

class FilterColorIslandAndLetterRU final : public IFilterColorIslandAndLetter {
public:
    FilterColorIslandAndLetterRU();
};

class ICreatorHolderAlphabet {
public:
    virtual ~ICreatorHolderAlphabet() = default;
    virtual Ref<SceneObject> GetElement(const DatabaseIsland& design, bool isActiveGame) = 0;
    virtual void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) = 0;
};

class ICreatorMinigameAlphabet {
public:
    virtual ~ICreatorMinigameAlphabet() = default;
    virtual Ref<SceneObject> GetElement(const GameFlowMinigameInfo& game, Ref<SceneObject> holder) = 0;
    virtual void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) = 0;
};

class ICreatorBackIsland {
public:
    virtual ~ICreatorBackIsland() = default;
    virtual Ref<SceneObject> GetElement(const DatabaseIsland& design, Ref<Transform> island, float length) = 0;
    virtual void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) = 0;
};

class ICreatorHolderCrossPromoAlphabet {
public:
    virtual ~ICreatorHolderCrossPromoAlphabet() = default;
    virtual Ref<SceneObject> GetCrossPromo(const DatabaseIsland& design) = 0;
};

class IFactorySpawnerAlphabetTheme {
public:
    virtual ~IFactorySpawnerAlphabetTheme() = default;
    virtual Ref<SceneObject> CreatorHolder(const DatabaseIsland& design, bool isActiveGame) = 0;
    virtual Ref<SceneObject> CreatorMiniGame(const GameFlowMinigameInfo& game, Ref<SceneObject> holder) = 0;
    virtual Ref<SceneObject> CreatorLiveLetter(const std::string& name) = 0;
    virtual Ref<SceneObject> CreatorBackIsland(const DatabaseIsland& design, Ref<Transform> parent, float length) = 0;
    virtual Ref<SceneObject> CreatorCrossPromo(const DatabaseIsland& design) = 0;
    virtual void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) = 0;
};

class ISpawnerElementsAlphabet : public ISpawnerElements {
public:
    virtual Ref<SceneObject> SpawnBackIsland(float length) = 0;
};

class CreatorHolderAlphabet final : public ICreatorHolderAlphabet {
public:
    static constexpr Vector3 kHolderScale{1.2f, 1.2f, 1};
    static constexpr Vector3 kShadowPosition{0, -15, 0};

    explicit CreatorHolderAlphabet(std::shared_ptr<AlphabetThemeSettings> settings) : settings(std::move(settings)) {}
    Ref<SceneObject> GetElement(const DatabaseIsland& design, bool isActiveGame) override;
    void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) override { constructorInfo = element; }

private:
    std::shared_ptr<AlphabetThemeSettings> settings;
    GameFlowLearningElementInfo constructorInfo;
};

/// The letter character of an island, a little smaller, standing at the island's left on its shadow.
class CreatorLetterAlphabet final : public CreatorLetter {
public:
    static constexpr Vector3 kLetterScale{0.85f, 0.85f, 1};

    explicit CreatorLetterAlphabet(std::shared_ptr<AlphabetThemeSettings> settings) : settings(std::move(settings)) {}
    Ref<SceneObject> GetLetter(const std::string& name) override;

    Vector3 localPositionLetter{-150, -300, 0};

protected:
    void SetSize(const Ref<Transform>& character) override { character->SetLocalScale(kLetterScale); }
    void SetLocalPosition(const Ref<Transform>& character) override {
        character->SetLocalPosition(localPositionLetter);
    }

private:
    std::shared_ptr<AlphabetThemeSettings> settings;
};

class CreatorMiniGameAlphabet final : public ICreatorMinigameAlphabet {
public:
    static constexpr Vector3 kBadgePosition{100, -132, -5};
    static constexpr Vector3 kIconPosition{0, 0, -3};
    static constexpr Vector3 kIconScale{0.85f, 0.85f, 1};

    CreatorMiniGameAlphabet(std::shared_ptr<MapMain::MinigamesData> minigamesData,
                            std::shared_ptr<AlphabetThemeSettings> mapSettings)
        : minigamesData(std::move(minigamesData)), mapSettings(std::move(mapSettings)) {}
    Ref<SceneObject> GetElement(const GameFlowMinigameInfo& game, Ref<SceneObject> holder) override;
    void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) override { constructorInfo = element; }

private:
    std::shared_ptr<MapMain::MinigamesData> minigamesData;
    std::shared_ptr<AlphabetThemeSettings> mapSettings;
    GameFlowLearningElementInfo constructorInfo;
};

/// The island's coloured strip, stretched to the island's length; the last island's runs on further.
class CreatorBackIslandAlphabet final : public ICreatorBackIsland {
public:
    static constexpr Vector3 kStripPosition{0, 13, 135};
    static constexpr float kStripShift = 170;
    static constexpr float kLastShift = 500;
    static constexpr float kTransitionGap = 200;
    /// The band's corner radius, and how far right of its pivot the wave of its start reaches, in their own units.
    static constexpr float kBandCorner = 140;
    static constexpr float kWaveReach = 480;
    static constexpr float kWaveOverlap = 40;

    explicit CreatorBackIslandAlphabet(int indexLastIsland) : indexLastIsland(indexLastIsland) {}
    Ref<SceneObject> GetElement(const DatabaseIsland& design, Ref<Transform> island, float length) override;
    void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) override { constructorInfo = element; }

    int indexLastIsland = 0;
    float addSizeLastIsland = 1000.0f;

private:
    GameFlowLearningElementInfo constructorInfo;
};

class CreatorCrossPromoAlphabet final : public ICreatorHolderCrossPromoAlphabet {
public:
    explicit CreatorCrossPromoAlphabet(std::shared_ptr<AlphabetThemeSettings> settings)
        : settings(std::move(settings)) {}
    Ref<SceneObject> GetCrossPromo(const DatabaseIsland& design) override;

private:
    std::shared_ptr<AlphabetThemeSettings> settings;
};

class FactorySpawnerAlphabetTheme final : public IFactorySpawnerAlphabetTheme {
public:
    explicit FactorySpawnerAlphabetTheme(const IServiceLocator& locator);
    Ref<SceneObject> CreatorHolder(const DatabaseIsland& design, bool isActiveGame) override;
    Ref<SceneObject> CreatorMiniGame(const GameFlowMinigameInfo& game, Ref<SceneObject> holder) override;
    Ref<SceneObject> CreatorLiveLetter(const std::string& name) override;
    Ref<SceneObject> CreatorBackIsland(const DatabaseIsland& design, Ref<Transform> parent, float length) override;
    Ref<SceneObject> CreatorCrossPromo(const DatabaseIsland& design) override;
    void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) override;

private:
    std::shared_ptr<ICreatorHolderAlphabet> creatorHolder;
    std::shared_ptr<ICreatorLiveLetter> creatorLiveLetter;
    std::shared_ptr<ICreatorMinigameAlphabet> creatorMinigameAlphabet;
    std::shared_ptr<ICreatorBackIsland> creatorBack;
    std::shared_ptr<ICreatorHolderCrossPromoAlphabet> creatorCrossPromo;
};

/// Puts every object of an island under it: the letter and the games zigzag, the promotion places above the odd
/// columns.
class SetterPositionElementAlphabetTheme final : public ISetterPositionElement {
public:
    static constexpr float kCrossPromoY = 440;

    explicit SetterPositionElementAlphabetTheme(std::shared_ptr<AlphabetThemeSettings> settings)
        : alphabetThemeSettings(std::move(settings)) {}
    void SetterPosition(TypePosition type, Ref<Transform> element, int index) override;
    void RefreshElementParams(const GameFlowLearningElementInfo& element, Ref<Transform> parent) override;
    /// Where an object of that kind and number stands on its island.
    Vector3 PositionOf(TypePosition type, int index) const;

    float positionElementsZ = 95;

private:
    GameFlowLearningElementInfo constructorInfo;
    Ref<Transform> parent;
    std::shared_ptr<AlphabetThemeSettings> alphabetThemeSettings;
};

class SpawnerElementsAlphabetTheme final : public ISpawnerElementsAlphabet {
public:
    SpawnerElementsAlphabetTheme(const IServiceLocator& locator, std::shared_ptr<AlphabetThemeSettings> settings);
    Ref<SceneObject> GetElement(TypePosition type, int index) override;
    void RefreshElementParams(const GameFlowLearningElementInfo& element, Ref<Transform> parent) override;
    Ref<SceneObject> SpawnBackIsland(float length) override;
    /// The design of an island: its turn in the list, or the next one when the filter forbids its letter there.
    void SetterNewDataIsland(const GameFlowLearningElementInfo& element);
    const DatabaseIsland* DataIsland() const { return dataIsland; }

    int indexActiveGame = 0;
    int addedNumberDataIsland = 0;

private:
    GameFlowLearningElementInfo constructorInfo;
    std::shared_ptr<IFactorySpawnerAlphabetTheme> factory;
    std::shared_ptr<ISetterPositionElement> setterPositionElement;
    std::shared_ptr<AlphabetThemeSettings> settings;
    std::unique_ptr<IFilterColorIslandAndLetter> filterColorIsland;
    const DatabaseIsland* dataIsland = nullptr;
    Ref<Transform> parentIslandElement;
    int numberMiniGame = 0;
};

/// The slot kinds of an island: its letter, then one game after another.
class CreatorListTypeElementAlphabetTheme {
public:
    static std::vector<TypePosition> GetPositionsTypeElements(const GameFlowLearningElementInfo& element);
};

/// One game of the alphabet theme; every game launches, and the launch makes it the theme's active game.
class AlphabetMinigamesButton final : public MinigamesButton {
public:
    SceneName sceneName = SceneName::None;
    std::string fullMinigameName;
    std::string additionalParameters;
    int minigameIndex = 0;
    int learningElementIndex = 0;
    std::string learningElement;
    bool isFirstMinigameInLevel = false;
    QuorvaneSceneLaunchSource sceneLauncher = QuorvaneSceneLaunchSource::Alphabet;

    void Initialize(SceneName scene, int gameIndex, int elementIndex, const std::string& fullName, bool firstInLevel,
                    const std::string& element, QuorvaneSceneLaunchSource launcher);
    void ClickOnGame() override { StartMinigame(); }
    void StartMinigame();
};

/// Builds the alphabet theme's islands.
class AlphabetThemeContentConstructor final : public MapContentConstructor, public IHasLiveLetter {
public:
    static constexpr float kPaginationIndent = 550;

    Ref<MapMain::ControllerLiveLetters> controllerLiveLetters;
    std::shared_ptr<AlphabetThemeSettings> alphabetThemeSettings;
    std::shared_ptr<ServiceLocator> serviceLocator;
    std::shared_ptr<ISpawnerElementsAlphabet> spawnerElements;
    Ref<Transform> parentElement;
    Event<const std::vector<Ref<Transform>>&, int> newIslandCrossPromo;

    using MapContentConstructor::Initialize;
    void Initialize(const GameFlowConstructInformation& gameFlowInfo,
                    std::shared_ptr<MapMain::MinigamesData> minigamesDataStorage,
                    std::shared_ptr<MapSettings> constructorSettings,
                    Ref<UniversalMapCrossPromoManager> mapCrossPromoManager) override;

    static void Describe(Type<AlphabetThemeContentConstructor>& type);

protected:
    Ref<ElementContentVisual> GenerateElementContent(const GameFlowLearningElementInfo& constructorInfo) override;
};

/// The alphabet theme's sister-app icons: small, above the holders, and no place-holder where none is free.
class AlphabetThemeCrossPromoManager final : public NewUniversalSpawnCrossPromo {
public:
    static constexpr Vector3 kIconScale{0.22f, 0.22f, 1};
    static constexpr Vector3 kHolderScale{1.4f, 1.4f, 1};

    Ref<AlphabetThemeContentConstructor> contentConstructor;
    std::shared_ptr<AlphabetThemeSettings> alphabetThemeSettings;

    using NewUniversalSpawnCrossPromo::Initialize;
    void Initialize(std::shared_ptr<MapSettings> settings, IMapContentVisualizer* visualizer) override;
    Ref<Transform> CreateHolder() override;
    Ref<Transform> SpawnPlug() override { return SceneObject::Create()->transform; }

    static void Describe(Type<AlphabetThemeCrossPromoManager>& type);
};

}  // namespace Zelk::Quorvane::Games::UniversalMap
