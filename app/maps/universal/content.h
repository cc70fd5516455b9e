#pragma once

// A universal map shows its learning flow as a row of elements, of which only a small window around the camera exists:
// the builder that each map subclasses, the element root, the two windows, the clean-up after a long jump, the idle
// bounce of the units on screen and the burst of a level star.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/flow/construct_information.h"
#include "app/maps/shared/interactive_unit.h"
#include "app/maps/shared/minigames_data.h"
#include "app/maps/universal/map_settings.h"
#include "engine/base/event.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::UniversalMap {

using MapMain::MinigamesData;
using MapMain::UniversalMapInteractiveUnit;

class UniversalMapCrossPromoManager;
class ICalculationPositionCameraAnchor;
class MapPathMiniGamesButton;
class IMapContentVisualizer;

enum class ElementDirection { Left = 0, Right = 1 };

/// The width of the main camera's view in world units, from its screen's left edge to its right.
float VisibleWidth();

/// The root of one element of the row. Its origin is the element's left end.
class ElementContentVisual final : public Behaviour {
public:
    Ref<SceneObject> CameraAnchor() const { return cameraAnchor_; }
    float IndentPositionPagination() const { return indentPositionPagination_; }
    float Length() const { return length_; }
    int ElementGlobalIndex() const { return elementGlobalIndex_; }
    bool IsLastOpenElement() const { return isLastOpenElement_; }
    bool IsLearned() const { return isLearned_; }
    const std::vector<Ref<UniversalMapInteractiveUnit>>& InteractiveUnits() const { return interactiveUnits_; }

    void Initialize(float length, Ref<SceneObject> cameraAnchorSceneObject,
                    const GameFlowLearningElementInfo& constructorInfo,
                    std::vector<Ref<UniversalMapInteractiveUnit>> interactiveUnits, float indentPositionPagination);
    /// Flush against the other element, on that side of it; nothing when there is none.
    void PosByDirection(const ElementContentVisual* anotherElement, ElementDirection direction);
    /// The main camera to the anchor's x.
    void PosByAnchor() const;
    std::vector<Ref<MapPathMiniGamesButton>> GetMiniGames() const;

private:
    Ref<SceneObject> cameraAnchor_;
    float indentPositionPagination_ = 0;
    float length_ = 0;
    int elementGlobalIndex_ = 0;
    bool isLastOpenElement_ = false;
    bool isLearned_ = false;
    std::vector<Ref<UniversalMapInteractiveUnit>> interactiveUnits_;
};

struct ContentVisualizerElementChangedEventArgs {
    Ref<ElementContentVisual> ElementContentVisual;
};

/// Turns one learning element of the flow into a finished element. Every map has its own.
class MapContentConstructor : public Behaviour {
public:
    std::shared_ptr<MinigamesData> MinigamesDataStorage;

    /// The call that the bootstrap makes.
    virtual void Initialize(const GameFlowConstructInformation& gameFlowInfo,
                            std::shared_ptr<MinigamesData> minigamesDataStorage,
                            std::shared_ptr<MapSettings> constructorSettings,
                            Ref<UniversalMapCrossPromoManager> mapCrossPromoManager,
                            std::shared_ptr<ICalculationPositionCameraAnchor> positionCameraAnchor);
    virtual void Initialize(const GameFlowConstructInformation& gameFlowInfo,
                            std::shared_ptr<MinigamesData> minigamesDataStorage,
                            std::shared_ptr<MapSettings> constructorSettings,
                            Ref<UniversalMapCrossPromoManager> mapCrossPromoManager);

    const std::vector<GameFlowLearningElementInfo>& GameFlowElementsInfo() const { return gameFlowElementsInfo_; }
    /// None outside the flow.
    Ref<ElementContentVisual> VisualizeElement(int elementIndex);

    static void Describe(Type<MapContentConstructor>& type);

protected:
    /// The whole element under a new root, its `ElementContentVisual` initialised; its x is the visualizer's.
    virtual Ref<ElementContentVisual> GenerateElementContent(const GameFlowLearningElementInfo& constructorInfo) = 0;

    std::shared_ptr<MapSettings> constructorSettings;
    GameFlowConstructInformation gameFlowInfo;
    std::shared_ptr<ICalculationPositionCameraAnchor> positionCameraAnchor;

private:
    std::vector<GameFlowLearningElementInfo> gameFlowElementsInfo_;
};

/// Destroys, one a frame, the elements that a long jump left behind, once they are out of view.
class ContentVisualsDestructor final : public Behaviour {
public:
    Event<Ref<Transform>> deleteElement;

    void Initialize();
    void AddDestroyableElements(std::vector<Ref<ElementContentVisual>> elements);
    void Execute();
    std::size_t Pending() const {
        return destroyableVisualPointer_ < destroyableVisuals_.size()
                   ? destroyableVisuals_.size() - destroyableVisualPointer_
                   : 0;
    }

private:
    std::vector<Ref<ElementContentVisual>> destroyableVisuals_;
    Ref<Camera> workCamera_;
    std::size_t destroyableVisualPointer_ = 0;
};

/// The window of built elements that follows the camera.
class IMapContentVisualizer {
public:
    /// Just before an element is destroyed, with its transform.
    Event<Ref<Transform>> deleteElement;
    /// Each time the centre element changes, with the new centre.
    Event<IMapContentVisualizer&, const ContentVisualizerElementChangedEventArgs&> FocusedElementChanged;

    virtual ~IMapContentVisualizer() = default;
    virtual Ref<ElementContentVisual> LeftElement() const = 0;
    virtual Ref<ElementContentVisual> CenterElement() const = 0;
    virtual Ref<ElementContentVisual> RightElement() const = 0;
    virtual std::vector<Ref<ElementContentVisual>> GetElementsContentVisual() const = 0;
    virtual void Initialize(Ref<MapContentConstructor> mapConstructor) = 0;
    virtual void SetAutoSpawnStatus(bool value) = 0;
    virtual void GenerateEntryElements(int firstElementIndex) = 0;
    /// Builds the target of a long jump and its neighbours beside the window, and leaves the old ones to go.
    virtual void GenerateRemainingIslands(int selectedIndex) = 0;
    virtual void Execute() = 0;
    virtual Ref<Transform> VisualizerTransform() const = 0;
};

/// What both windows share: the constructor, the camera, the destructor and automatic spawning.
class MapContentVisualizerBase : public Behaviour, public IMapContentVisualizer {
public:
    void SetAutoSpawnStatus(bool value) override { autoSpawnBehaviourEnabled = value; }
    bool AutoSpawn() const { return autoSpawnBehaviourEnabled; }
    Ref<ContentVisualsDestructor> Destructor() const { return destructor; }
    Ref<Transform> VisualizerTransform() const override { return transform; }

protected:
    void SetUp(Ref<MapContentConstructor> mapConstructor);
    /// Announces the element and destroys it.
    void Remove(const Ref<ElementContentVisual>& element);
    void Focus(const Ref<ElementContentVisual>& centre);
    /// Runs the destructor while spawning is off; otherwise says to which side the camera has left the centre.
    std::optional<ElementDirection> Follow(const ElementContentVisual* centre);

    Ref<MapContentConstructor> constructor;
    Ref<ContentVisualsDestructor> destructor;
    Ref<Camera> workCamera;
    bool autoSpawnBehaviourEnabled = true;
};

/// A window of three elements.
class MapContentVisualizer final : public MapContentVisualizerBase {
public:
    Ref<ElementContentVisual> LeftElement() const override { return left_; }
    Ref<ElementContentVisual> CenterElement() const override { return centre_; }
    Ref<ElementContentVisual> RightElement() const override { return right_; }
    std::vector<Ref<ElementContentVisual>> GetElementsContentVisual() const override {
        return {left_, centre_, right_};
    }
    void Initialize(Ref<MapContentConstructor> mapConstructor) override { SetUp(std::move(mapConstructor)); }
    void GenerateEntryElements(int firstElementIndex) override;
    void GenerateRemainingIslands(int selectedIndex) override;
    void Execute() override;

    void SpawnElement(ElementDirection direction, std::optional<int> index = std::nullopt);

private:
    Ref<ElementContentVisual> left_;
    Ref<ElementContentVisual> centre_;
    Ref<ElementContentVisual> right_;
};

/// A window of five elements, for the snake map, whose elements are short.
class MapContentVisualizerSnakeMap final : public MapContentVisualizerBase {
public:
    static constexpr int kAmountElements = 5;

    int amountElements = kAmountElements;

    Ref<ElementContentVisual> LeftElement() const override { return elements_[1]; }
    Ref<ElementContentVisual> CenterElement() const override { return elements_[amountElements / 2]; }
    Ref<ElementContentVisual> RightElement() const override { return elements_[3]; }
    std::vector<Ref<ElementContentVisual>> GetElementsContentVisual() const override {
        return {elements_.begin(), elements_.end()};
    }
    void Initialize(Ref<MapContentConstructor> mapConstructor) override;
    void GenerateEntryElements(int firstElementIndex) override;
    void GenerateRemainingIslands(int selectedIndex) override;
    void Execute() override;

    void SpawnElement(ElementDirection direction, std::optional<int> index = std::nullopt);

private:
    std::array<Ref<ElementContentVisual>, kAmountElements> elements_;
};

/// Makes the units on screen play their idle clips one after another.
class UniversalMapGingerBehaviour final : public Behaviour {
public:
    float delayBetweenLevelHoldersElements = 0.3f;
    float delayBetweenLevelHoldersBounceCycles = 3;

    void Initialize(IMapContentVisualizer* visualizer) { contentVisualizer_ = visualizer; }
    void Execute();
    bool Bouncing() const { return bouncing_; }

    static void Describe(Type<UniversalMapGingerBehaviour>& type);

private:
    Task LevelHoldersBouncer(std::vector<Ref<UniversalMapInteractiveUnit>> units);

    IMapContentVisualizer* contentVisualizer_ = nullptr;
    bool bouncing_ = false;
};

/// The burst of a level star as it comes into view.
class StarPartycleCreate final : public Behaviour {
public:
    static constexpr float kDelay = 0.2f;
    float timeScale = 0.5f;
    float coefScale = 0.2f;
    int vibrato = 3;
    float elasticity = 0.2f;

private:
    void Start() override;
    void Update() override;
    Task Burst();

    std::vector<Ref<ParticleSystem>> listParticle_;
    Ref<Renderer> mesh_;
    bool isVisiblePreviusFreame_ = false;
    Vector3 normalScale_;
};

}  // namespace Zelk::Quorvane::Games::UniversalMap
