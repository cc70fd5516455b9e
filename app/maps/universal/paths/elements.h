#pragma once

// The pieces from which the path maps build an element of the learning flow: the slot kinds, a per-map locator of the
// objects that build elements, the creators of each kind of object, the spawner that places them, the game buttons
// and the idle bounce of the highlighted game.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "app/core/flow/construct_information.h"
#include "app/core/navigation/scene_name.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/maps/shared/minigames_data.h"
#include "app/maps/universal/map_settings.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/error.h"
#include "engine/base/event.h"
#include "engine/base/type_name.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::UniversalMap {

class UniversalContentAndPaginationLinker;

enum class TypePosition {
    islandName = 0,
    minigame = 1,
    lastOpenMiniGame = 2,
    crossPromo = 3,
    star = 4,
    interactive = 5,
    letter = 6,
    minigameSquare = 7,
    minigameRentagleLeft = 8,
    minigameRentagleRight = 9,
};

class IServiceLocator {
public:
    virtual ~IServiceLocator() = default;

    /// A second registration of one interface is an error.
    template <class T>
    void Register(std::shared_ptr<T> service) {
        if (!services_.emplace(std::type_index(typeid(T)), std::move(service)).second)
            throw ArgumentError(fmt::format("A service of type {} is registered already", UnqualifiedName(typeid(T))));
    }
    /// None when nothing is registered for T.
    template <class T>
    std::shared_ptr<T> GetService() const {
        const auto found = services_.find(std::type_index(typeid(T)));
        return found == services_.end() ? nullptr : std::static_pointer_cast<T>(found->second);
    }

protected:
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

/// One instance for each interface, filled by a content constructor in a fixed order.
class ServiceLocator final : public IServiceLocator {
public:
    void Reset() { services_.clear(); }
};

// What builds the objects of an element.

class ICreatorHolder {
public:
    virtual ~ICreatorHolder() = default;
    virtual Ref<SceneObject> GetElement(bool learned) = 0;
    virtual Ref<SceneObject> GetElementLastOpenGame(bool learned) = 0;
    virtual void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) = 0;
};

class ICreatorHolderCrossPromo {
public:
    virtual ~ICreatorHolderCrossPromo() = default;
    virtual Ref<SceneObject> GetCrossPromo() = 0;
};

class ICreatorIslandName {
public:
    virtual ~ICreatorIslandName() = default;
    virtual Ref<SceneObject> GetElement(int index) = 0;
    virtual void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) = 0;
};

class ICreatorLiveLetter {
public:
    virtual ~ICreatorLiveLetter() = default;
    virtual Ref<SceneObject> GetLetter(const std::string& name) = 0;
};

class ICreatorMiniGame {
public:
    virtual ~ICreatorMiniGame() = default;
    /// The object that the map places: the holder, or the map's wrapper around it.
    virtual Ref<SceneObject> GetElement(const GameFlowMinigameInfo& game, Ref<SceneObject> holder) = 0;
    virtual Ref<SceneObject> GetLastOpenElement(const GameFlowMinigameInfo& game, Ref<SceneObject> holder) = 0;
    virtual void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) = 0;
};

class ICreatorStar {
public:
    virtual ~ICreatorStar() = default;
    virtual Ref<SceneObject> GetStar(int levelIndex) = 0;
    virtual void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) = 0;
};

class IFactorySpawnerMapPath {
public:
    virtual ~IFactorySpawnerMapPath() = default;
    virtual Ref<SceneObject> CreatorIslandName(int index) = 0;
    virtual Ref<SceneObject> CreatorMiniGame(const GameFlowMinigameInfo& game) = 0;
    virtual Ref<SceneObject> CreatorLastOpenMiniGame(const GameFlowMinigameInfo& game) = 0;
    virtual Ref<SceneObject> CreatorStar(int levelIndex) = 0;
    virtual Ref<SceneObject> CreatorCrossPromo(int index) = 0;
    virtual void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) = 0;
};

class ISetterPositionElement {
public:
    virtual ~ISetterPositionElement() = default;
    /// Puts the object under the element and places it.
    virtual void SetterPosition(TypePosition type, Ref<Transform> element, int index) = 0;
    virtual void RefreshElementParams(const GameFlowLearningElementInfo& element, Ref<Transform> parent) = 0;
};

class ISpawnerElements {
public:
    virtual ~ISpawnerElements() = default;
    /// The new object, or none.
    virtual Ref<SceneObject> GetElement(TypePosition type, int index) = 0;
    virtual void RefreshElementParams(const GameFlowLearningElementInfo& element, Ref<Transform> parent) = 0;
};

class IBounceElement {
public:
    virtual ~IBounceElement() = default;
    virtual void Bounce() = 0;
};

/// A content constructor whose elements have letter characters; the letters' controller listens.
class IHasLiveLetter {
public:
    Event<Ref<Transform>> eventNewLetter;

    virtual ~IHasLiveLetter() = default;
};

/// The square holder of one game, in the learned or the unlearned look.
class CreatorHolder : public ICreatorHolder {
public:
    CreatorHolder(std::shared_ptr<Mesh> learnedMesh, std::shared_ptr<Material> learnedMaterial,
                  std::shared_ptr<Mesh> unlearnedMesh, std::shared_ptr<Material> unlearnedMaterial);
    Ref<SceneObject> GetElement(bool learned) override;
    Ref<SceneObject> GetElementLastOpenGame(bool learned) override { return GetElement(learned); }
    void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) override { constructorInfo = element; }

protected:
    GameFlowLearningElementInfo constructorInfo;
    std::shared_ptr<Mesh> learnedMesh;
    std::shared_ptr<Material> learnedMaterial;
    std::shared_ptr<Mesh> unlearnedMesh;
    std::shared_ptr<Material> unlearnedMaterial;
};

class CreatorHolderCrossPromo : public ICreatorHolderCrossPromo {
public:
    Ref<SceneObject> GetCrossPromo() override;
};

/// The panel with the element's name.
class CreatorIslandName : public ICreatorIslandName {
public:
    static constexpr float kLongNameLift = 50;

    CreatorIslandName(Ref<SceneObject> nameIslandTemplate, Ref<SceneObject> bonusTemplate);
    Ref<SceneObject> GetElement(int index) override;
    void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) override { constructorInfo = element; }
    /// The label of an element's kind: "Figures", "Family", "Numeral" or none.
    static std::string SetTextTypeIsland(const std::string& name);

protected:
    GameFlowLearningElementInfo constructorInfo;
    Ref<SceneObject> nameIslandTemplate;
    Ref<SceneObject> bonusTemplate;
};

/// A letter character wrapped in a parent object; the themes give it its size and place.
class CreatorLetter : public ICreatorLiveLetter {
public:
    Ref<SceneObject> GetLetter(const std::string& name) override;

protected:
    virtual Ref<SceneObject> CreateLetter(const std::string& name);
    /// Makes the character notice the view and answer a touch.
    virtual void AddReaction(const Ref<SceneObject>& character, const std::string& name);
    virtual void SetSize(const Ref<Transform>& character) {}
    virtual void SetLocalPosition(const Ref<Transform>& character) {}

    /// The letter of the character that `CreateLetter` made last, which a word's element stands as.
    std::string drawnLetter;
};

/// The button and icon of one game on its holder.
class CreatorMiniGame : public ICreatorMiniGame {
public:
    static constexpr Vector3 kIconPosition{0, 0, -3};

    CreatorMiniGame(std::shared_ptr<MapSettings> mapSettings, std::shared_ptr<MapMain::MinigamesData> minigamesData);
    Ref<SceneObject> GetElement(const GameFlowMinigameInfo& game, Ref<SceneObject> holder) override;
    Ref<SceneObject> GetLastOpenElement(const GameFlowMinigameInfo& game, Ref<SceneObject> holder) override {
        return CreatorMiniGame::GetElement(game, std::move(holder));
    }
    void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) override { constructorInfo = element; }
    /// Learned in the progress, or every game when the development switch opens them all.
    static bool IsMinigameLearned(const GameFlowMinigameInfo& game);

protected:
    virtual Ref<SceneObject> GetIcon(const Ref<SceneObject>& iconTemplate);
    /// The holder under a copy of the map's carrier, with its button and icon; the carrier's animator wobbles it.
    Ref<SceneObject> WrapInController(const Ref<SceneObject>& controllerTemplate, const GameFlowMinigameInfo& game,
                                      const Ref<SceneObject>& holder);

    GameFlowLearningElementInfo constructorInfo;
    std::shared_ptr<MapSettings> mapSettings;
    std::shared_ptr<MapMain::MinigamesData> MinigamesDataStorage;
};

/// The numbered star of a level.
class CreatorStar : public ICreatorStar {
public:
    explicit CreatorStar(Ref<SceneObject> starTemplate) : starTemplate(std::move(starTemplate)) {}
    Ref<SceneObject> GetStar(int levelIndex) override;
    void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) override { constructorInfo = element; }

protected:
    GameFlowLearningElementInfo constructorInfo;
    Ref<SceneObject> starTemplate;
};

// What the snake and square maps build alike; each map's own creator says only what differs.

/// The name panel of a path map, scaled to the map's squares: the whole panel, and its board named "Panel".
class CreatorIslandNamePath : public CreatorIslandName {
public:
    CreatorIslandNamePath(Ref<SceneObject> nameIslandTemplate, Ref<SceneObject> bonusTemplate, float panelScale,
                          Vector3 boardScale);
    Ref<SceneObject> GetElement(int index) override;

private:
    float panelScale_;
    Vector3 boardScale_;
};

/// A game square of a path map: the holder in a copy of the map's carrier, whose animator wobbles it. The last open
/// game also bounces, in the map's own way.
class CreatorMiniGamePath : public CreatorMiniGame {
public:
    struct Look {
        Ref<SceneObject> controller;
        /// The icon's scale; none keeps the template's.
        std::optional<Vector3> iconScale;
        /// Whether a ring "lastLearningGame" marks the last open game, and how it looks.
        bool highlight = false;
        std::shared_ptr<Mesh> highlightMesh;
        std::shared_ptr<Material> highlightMaterial;
        /// The last open game's scale; none keeps the carrier's.
        std::optional<Vector3> lastOpenScale;
    };

    CreatorMiniGamePath(std::shared_ptr<MapSettings> settings, std::shared_ptr<MapMain::MinigamesData> minigamesData,
                        Look look);
    Ref<SceneObject> GetElement(const GameFlowMinigameInfo& game, Ref<SceneObject> holder) override;
    Ref<SceneObject> GetLastOpenElement(const GameFlowMinigameInfo& game, Ref<SceneObject> holder) override;

protected:
    Ref<SceneObject> GetIcon(const Ref<SceneObject>& iconTemplate) override;
    virtual void AddBounce(const Ref<SceneObject>& controller) = 0;

private:
    Look look_;
};

/// The empty place of a path map where a promotion icon will stand.
class CreatorCrossPromoPath : public ICreatorHolderCrossPromo {
public:
    Ref<SceneObject> GetCrossPromo() override;
};

class FactorySpawnerMapPath final : public IFactorySpawnerMapPath {
public:
    explicit FactorySpawnerMapPath(const IServiceLocator& locator);
    Ref<SceneObject> CreatorIslandName(int index) override;
    Ref<SceneObject> CreatorMiniGame(const GameFlowMinigameInfo& game) override;
    Ref<SceneObject> CreatorLastOpenMiniGame(const GameFlowMinigameInfo& game) override;
    Ref<SceneObject> CreatorStar(int levelIndex) override;
    Ref<SceneObject> CreatorCrossPromo(int index) override;
    void RefreshConstructorInfo(const GameFlowLearningElementInfo& element) override;

private:
    std::shared_ptr<ICreatorIslandName> creatorIslandName_;
    std::shared_ptr<ICreatorHolder> creatorHolder_;
    std::shared_ptr<ICreatorMiniGame> creatorMiniGame_;
    std::shared_ptr<ICreatorStar> creatorStar_;
    std::shared_ptr<ICreatorHolderCrossPromo> creatorHolderCrossPromo_;
};

/// Creates an object of a slot kind and hands it to the map's position setter. Games are taken in the flow's order.
class SpawnerElements : public ISpawnerElements {
public:
    explicit SpawnerElements(const IServiceLocator& locator);
    Ref<SceneObject> GetElement(TypePosition type, int index) override;
    void RefreshElementParams(const GameFlowLearningElementInfo& element, Ref<Transform> parent) override;

protected:
    virtual Ref<SceneObject> GetCrossPromo(int index);

    GameFlowLearningElementInfo constructorInfo;
    std::shared_ptr<IFactorySpawnerMapPath> factory;
    std::shared_ptr<ISetterPositionElement> setterPositionElement;
    int numberMiniGame = 0;

private:
    Ref<SceneObject> NextGame(bool lastOpen, TypePosition type, int index);
};

/// The tap of every theme-map game button: a swipe of the map that starts on it launches nothing.
class MinigamesButton : public Behaviour {
public:
    /// A release after the camera moved this far in x since the press was a swipe.
    static constexpr float kSwipeDistance = 50;

    Vector3 camTouchPosition;

    void DoIcoTouch() { ClickOnGame(); }
    virtual void ClickOnGame() {}

protected:
    void OnPointerDown() override;
    void OnPointerUpAsButton() override;
};

/// One game of the snake, square and circle maps: an open one launches, a closed one sends the camera back.
class MapPathMiniGamesButton final : public MinigamesButton {
public:
    static constexpr const char* kTapTrigger = "Tap";

    SceneName sceneName = SceneName::None;
    std::string fullMinigameName;
    std::string additionalParameters;
    int minigameIndex = 0;
    int learningElementIndex = 0;
    std::string learningElement;
    bool isFirstMinigameInLevel = false;
    bool isLearning = false;
    QuorvaneSceneLaunchSource sceneLauncher = QuorvaneSceneLaunchSource::LineMenu;
    Ref<AudioSource> audioSource;
    Ref<Animator> animatorTap;
    Ref<UniversalContentAndPaginationLinker> linkerPagination;

    bool IsLearning() const { return isLearning; }
    void Initialize(SceneName scene, const std::string& fullName, int gameIndex, int elementIndex, bool firstInLevel,
                    const std::string& element, bool learning, std::shared_ptr<AudioClip> clickUnlearningGame,
                    QuorvaneSceneLaunchSource launcher);
    void SetAnimatorTap(Ref<Animator> animator);
    void MoveToLastLearnigGame();
    void ClickOnGame() override;
};

/// Punches the scale of its object now and then.
class BounceElement : public Behaviour, public IBounceElement {
public:
    float timePauseInterval = 3.5f;
    float timeScale = 0.8f;
    float coefScale = 0.12f;
    Vector3 normalScale = Vector3::One();
    int vibrato = 5;
    float elasticity = 1;
    float timeAfterFinishBound = 0;
    float timeToBound = 4.3f;

    void Bounce() override { IdleScale(); }
    void ResetTimer() { timeAfterFinishBound = 0; }
    void StopTween();
    void SetTimeToBound() { timeToBound = timeScale + timePauseInterval; }

protected:
    /// The variants' constants.
    virtual void SetConstants() {}
    void Start() override;
    void Update() override;
    void IdleScale();
};

class BounceElementCircleMap final : public BounceElement {
protected:
    void SetConstants() override;
};

class BounceElementSnakePath final : public BounceElement {
protected:
    void SetConstants() override;
};

class BounceElementSquarePath final : public BounceElement {
public:
    /// Softer on screens between 4:3 and 7:5.
    void SetParamsForAspect(float aspect);

protected:
    void SetConstants() override;
};

}  // namespace Zelk::Quorvane::Games::UniversalMap
