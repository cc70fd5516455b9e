/*
 * Builds a strip of labels along the bottom of the view for the flow's learning elements and keeps
 * a highlight on the selected one. PaginationBoostrap::Initialize has the labels made and fitted
 * first, because the drag measures its range, and the highlight its room, from their places. The
 * drag, the highlight and the click controller then work on the same labels. A click passes from
 * the label to the controller and on to the bootstrap, which moves the highlight and then tells
 * its own listeners. A selection set through ChangePaginationState moves the highlight without a
 * click event.
 */
#include "app/maps/universal/pagination/pagination_bootstrap.h"

#include <algorithm>
#include <cmath>

#include "app/core/language/character_data.h"
#include "app/core/sound/sounds.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/services/device.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Mechanisms::QuorvanePagination {
namespace {

/// The strip can be dragged only from the bottom tenth of the screen.
constexpr float kDragBand = 0.1f;

Ref<Camera> MainCamera() { return Camera::Main(); }

float Width(const Ref<ElementPagination>& label) { return label->Size().x; }

}  // namespace

// Settings.

void ElementColors::Describe(Type<ElementColors>& type) { type.Field("colors", &ElementColors::colors); }

void PaginationPalette::Describe(Type<PaginationPalette>& type) { type.Field("states", &PaginationPalette::states); }

// Both lookups are tested before they are made, so a palette that lacks the state, or the kind
// within it, gives white instead of failing.
Color PaginationPalette::ColorOf(ElementState state, ElementType kind) const {
    if (!states.contains(state) || !states.at(state).colors.contains(kind)) return Color::White();
    return states.at(state).colors.at(kind);
}

void PaginationSettings::Describe(Type<PaginationSettings>& type) {
    using S = PaginationSettings;
    type.Field("PaginationViewType", &S::PaginationViewType)
        .Field("MaxOffset", &S::MaxOffset)
        .Field("RightSideOffset", &S::RightSideOffset)
        .Field("LeftSideOffset", &S::LeftSideOffset)
        .Field("Offset", &S::Offset)
        .Field("ItemTemplate", &S::ItemTemplate)
        .Field("BonusTemplate", &S::BonusTemplate)
        .Field("NumberTemplate", &S::NumberTemplate)
        .Field("PaginationPalette", &S::PaginationPalette);
}

// The labels.

void ElementPagination::Initialize(const std::string& name, ElementState state, const PaginationPalette& palette,
                                   int globalIndex) {
    paginationPalette_ = palette;
    globalIndex_ = globalIndex;
    // The name goes in before the size is taken, because a text label measures the text it has
    // just been given. The colour comes last, since it is looked up by the state set just before
    // it.
    SetupName(name);
    SetupSize();
    SetupType();
    currentState_ = defaultState_ = state;
    SetColor();
}

// Any move still running on the label is stopped first; otherwise a lowering begun a moment ago
// would pull against the raising.
void ElementPagination::ActivateElement() {
    Tweens::Kill(transform);
    currentState_ = ElementState::Active;
    Tweens::LocalMoveY(transform, kRaisedY, kRaiseSeconds);
    SetColor();
}

void ElementPagination::DisableElement() {
    Tweens::Kill(transform);
    Tweens::LocalMoveY(transform, 0, kLowerSeconds);
    // Back to the state given at Initialize, learned or not, which activation leaves untouched in
    // defaultState_.
    currentState_ = defaultState_;
    SetColor();
}

void TextElement::Describe(Type<TextElement>& type) {
    type.Field("nameText", &TextElement::nameText)
        .Field("magnificationFactorX", &TextElement::magnificationFactorX)
        .Field("magnificationFactorY", &TextElement::magnificationFactorY);
}

void TextElement::SetupName(const std::string& name) {
    ElementPagination::SetupName(name);
    if (!nameText) nameText = GetComponentInChildren<TextLabel>(true);
    if (!nameText) return;
    nameText->text = name;
    nameText->margin = {};
    // The text is laid out at once because SetupSize reads its bounds straight afterwards.
    nameText->ForceRebuild();
}

// The size is the text's bounds plus the two factors, so they are padding in units and not
// multipliers: a text of 80 by 60 with factors 20 and 10 gives 100 by 70. The collider takes the
// same size around the text's centre, and a depth of at least 1 because flat text may have none.
// Without a text the padding alone remains.
void TextElement::SetupSize() {
    const Bounds bounds = nameText ? nameText->TextBounds() : Bounds{};
    size_ = {bounds.Size().x + magnificationFactorX, bounds.Size().y + magnificationFactorY, bounds.Size().z};
    const Ref<BoxCollider> box = GetOrAddComponent<BoxCollider>();
    box->center = nameText ? nameText->transform->LocalPosition() + bounds.center : Vector3{};
    box->size = {size_.x, size_.y, std::max(size_.z, 1.f)};
}

void TextElement::SetColor() {
    if (nameText) nameText->color = paginationPalette_.ColorOf(currentState_, elementType_);
}

void Bonus::Describe(Type<Bonus>& type) {
    type.Field("mesh", &Bonus::mesh).Field("magnificationFactor", &Bonus::magnificationFactor);
}

void Bonus::SetupName(const std::string& name) {
    ElementPagination::SetupName(name);
    if (!mesh) mesh = GetComponentInChildren<MeshRenderer>(true);
}

// A bonus is measured by its collider, not by its mesh, and is padded in width alone. Without a
// collider its width is just the padding.
void Bonus::SetupSize() {
    const Ref<BoxCollider> box = GetComponent<BoxCollider>();
    const Vector3 bounds = box ? box->WorldBounds().Size() : Vector3{};
    size_ = {bounds.x + magnificationFactor, bounds.y, bounds.z};
}

void Bonus::SetColor() {
    if (mesh) mesh->OwnMaterial()->SetColor(paginationPalette_.ColorOf(currentState_, ElementType::Bonus));
}

// The drag.

void InputPagination::Describe(Type<InputPagination>& type) {
    type.Field("container", &InputPagination::container)
        .Field("inertia", &InputPagination::inertia)
        .Field("minDragDistance", &InputPagination::minDragDistance)
        .Field("duration", &InputPagination::duration);
}

void InputPagination::Initialize(std::vector<Ref<ElementPagination>> elements, bool isActive) {
    learningElements_ = std::move(elements);
    isActive_ = isActive;
    // The container's x runs from this left end, a negative number, up to 0, where the row shows
    // its beginning. This first estimate stands if the early return below is taken.
    endContainerPosX_ = container ? -container->Size / 2 : 0.f;
    // Half the content's width leaves the last labels of a strip of many words beyond the right edge: the drag goes on
    // until the last label ends as far inside the right edge as the first begins inside the left one.
    const Ref<Camera> camera = MainCamera();
    if (!container || !camera || learningElements_.empty()) return;
    const Ref<Transform> box = container->transform;
    const float labelScale = box->WorldScale().x;
    // Both scales are divided by or divided into further down, so a flat or mirrored container
    // keeps the estimate.
    if (labelScale <= 0 || box->LocalScale().x <= 0) return;
    const float eye = camera->transform->Position().x;
    const float halfView = camera->orthographicSize * camera->Aspect();
    const Ref<ElementPagination>& first = learningElements_.front();
    const Ref<ElementPagination>& last = learningElements_.back();
    // With the eye at 0, a half view of 500 and the first label starting at -450, the margin is
    // 50. A last label that ends at 2050 should come to rest ending at 450, so it is 1600 beyond.
    const float margin = first->transform->Position().x - first->Size().x / 2 * labelScale - (eye - halfView);
    const float beyond = last->transform->Position().x + last->Size().x / 2 * labelScale - (eye + halfView - margin);
    if (beyond > 0) {
        // The distance was measured in the world, while the container's position counts in its
        // parent's units: under a parent scale of 2, those 1600 become 800.
        const float parentScale = labelScale / box->LocalScale().x;
        // The positions are negative, so the smaller one is the farther end: the measured end can
        // lengthen the drag but not shorten it.
        endContainerPosX_ = std::min(endContainerPosX_, box->LocalPosition().x - beyond / parentScale);
    }
}

Vector3 InputPagination::PointerWorld() const {
    const Ref<Camera> camera = MainCamera();
    return camera ? camera->ScreenToWorldPoint(Input::MousePosition()) : Input::MousePosition();
}

void InputPagination::MoveContainer(float x) {
    Tweens::Kill(container->transform);
    Tweens::LocalMoveX(container->transform, x, duration);
}

// Past either end the container returns to that end without inertia. Between them it glides on by
// inertia in the direction from press to release: pressed at 300, released at 200, with the
// container at -400 and an inertia of 60, it heads for -460.
void InputPagination::EndDrag(float releaseX) {
    isDrag_ = false;
    if (!container) return;
    const float x = container->transform->LocalPosition().x;
    if (x > 0) return MoveContainer(0);
    if (x < endContainerPosX_) return MoveContainer(endContainerPosX_);
    MoveContainer(x + (startTouchPoxX_ < releaseX ? inertia : -inertia));
}

void InputPagination::IsLockInput(bool value) {
    isLock_ = value;
    // Update does nothing while locked and would not see the release, so the drag is ended here
    // with the last pointer position known.
    if (value && isDrag_) EndDrag(lastPointerX_);
}

void InputPagination::SetIsDrag(bool value) {
    // A drag stopped from outside ends as a released one does, with its glide or its return to an
    // end.
    if (!value && isDrag_) return EndDrag(lastPointerX_);
    isDrag_ = value;
}

void InputPagination::Update() {
    if (!isActive_ || isLock_ || !container) return;
    const Ref<Camera> camera = MainCamera();
    if (!camera || camera->ScreenToViewportPoint(Input::MousePosition()).y > kDragBand) return;
    const Vector3 pointer = PointerWorld();
    if (Input::GetMouseButtonDown(0)) {
        Tweens::Kill(container->transform);
        // Keeps the distance between container and pointer, so the row doesn't jump to the finger:
        // with the container at -100 and a press at 300 the offset is -400, and a pointer at 250
        // puts the container at -150.
        offset_ = container->transform->LocalPosition() - pointer;
        startTouchPoxX_ = lastPointerX_ = pointer.x;
    } else if (Input::GetMouseButton(0)) {
        lastPointerX_ = pointer.x;
        const float x = container->transform->LocalPosition().x;
        // The distance is counted from the press, so a tap with a slight tremble moves nothing.
        // The position is not clamped: a step may carry the container past an end, where it then
        // stays until the release brings it back.
        if (std::abs(pointer.x - startTouchPoxX_) < minDragDistance || x > 0 || x < endContainerPosX_) return;
        isDrag_ = true;
        const Vector3 at = container->transform->LocalPosition();
        container->transform->SetLocalPosition({pointer.x + offset_.x, at.y, at.z});
    } else if (Input::GetMouseButtonUp(0) && isDrag_) {
        EndDrag(pointer.x);
    }
}

// The highlight.

void HolderPagination::Describe(Type<HolderPagination>& type) {
    type.Field("mesh", &HolderPagination::mesh).Field("magnificationFactor", &HolderPagination::magnificationFactor);
}

void HolderPagination::Initialize(Ref<InputPagination> input, bool labelsFitted,
                                  std::vector<Ref<ElementPagination>> labels) {
    input_ = std::move(input);
    labels_ = std::move(labels);
    // Fitted labels leave no spare room around them, so the highlight is drawn at the label's own
    // width, whatever factor the designers set.
    if (labelsFitted) magnificationFactor = 1;
    if (!mesh) mesh = GetComponent<MeshRenderer>();
}

// The old label drops at once, while the new one rises after the highlight has moved and the wait
// has passed. The target's local x is used as the highlight's own, so both need the same parent
// space.
void HolderPagination::MoveToTargetElement(const Ref<ElementPagination>& target) {
    if (!target || target == currentElement_) return;
    // A drag still going on would move the row under the highlight, so it is ended first.
    if (input_) input_->SetIsDrag(false);
    // This also drops the pending call, which would otherwise raise the label of an earlier pick.
    sequence_.Kill();
    if (currentElement_) currentElement_->DisableElement();
    const float rendererWidth = mesh ? mesh->WorldBounds().Size().x : 0.f;
    const Ref<Transform> parent = transform->Parent();
    const float parentScale = parent ? parent->LocalScale().x : 1.f;
    // Finds the x scale at which the mesh is as wide as the label, then applies the factor. The
    // mesh is measured in the world, the label before the parent's scale, hence the last product:
    // a label of 200 and a mesh 50 wide at scale 1 under a parent of 0.5 give 200 / 50 * 0.5 = 2,
    // which draws 100, the label's width at half size. A mesh without width keeps the present
    // scale, since it cannot be divided by.
    float width = rendererWidth > 0
                      ? magnificationFactor * (Width(target) / rendererWidth * transform->LocalScale().x) * parentScale
                      : transform->LocalScale().x;
    // A strip of many letters is fitted with its labels edge to edge, and a highlight wider than its label would
    // reach over the letters beside it.
    const std::optional<float> most = ScaleBetweenNeighbours(target);
    if (most && width > *most) width = *most;
    const Ref<HolderPagination> self = this;
    sequence_ = Tweens::NewSequence()
                    .Append(Tweens::LocalMoveX(transform, target->transform->LocalPosition().x, kMoveSeconds))
                    .Join(Tweens::ScaleX(transform, width, kMoveSeconds))
                    .Wait(kActivateAfter)
                    .Call([self, target] {
                        // The call comes after a delay, in which the highlight or the label may
                        // have gone.
                        if (!self || !target) return;
                        target->ActivateElement();
                        self->currentElement_ = target;
                    });
}

// Gives the largest x scale that keeps the highlight, centred on the target, clear of what the
// neighbours draw. The nearer side decides: with free space of 60 on the left and 80 on the right
// and 100 drawn per unit of scale, the result is 60 * 2 / 100 = 1.2. There is no limit for a label
// that is not in the list or has no drawn neighbour.
std::optional<float> HolderPagination::ScaleBetweenNeighbours(const Ref<ElementPagination>& target) const {
    const Ref<MeshRenderer> drawn = GetComponent<MeshRenderer>();
    const float scale = std::abs(transform->LocalScale().x);
    const auto at = std::find(labels_.begin(), labels_.end(), target);
    if (!drawn || scale <= 0 || at == labels_.end()) return std::nullopt;
    // The drawn width for each unit of the highlight's x scale.
    const float unit = drawn->WorldBounds().Size().x / scale;
    if (unit <= 0) return std::nullopt;
    const float x = target->transform->Position().x;
    std::optional<float> half;
    const auto room = [&](const Ref<ElementPagination>& beside) {
        std::optional<Bounds> shown;
        for (const Ref<Renderer>& renderer : beside->GetComponentsInChildren<Renderer>()) {
            const Bounds bounds = renderer->WorldBounds();
            if (shown)
                shown->Encapsulate(bounds);
            else
                shown = bounds;
        }
        if (!shown) return;
        // The side is judged by position and not by order in the list, so a row laid out from
        // right to left works too.
        const float free = beside->transform->Position().x < x ? x - shown->Max().x : shown->Min().x - x;
        half = half ? std::min(*half, free) : free;
    };
    if (at != labels_.begin()) room(*(at - 1));
    if (at + 1 != labels_.end()) room(*(at + 1));
    if (!half) return std::nullopt;
    // A neighbour that reaches over the target's centre gives negative room, which is cut to 0 so
    // that the scale cannot turn negative.
    return std::max(*half, 0.f) * 2 / unit;
}

// Building the labels.

Ref<SceneObject> ElementsFactory::TemplateFor(const std::string& name) const {
    // The bonus key is tried first, so a name that holds both keys gets the bonus template; a name
    // with neither gets the item template.
    if (name.find(KeyBonus) != std::string::npos) return settings_->BonusTemplate;
    if (name.find(KeyNumber) != std::string::npos) return settings_->NumberTemplate;
    return settings_->ItemTemplate;
}

// Returns none, after logging, when the name's kind has no template; the caller has to expect
// that.
Ref<ElementPagination> ElementsFactory::CreteItem(const std::string& name, ElementState state,
                                                  const Ref<Transform>& parent, int globalIndex) const {
    const Ref<SceneObject> original = TemplateFor(name);
    if (!original) {
        Log::Error(fmt::format("The pagination has no label template for \"{}\"", name));
        return {};
    }
    const Ref<SceneObject> copy = Instantiate(original, parent);
    // A template may carry its label behaviour; otherwise it gets the one of its kind.
    Ref<ElementPagination> label = copy->GetComponent<ElementPagination>();
    if (!label && original == settings_->BonusTemplate) label = copy->AddComponent<Bonus>();
    if (!label && original == settings_->NumberTemplate) label = copy->AddComponent<Number>();
    if (!label) label = copy->AddComponent<Letter>();
    // A word's element, named by its character, is shown as the language writes the word.
    label->Initialize(WrittenCharacterName(name), state, settings_->PaginationPalette, globalIndex);
    return label;
}

std::vector<Ref<ElementPagination>> PaginationConstructor::CreateLearningElements(
    const Ref<MeshRenderer>& background, const Ref<PaginationContainer>& container) {
    items_.clear();
    const Ref<Camera> camera = MainCamera();
    // Without a camera a view of 4:3 with a half height of 768 is assumed, which makes it 2048
    // wide.
    const float o = camera ? camera->orthographicSize : 768.f;
    const float w = (camera ? camera->Aspect() : 4.f / 3.f) * 2 * o;
    float W = w;
    if (background) {
        const Ref<Transform> strip = background->transform;
        const float width = background->WorldBounds().Size().x;
        const Vector3 scale = strip->LocalScale();
        if (width > 0) strip->SetLocalScale({scale.x * w / width, scale.y, 0});
        // Along the bottom of the view, wherever the strip itself stands: the band is placed as a camera at the
        // origin would see it, offset by where the camera is.
        const Bounds bounds = background->WorldBounds();
        const Vector3 eye = camera ? camera->transform->Position() : Vector3{};
        strip->SetPosition({eye.x + bounds.Size().x / 2 - w / 2, eye.y + bounds.Size().y / 2 - o, strip->Position().z});
        W = bounds.Size().x;
    }
    const bool scrolling = settings_->PaginationViewType == PaginationViewType::NotAllElementsAtScreen;
    // Fitted labels start edge to edge, and Fit then spreads or shrinks them; a scrolling row gets
    // its gap here.
    const float g = scrolling ? settings_->Offset : 0.f;
    const std::vector<GameFlowLearningElementInfo> elements = constructInformation_.GetLearningElementsConstructInfo();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // A label takes the state of the level of its own number; past the last level, that of its own element.
        const bool learned =
            i < constructInformation_.Levels.size() && !constructInformation_.Levels[i].Elements.empty()
                ? constructInformation_.Levels[i].Elements.front().Learned
                : elements[i].Learned;
        const Ref<ElementPagination> label =
            factory_.CreteItem(elements[i].ElementName, learned ? ElementState::Learned : ElementState::UnLearned,
                               container->transform, static_cast<int>(i));
        // A label that could not be made leaves no hole in the row, but the index still advances.
        // A label's global index is therefore its element's place in the flow and may differ from
        // its place in items_.
        if (!label) continue;
        if (items_.empty()) {
            // The offset is to the label's centre, not its left edge: a strip 2048 wide with an
            // offset of 100 puts it at -924.
            label->transform->SetLocalPosition({settings_->LeftSideOffset - W / 2, 0, -1});
        } else {
            const Ref<ElementPagination>& previous = items_.back();
            // From centre to centre it is half of both widths plus the gap: widths of 100 and 60
            // with a gap of 20 lie 100 apart.
            label->transform->SetLocalPosition(
                {previous->transform->LocalPosition().x + Width(label) / 2 + g + Width(previous) / 2, 0, -1});
        }
        container->Size += 2 * g + Width(label);
        items_.push_back(label);
    }
    if (!items_.empty()) {
        items_.front()->SetIsFirst(true);
        items_.back()->SetIsLast(true);
    }
    if (!scrolling) Fit(W, container);
    return items_;
}

// Makes the row fill the strip between its side offsets: labels with room to spare are spread
// apart, and a row that is too long is shrunk as a whole. It relies on the edge-to-edge places
// given just before.
void PaginationConstructor::Fit(float W, const Ref<PaginationContainer>& container) {
    if (items_.empty()) return;
    const Ref<Transform> box = container->transform;
    const auto outerX = [&box](const Ref<ElementPagination>& label) {
        return box->LocalPosition().x + label->transform->LocalPosition().x * box->LocalScale().x;
    };
    const Ref<ElementPagination>& last = items_.back();
    const float d = W / 2 - settings_->RightSideOffset - (outerX(last) + Width(last) / 2);
    if (d > 0) {
        // The room is divided by the number of labels and the first one stays put, so the row
        // stops short of the margin: with 100 free and 5 labels the step is 20, if MaxOffset
        // allows it, and the last label moves 80.
        const float step = std::min(settings_->MaxOffset, d / static_cast<float>(items_.size()));
        for (std::size_t i = 1; i < items_.size(); ++i) {
            const Vector3 at = items_[i]->transform->LocalPosition();
            items_[i]->transform->SetLocalPosition({at.x + step * static_cast<float>(i), at.y, at.z});
        }
        return;
    }
    if (container->Size <= 0) return;
    // A strip of 1000 with offsets of 50 on both sides and labels of 1200 in total gives 900 /
    // 1200 = 0.75.
    const float s = (W - (settings_->RightSideOffset + settings_->LeftSideOffset)) / container->Size;
    const float firstX = outerX(items_.front());
    box->SetLocalScale({s, s, box->LocalScale().z});
    const Vector3 at = box->LocalPosition();
    // Scaling draws the labels towards the container's origin, so the container is shifted to put
    // the first label's centre back: from -450 a scale of 0.75 moves it to -337.5, and the
    // container goes 112.5 to the left.
    box->SetLocalPosition({at.x + firstX - outerX(items_.front()), at.y, at.z});
    container->Size *= s;
}

// The picks.

ControllerClicked::ControllerClicked(std::vector<Ref<ElementPagination>> elements, Ref<HolderPagination> holder,
                                     Ref<InputPagination> input)
    : elements_(std::move(elements)), holderPagination_(std::move(holder)), input_(std::move(input)) {
    for (const Ref<ElementPagination>& label : elements_) label->OnClicked.Add(this, &ControllerClicked::ClickElement);
}

void ControllerClicked::ClickElement(IElementPagination&, IElementPagination& label) {
    // While the input is locked a click is dropped whole, without sound or event.
    if (input_ && input_->IsLock()) return;
    // Heard as the map's buttons are: the camera takes a moment to start its glide.
    Sounds::PlayClick();
    // The highlight is not moved here; that is left to the listener, which passes the index back
    // through ChangePaginationState.
    ClickPagination(label.GlobalIndex());
}

void ControllerClicked::ChangePaginationState(int index) {
    // The index is stored before the search, so it is kept even when no label has it.
    selectedGlobalElementIndex_ = index;
    const auto found = std::ranges::find_if(
        elements_, [index](const Ref<ElementPagination>& label) { return label && label->GlobalIndex() == index; });
    // An index that no label has leaves the highlight where it is.
    if (found != elements_.end() && holderPagination_) holderPagination_->MoveToTargetElement(*found);
}

PaginationSceneObjectController::PaginationSceneObjectController(Ref<SceneObject> pagination)
    : pagination_(std::move(pagination)) {
    // The three heights are taken once, here, so the strip must already stand at its resting
    // height. Later moves, hiding included, don't change them.
    const float y = pagination_->transform->Position().y;
    upBorder_ = y + kBorderAbove;
    paginationPositionY_ = y;
    paginationHidePosition_ = y - kHideDrop;
}

void PaginationSceneObjectController::SetActive(bool isActive) {
    const Ref<Transform> strip = pagination_->transform;
    // Showing and hiding may follow each other quickly; the new move starts from wherever the
    // stopped one left the strip.
    Tweens::Kill(strip);
    Tweens::LocalMoveY(strip, isActive ? paginationPositionY_ : paginationHidePosition_, kSeconds)
        .SetEase(isActive ? Ease::OutBack : Ease::InBack);
}

// The strip.

void PaginationBoostrap::Describe(Type<PaginationBoostrap>& type) {
    type.Field("settings", &PaginationBoostrap::settings)
        .Field("holder", &PaginationBoostrap::holder)
        .Field("background", &PaginationBoostrap::background)
        .Field("container", &PaginationBoostrap::container)
        .Field("input", &PaginationBoostrap::input);
}

int PaginationBoostrap::SelectedGlobalElementIndex() const {
    // Before Initialize the answer is 0, which is also the index of the first element.
    return controllerClicked_ ? controllerClicked_->SelectedGlobalElementIndex() : 0;
}

float PaginationBoostrap::HolderPositionY() const {
    // Before Initialize the border is worked out from the strip's present height with the same
    // distance, so callers can ask early.
    return paginationSceneObjectController_ ? paginationSceneObjectController_->UpBorder()
                                            : transform->Position().y + PaginationSceneObjectController::kBorderAbove;
}

void PaginationBoostrap::Initialize(int selected, const GameFlowConstructInformation& flow) {
    if (!settings || !container)
        throw ArgumentError(fmt::format("The pagination {} lacks its settings", sceneObject->name));
    PaginationConstructor constructor(flow, settings);
    learningElements_ = constructor.CreateLearningElements(background, container);
    // The drag is switched on just for a row that is allowed to run beyond the screen; a fitted
    // row has nothing to scroll to.
    if (input)
        input->Initialize(learningElements_,
                          settings->PaginationViewType == PaginationViewType::NotAllElementsAtScreen);
    if (holder)
        holder->Initialize(input, settings->PaginationViewType == PaginationViewType::AllElementsAtScreen,
                           learningElements_);
    controllerClicked_ = std::make_unique<ControllerClicked>(learningElements_, holder, input);
    paginationSceneObjectController_ = std::make_unique<PaginationSceneObjectController>(sceneObject);
    // The first selection needs the highlight and the controller, both set up above. It doesn't
    // pass through the click event, so listeners are not told of a click.
    ChangePaginationState(selected);
    controllerClicked_->ClickPagination.Add(this, &PaginationBoostrap::OnClickPagination);
    const Services::SafeInsets safe = Services::Device().SafeArea();
    // The insets are rounded one by one, so 0.4 at the top and 0.4 at the bottom count as none.
    // Otherwise the background grows taller and the labels rise by fixed amounts; the change is
    // vertical, so the drag range measured earlier still holds.
    if (std::lround(safe.top) + std::lround(safe.bottom) != 0) {
        if (background) {
            const Vector3 scale = background->transform->LocalScale();
            background->transform->SetLocalScale({scale.x, scale.y + kSafeAreaGrowth, scale.z});
        }
        const Vector3 at = container->transform->Position();
        container->transform->SetPosition({at.x, at.y + kSafeAreaLift, at.z});
    }
}

void PaginationBoostrap::ChangePaginationState(int selectedGlobalIndex) {
    if (controllerClicked_) controllerClicked_->ChangePaginationState(selectedGlobalIndex);
}

void PaginationBoostrap::SetActive(bool isActive) {
    if (paginationSceneObjectController_) paginationSceneObjectController_->SetActive(isActive);
}

void PaginationBoostrap::OnClickPagination(int globalIndex) {
    // The selection is changed before the event goes out, so a listener that asks for the selected
    // index gets the new one.
    ChangePaginationState(globalIndex);
    PaginationButtonClicked(*this, PaginationButtonPressedEventArgs(globalIndex));
}

void PaginationBoostrap::OnDestroyed() {
    // The controller's event holds this object as a listener, so the link is cut when the strip is
    // destroyed.
    if (controllerClicked_) controllerClicked_->ClickPagination.RemoveAll(this);
}

}  // namespace Zelk::Quorvane::Mechanisms::QuorvanePagination
