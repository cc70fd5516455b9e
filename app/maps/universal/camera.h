#pragma once

// Moving along a universal map: the drag and fling of the camera, its animated moves, the arrow back to the child's
// place, the pagination that the map drives, and what keeps pagination, window, camera and arrow in step.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/flow/construct_information.h"
#include "app/maps/island/navigation.h"
#include "app/maps/island/pagination.h"
#include "app/maps/universal/content.h"
#include "engine/base/event.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/ease.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::UniversalMap {

using MapMain::NavigationButtonDirection;

struct PaginationButtonPressedEventArgs {
    int SelectedElementGlobalIndex = 0;

    explicit PaginationButtonPressedEventArgs(int selectedElementGlobalIndex)
        : SelectedElementGlobalIndex(selectedElementGlobalIndex) {}
};

/// The strip along the bottom of a universal map that shows where the camera is and lets the child jump.
class IUniversalPagination {
public:
    /// Raised when the child picks an element; a locked pagination raises nothing.
    Event<IUniversalPagination&, const PaginationButtonPressedEventArgs&> PaginationButtonClicked;

    virtual ~IUniversalPagination() = default;
    virtual bool IsLockPagination() const = 0;
    virtual void SetIsLockPagination(bool value) = 0;
    virtual int SelectedGlobalElementIndex() const = 0;
    /// The world y above which swipes move the camera.
    virtual float HolderPositionY() const = 0;
    virtual void Initialize(int selectedPaginationGlobalElementIndex,
                            const GameFlowConstructInformation& learningFlowContainer) = 0;
    /// Shows this element as selected, raising nothing.
    virtual void ChangePaginationState(int selectedGlobalIndex) = 0;
    virtual void SetActive(bool isActive) = 0;
    virtual void Execute() = 0;
};

/// The island map's level bar, driven by a universal map.
class UniversalPaginationBehaviour final : public MapMain::PaginationBehaviour, public IUniversalPagination {
public:
    static constexpr float kSwipeLimitAbove = 175;

    bool IsLockPagination() const override { return isLockPagination_; }
    void SetIsLockPagination(bool value) override { isLockPagination_ = value; }
    int SelectedGlobalElementIndex() const override { return selectedGlobalElementIndex; }
    float HolderPositionY() const override;
    void Initialize(int selected, const GameFlowConstructInformation& flow) override;
    void ChangePaginationState(int selectedGlobalIndex) override { AutoChangePaginationState(selectedGlobalIndex); }
    void SetActive(bool isActive) override { PaginationBehaviour::SetActive(isActive); }
    void Execute() override;

private:
    bool isLockPagination_ = false;
};

/// Gives the object on which the camera centres for an element.
class ICalculationPositionCameraAnchor {
public:
    virtual ~ICalculationPositionCameraAnchor() = default;
    virtual Ref<SceneObject> GetCameraAnchor(const std::vector<Ref<SceneObject>>& listElements,
                                             const GameFlowLearningElementInfo& constructorInfo) const = 0;
};

class CalculationPositionCameraAnchorFirstElement final : public ICalculationPositionCameraAnchor {
public:
    Ref<SceneObject> GetCameraAnchor(const std::vector<Ref<SceneObject>>& listElements,
                                     const GameFlowLearningElementInfo& constructorInfo) const override;
};

class CalculationPositionCameraAnchorLastElement final : public ICalculationPositionCameraAnchor {
public:
    Ref<SceneObject> GetCameraAnchor(const std::vector<Ref<SceneObject>>& listElements,
                                     const GameFlowLearningElementInfo& constructorInfo) const override;
};

/// The entry before the first game button that is not open, among the entries that carry one.
class CalculationPositionCameraAnchorLastLearningElement final : public ICalculationPositionCameraAnchor {
public:
    Ref<SceneObject> GetCameraAnchor(const std::vector<Ref<SceneObject>>& listElements,
                                     const GameFlowLearningElementInfo& constructorInfo) const override;
};

/// The camera follows a dragging finger along x and glides on after a fling, springing back inside the row's ends.
class UniversalCameraSwipeController final : public MapMain::MapCameraDrag {
public:
    IMapContentVisualizer* islandsRenderer = nullptr;

    /// On the row's first element the camera starts at its left end.
    void Initialize(float yBottom, float sceneEdgeCoef, IMapContentVisualizer* contentVisualizer, int lastLevel);

    static void Describe(Type<UniversalCameraSwipeController>& type);

private:
    std::optional<CentreElement> Centre() const override;
};

enum class MapCameraMovingState { None = 0, Started = 1, Completed = 2 };

struct MapCameraMovingEventArgs {
    MapCameraMovingState State = MapCameraMovingState::None;
};

/// Animated and instant moves of the main camera along x.
class UniversalMapCameraEngine final : public Behaviour {
public:
    Event<const MapCameraMovingEventArgs&> cameraMovingEvent;

    void Initialize(Ref<UniversalCameraSwipeController> swiper);
    void ReplaceCameraToIsland(float duration, const ElementContentVisual& destinationElement, Ease ease);
    void ReplaceCameraToPosition(float duration, float positionX, Ease ease);
    void SetCameraToPosition(float positionX);

private:
    Ref<Camera> workCamera_;
    Ref<UniversalCameraSwipeController> swiper_;
};

/// The arrow at a screen edge that points towards the child's place in the flow and brings the camera there.
class UniversalMapNavigationButtonBehaviour final : public Behaviour {
public:
    static constexpr Vector3 kHidePosition{0, 5000, 0};

    std::function<void()> NeedMoveToLastOpenGame;

    NavigationButtonDirection Direction() const { return direction_; }
    bool IsShown() const { return isShown_; }

    void Initialize();
    void ShowButton(bool forward);
    void ShowButton();
    void HideButton();

private:
    void OnPointerUpAsButton() override;

    Vector3 hidePosition_ = kHidePosition;
    Ref<BoxCollider2D> boxCollider_;
    Ref<Transform> arrowSceneObject_;
    Vector3 defaultButtonScale_ = Vector3::One();
    bool tapped_ = false;
    NavigationButtonDirection direction_ = NavigationButtonDirection::None;
    bool isShown_ = false;
    Vector3 leftPosition_;
    Vector3 rightPosition_;
    float cornerOffset_ = 150;
    Vector3 targetPosition_;
    Vector3 targetScale_ = Vector3::One();
    bool isHiding_ = false;
};

/// Keeps the pagination, the window of elements, the camera and the arrow in step.
class UniversalContentAndPaginationLinker final : public Behaviour {
public:
    static constexpr float kGlideSeconds = 1;

    Ref<UniversalMapNavigationButtonBehaviour> navigationButton;

    void Initialize(IUniversalPagination* pagination, IMapContentVisualizer* contentVisualizer,
                    Ref<UniversalMapCameraEngine> cameraEngine, std::shared_ptr<MapSettings> mapSettingsStorage);
    void Execute();
    void CleanUp();
    /// Glides to the child's current place in the flow.
    void MoveToLastLearningGame();
    /// Puts the camera at once on the element's anchor.
    void SetPositionCameraToLastLearningGame(int selectIndex);

    bool PaginationAutoBehaviourEnabled() const { return paginationAutoBehaviourEnabled_; }

    static void Describe(Type<UniversalContentAndPaginationLinker>& type);

private:
    void OnCameraMoving(const MapCameraMovingEventArgs& args);
    void OnPaginationButtonClicked(IUniversalPagination& sender, const PaginationButtonPressedEventArgs& args);
    void OnFocusedElementChanged(IMapContentVisualizer& sender, const ContentVisualizerElementChangedEventArgs& args);
    Ref<ElementContentVisual> GetRelevantClickedElementByIndex(int index);
    /// The camera x at the element's anchor, kept from leaving a gap before the first element.
    float AnchorX(const ElementContentVisual& element) const;
    int CentreIndex() const;

    IUniversalPagination* pagination_ = nullptr;
    IMapContentVisualizer* contentVisualizer_ = nullptr;
    Ref<UniversalMapCameraEngine> cameraEngine_;
    std::shared_ptr<MapSettings> mapSettings_;
    bool paginationAutoBehaviourEnabled_ = true;
    int lastLearningLevelIndex_ = 0;
    /// The arrow's last choice, forward or back; none at the child's place.
    std::optional<bool> arrowForward_;
};

}  // namespace Zelk::Quorvane::Games::UniversalMap
