#pragma once

// The strip along the bottom of a theme map or the game room: one label for each learning element of the map's flow,
// the focused one raised over a sliding highlight; a tap asks the map to go there, and a strip wider than the screen
// can be dragged sideways.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/flow/construct_information.h"
#include "app/maps/universal/camera.h"
#include "engine/base/event.h"
#include "engine/base/math/color.h"
#include "engine/base/ordered_map.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/text/text_label.h"
#include "engine/tween/tween.h"

namespace Zelk::Quorvane::Mechanisms::QuorvanePagination {

using Games::UniversalMap::IUniversalPagination;
using Games::UniversalMap::PaginationButtonPressedEventArgs;

enum class PaginationViewType { AllElementsAtScreen = 0, NotAllElementsAtScreen = 1 };
enum class ElementState { Learned = 0, Active = 1, UnLearned = 2 };
enum class ElementType { Letter = 0, Number = 1, Bonus = 2 };

struct ElementColors {
    OrderedMap<ElementType, Color> colors;

    static void Describe(Type<ElementColors>& type);
};

struct PaginationPalette {
    OrderedMap<ElementState, ElementColors> states;

    /// White where the palette has no colour.
    Color ColorOf(ElementState state, ElementType type) const;

    static void Describe(Type<PaginationPalette>& type);
};

class PaginationSettings final : public SettingsAsset {
public:
    PaginationViewType PaginationViewType = PaginationViewType::AllElementsAtScreen;
    /// The largest gap added between labels when they are spread to fit.
    float MaxOffset = 60;
    float RightSideOffset = 100;
    float LeftSideOffset = 100;
    /// The gap between labels in the scrolling mode.
    float Offset = 20;
    Ref<SceneObject> ItemTemplate;
    Ref<SceneObject> BonusTemplate;
    Ref<SceneObject> NumberTemplate;
    PaginationPalette PaginationPalette;

    static void Describe(Type<PaginationSettings>& type);
};

/// One label of the strip.
class IElementPagination {
public:
    /// Raised with the label as sender and as argument when it is pressed.
    Event<IElementPagination&, IElementPagination&> OnClicked;

    virtual ~IElementPagination() = default;
    virtual const std::string& Name() const = 0;
    virtual bool IsFirst() const = 0;
    virtual void SetIsFirst(bool value) = 0;
    virtual bool IsLast() const = 0;
    virtual void SetIsLast(bool value) = 0;
    virtual int GlobalIndex() const = 0;
    virtual Vector3 Size() const = 0;
    virtual Ref<Transform> Transform() const = 0;
    virtual ElementType GetElementType() const = 0;
    virtual ElementState CurrentState() const = 0;
    virtual ElementState DefaultState() const = 0;
    virtual void Initialize(const std::string& name, ElementState state, const PaginationPalette& palette,
                            int globalIndex) = 0;
    virtual void ActivateElement() = 0;
    virtual void DisableElement() = 0;
};

class ElementPagination : public Behaviour, public IElementPagination {
public:
    static constexpr float kRaisedY = 30;
    static constexpr float kRaiseSeconds = 0.5f;
    static constexpr float kLowerSeconds = 0.2f;

    const std::string& Name() const override { return name_; }
    bool IsFirst() const override { return isFirst_; }
    void SetIsFirst(bool value) override { isFirst_ = value; }
    bool IsLast() const override { return isLast_; }
    void SetIsLast(bool value) override { isLast_ = value; }
    int GlobalIndex() const override { return globalIndex_; }
    Vector3 Size() const override { return size_; }
    Ref<Engine::Transform> Transform() const override { return transform; }
    ElementType GetElementType() const override { return elementType_; }
    ElementState CurrentState() const override { return currentState_; }
    ElementState DefaultState() const override { return defaultState_; }
    void Initialize(const std::string& name, ElementState state, const PaginationPalette& palette,
                    int globalIndex) override;
    void ActivateElement() override;
    void DisableElement() override;

protected:
    virtual void SetupName(const std::string& name) { name_ = name; }
    virtual void SetupSize() = 0;
    virtual void SetupType() = 0;
    virtual void SetColor() = 0;
    void OnPointerUpAsButton() override { OnClicked(*this, *this); }

    std::string name_;
    bool isFirst_ = false;
    bool isLast_ = false;
    int globalIndex_ = 0;
    Vector3 size_;
    ElementType elementType_ = ElementType::Letter;
    ElementState currentState_ = ElementState::UnLearned;
    ElementState defaultState_ = ElementState::UnLearned;
    PaginationPalette paginationPalette_;
};

/// A label that is a text.
class TextElement : public ElementPagination {
public:
    Ref<TextLabel> nameText;
    float magnificationFactorX = 15;
    float magnificationFactorY = 35;

    static void Describe(Type<TextElement>& type);

protected:
    void SetupName(const std::string& name) override;
    void SetupSize() override;
    void SetColor() override;
};

class Letter final : public TextElement {
protected:
    void SetupType() override { elementType_ = ElementType::Letter; }
};

class Number final : public TextElement {
protected:
    void SetupType() override { elementType_ = ElementType::Number; }
};

/// A label that is a picture.
class Bonus final : public ElementPagination {
public:
    Ref<MeshRenderer> mesh;
    float magnificationFactor = 15;

    static void Describe(Type<Bonus>& type);

protected:
    void SetupName(const std::string& name) override;
    void SetupSize() override;
    void SetupType() override { elementType_ = ElementType::Bonus; }
    void SetColor() override;
};

/// The parent of the labels.
class PaginationContainer final : public Behaviour {
public:
    /// The width of the strip's content.
    float Size = 0;
};

/// The sideways drag of a strip wider than the screen.
class InputPagination final : public Behaviour {
public:
    Ref<PaginationContainer> container;
    float inertia = 100;
    float minDragDistance = 20;
    float duration = 0.5f;

    void Initialize(std::vector<Ref<ElementPagination>> elements, bool isActive);
    bool IsActive() const { return isActive_; }
    bool IsLock() const { return isLock_; }
    /// Locking during a drag ends the drag.
    void IsLockInput(bool value);
    bool IsDrag() const { return isDrag_; }
    /// Clearing it ends a drag.
    void SetIsDrag(bool value);
    float EndContainerPosX() const { return endContainerPosX_; }

    static void Describe(Type<InputPagination>& type);

private:
    void Update() override;
    void EndDrag(float releaseX);
    void MoveContainer(float x);
    Vector3 PointerWorld() const;

    bool isLock_ = false;
    bool isActive_ = false;
    bool isDrag_ = false;
    Vector3 offset_;
    float startTouchPoxX_ = 0;
    float lastPointerX_ = 0;
    float endContainerPosX_ = 0;
    std::vector<Ref<ElementPagination>> learningElements_;
};

/// The highlight under the selected label.
class HolderPagination final : public Behaviour {
public:
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr float kActivateAfter = 0.25f;

    Ref<MeshRenderer> mesh;
    float magnificationFactor = 1.5f;

    /// `labels` are those of the strip, in its order: where they stand close, the highlight keeps off its neighbours.
    void Initialize(Ref<InputPagination> input, bool labelsFitted, std::vector<Ref<ElementPagination>> labels);
    Ref<ElementPagination> CurrentElement() const { return currentElement_; }
    void MoveToTargetElement(const Ref<ElementPagination>& target);

    static void Describe(Type<HolderPagination>& type);

private:
    /// The largest x scale at which the drawn highlight under the label reaches no further than what the labels beside
    /// it show; none when nothing stands beside it.
    std::optional<float> ScaleBetweenNeighbours(const Ref<ElementPagination>& target) const;

    Ref<ElementPagination> currentElement_;
    Ref<InputPagination> input_;
    std::vector<Ref<ElementPagination>> labels_;
    Sequence sequence_;
};

/// Makes a label of the right kind for an element's name.
class ElementsFactory {
public:
    static constexpr const char* KeyBonus = "BONUS";
    static constexpr const char* KeyNumber = "123";

    explicit ElementsFactory(std::shared_ptr<PaginationSettings> settings) : settings_(std::move(settings)) {}
    Ref<ElementPagination> CreteItem(const std::string& name, ElementState state, const Ref<Transform>& parent,
                                     int globalIndex) const;
    /// The template for the name: bonus before number before letter.
    Ref<SceneObject> TemplateFor(const std::string& name) const;

private:
    std::shared_ptr<PaginationSettings> settings_;
};

/// Builds the labels from the flow, lays them out and fits them.
class PaginationConstructor {
public:
    PaginationConstructor(GameFlowConstructInformation constructInformation,
                          std::shared_ptr<PaginationSettings> settings)
        : constructInformation_(std::move(constructInformation)), settings_(settings), factory_(std::move(settings)) {}
    std::vector<Ref<ElementPagination>> CreateLearningElements(const Ref<MeshRenderer>& background,
                                                               const Ref<PaginationContainer>& container);

private:
    void Fit(float backgroundWidth, const Ref<PaginationContainer>& container);

    GameFlowConstructInformation constructInformation_;
    std::shared_ptr<PaginationSettings> settings_;
    ElementsFactory factory_;
    std::vector<Ref<ElementPagination>> items_;
};

/// Turns a press on a label into a pick, and keeps the selection.
class ControllerClicked final : public Tracked {
public:
    Event<int> ClickPagination;

    ControllerClicked(std::vector<Ref<ElementPagination>> elements, Ref<HolderPagination> holder,
                      Ref<InputPagination> input);
    int SelectedGlobalElementIndex() const { return selectedGlobalElementIndex_; }
    void ChangePaginationState(int index);

private:
    void ClickElement(IElementPagination& sender, IElementPagination& label);

    std::vector<Ref<ElementPagination>> elements_;
    Ref<HolderPagination> holderPagination_;
    Ref<InputPagination> input_;
    int selectedGlobalElementIndex_ = 0;
};

/// Shows and hides the strip.
class PaginationSceneObjectController {
public:
    static constexpr float kBorderAbove = 100;
    static constexpr float kHideDrop = 300;
    static constexpr float kSeconds = 0.25f;

    explicit PaginationSceneObjectController(Ref<SceneObject> pagination);
    float UpBorder() const { return upBorder_; }
    void SetActive(bool isActive);

private:
    Ref<SceneObject> pagination_;
    float upBorder_ = 0;
    float paginationPositionY_ = 0;
    float paginationHidePosition_ = 0;
};

class PaginationBoostrap final : public Behaviour, public IUniversalPagination {
public:
    static constexpr float kSafeAreaGrowth = 0.4f;
    static constexpr float kSafeAreaLift = 30;

    std::shared_ptr<PaginationSettings> settings;
    Ref<HolderPagination> holder;
    Ref<MeshRenderer> background;
    Ref<PaginationContainer> container;
    Ref<InputPagination> input;

    bool IsLockPagination() const override { return input && input->IsLock(); }
    void SetIsLockPagination(bool value) override {
        if (input) input->IsLockInput(value);
    }
    int SelectedGlobalElementIndex() const override;
    float HolderPositionY() const override;
    void Initialize(int selected, const GameFlowConstructInformation& flow) override;
    void ChangePaginationState(int selectedGlobalIndex) override;
    void SetActive(bool isActive) override;
    void Execute() override {}
    const std::vector<Ref<ElementPagination>>& LearningElements() const { return learningElements_; }

    static void Describe(Type<PaginationBoostrap>& type);

private:
    void OnDestroyed() override;
    void OnClickPagination(int globalIndex);

    std::unique_ptr<ControllerClicked> controllerClicked_;
    std::unique_ptr<PaginationSceneObjectController> paginationSceneObjectController_;
    std::vector<Ref<ElementPagination>> learningElements_;
};

}  // namespace Zelk::Quorvane::Mechanisms::QuorvanePagination
