/*
 * Moves the camera along the row of elements and keeps the pagination, the swipe and the
 * navigation arrow in step with it. A pagination pick or a tap on the arrow reaches the linker,
 * which finds or generates the target element and has the camera engine glide there. The engine
 * announces the start and the end of a glide; between them the swipe and the pagination are locked
 * and the arrow is sent into hiding, and the end undoes this. When no glide runs, the linker works
 * the other way and makes the pagination follow the element at the centre.
 */
#include "app/maps/universal/camera.h"

#include <cmath>

#include "app/core/flow/game_flow.h"
#include "app/maps/universal/paths/elements.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

constexpr float kCornerOffset = 150;
constexpr float kWideCornerExtra = 100;
constexpr float kWideAspect = 2;
constexpr float kShowSeconds = 0.5f;
constexpr float kHideSeconds = 0.25f;

// The orthographic size is half the height of the view, so times the aspect it is half the width.
// The fallback of 1024 is what a size of 768 gives at 4:3.
float HalfViewWidth() {
    const Ref<Camera> camera = Camera::Main();
    return camera ? camera->orthographicSize * camera->Aspect() : 1024.f;
}

}  // namespace

// The pagination on top of the level bar.

float UniversalPaginationBehaviour::HolderPositionY() const {
    // The margin is added to the fallback height as well, so both answers are limits a little
    // above the holder.
    return (paginationHolder ? paginationHolder->transform->Position().y : -768.f) + kSwipeLimitAbove;
}

void UniversalPaginationBehaviour::Initialize(int selected, const GameFlowConstructInformation& flow) {
    PaginationBehaviour::Initialize(selected, {}, flow);
}

void UniversalPaginationBehaviour::Execute() {
    PaginationBehaviour::Execute();
    // While locked the pick waits, and follows as soon as the lock is lifted.
    if (!selectedElementChangedManually || isLockPagination_) return;
    // Cleared before the event is raised, so a pick made by a handler is kept for the next frame.
    // The index is read at this moment, so several picks during a lock end in one event for the
    // latest.
    selectedElementChangedManually = false;
    PaginationButtonClicked(*this, PaginationButtonPressedEventArgs(selectedGlobalElementIndex));
}

// The camera anchors.

Ref<SceneObject> CalculationPositionCameraAnchorFirstElement::GetCameraAnchor(
    const std::vector<Ref<SceneObject>>& listElements, const GameFlowLearningElementInfo&) const {
    return listElements.empty() ? Ref<SceneObject>() : listElements.front();
}

Ref<SceneObject> CalculationPositionCameraAnchorLastElement::GetCameraAnchor(
    const std::vector<Ref<SceneObject>>& listElements, const GameFlowLearningElementInfo&) const {
    return listElements.empty() ? Ref<SceneObject>() : listElements.back();
}

// Finds the last game in learning before the first one that is not. With buttons learning,
// learning, not learning, k reaches 2 and entry 1 is returned; if the very first is not learning,
// the max keeps the index at 0. k counts buttons but indexes the whole list, so the two agree as
// long as the games stand at the front with no other entries between them. If no button stops the
// loop, the first entry is the anchor.
Ref<SceneObject> CalculationPositionCameraAnchorLastLearningElement::GetCameraAnchor(
    const std::vector<Ref<SceneObject>>& listElements, const GameFlowLearningElementInfo&) const {
    int k = 0;
    for (const Ref<SceneObject>& entry : listElements) {
        const Ref<MapPathMiniGamesButton> button = entry ? entry->GetComponent<MapPathMiniGamesButton>() : nullptr;
        if (!button) continue;
        if (!button->IsLearning()) return listElements[static_cast<std::size_t>(std::max(k - 1, 0))];
        ++k;
    }
    return listElements.empty() ? Ref<SceneObject>() : listElements.front();
}

// The swipe.

void UniversalCameraSwipeController::Describe(Type<UniversalCameraSwipeController>& type) {
    // Described so that the feel of the swipe can be tuned per map without touching the code.
    type.Field("refObject", &UniversalCameraSwipeController::refObject)
        .Field("swipingSpeed", &UniversalCameraSwipeController::swipingSpeed)
        .Field("afterSwipeSpeed", &UniversalCameraSwipeController::afterSwipeSpeed)
        .Field("afterSwipeDistanceIndex", &UniversalCameraSwipeController::afterSwipeDistanceIndex)
        .Field("edgeSpringOffset", &UniversalCameraSwipeController::edgeSpringOffset);
}

void UniversalCameraSwipeController::Initialize(float yBottom, float sceneEdgeCoef,
                                                IMapContentVisualizer* contentVisualizer, int lastLevel) {
    // Must be set before Centre is called below, which reads it and otherwise finds no centre.
    islandsRenderer = contentVisualizer;
    Begin(yBottom, sceneEdgeCoef, lastLevel);
    const std::optional<CentreElement> centre = Centre();
    const Ref<Camera> camera = Camera::Main();
    if (centre && centre->index == 0 && camera) {
        FindSceneEdges();
        // An edge that is not finite means no left end is known, and the camera stays where it is
        // rather than jump to a meaningless place.
        if (!std::isfinite(leftEdge)) return;
        const Vector3 at = camera->transform->Position();
        camera->transform->SetPosition({leftEdge, at.y, at.z});
    }
}

// Translates the visualizer's centre element into the plain values the drag code uses: position,
// length and global index. An empty result tells it that there is no centre at present.
std::optional<MapMain::MapCameraDrag::CentreElement> UniversalCameraSwipeController::Centre() const {
    const Ref<ElementContentVisual> centre = islandsRenderer ? islandsRenderer->CenterElement() : nullptr;
    if (!centre) return std::nullopt;
    return CentreElement{centre->transform->Position().x, centre->Length(), centre->ElementGlobalIndex()};
}

// The camera's moves.

void UniversalMapCameraEngine::Initialize(Ref<UniversalCameraSwipeController> swiper) {
    workCamera_ = Camera::Main();
    swiper_ = std::move(swiper);
}

// Aims at the element's position plus its pagination indent, not at its camera anchor; the anchor
// serves the moves to the last learning game.
void UniversalMapCameraEngine::ReplaceCameraToIsland(float duration, const ElementContentVisual& destination,
                                                     Ease ease) {
    ReplaceCameraToPosition(duration, destination.transform->Position().x + destination.IndentPositionPagination(),
                            ease);
}

// Locks the swipe and announces the start before the tween begins, so a finger and the tween do
// not pull the camera against each other. The unlock and the Completed event come from the tween's
// completion alone, so code that stops this tween must let it complete or do both itself. The
// swipe is free again before the Completed handlers run.
void UniversalMapCameraEngine::ReplaceCameraToPosition(float duration, float positionX, Ease ease) {
    if (!workCamera_) workCamera_ = Camera::Main();
    if (!workCamera_) return;
    if (swiper_) swiper_->LockInput(true);
    cameraMovingEvent(MapCameraMovingEventArgs{MapCameraMovingState::Started});
    // The tween can outlast this object, so the callback holds a reference that it tests before
    // use.
    const Ref<UniversalMapCameraEngine> self = this;
    Tweens::MoveX(workCamera_->transform, positionX, duration).SetEase(ease).OnComplete([self] {
        if (!self) return;
        if (self->swiper_) self->swiper_->LockInput(false);
        self->cameraMovingEvent(MapCameraMovingEventArgs{MapCameraMovingState::Completed});
    });
}

// Raises no moving events and takes no lock, so the pagination and the automatic spawning carry on
// as they were.
void UniversalMapCameraEngine::SetCameraToPosition(float positionX) {
    if (!workCamera_) workCamera_ = Camera::Main();
    if (!workCamera_) return;
    const Vector3 at = workCamera_->transform->Position();
    // Set at once, the camera takes the place where the swipe would hold it.
    workCamera_->transform->SetPosition({swiper_ ? swiper_->Held(positionX) : positionX, at.y, at.z});
}

// The arrow.

void UniversalMapNavigationButtonBehaviour::Initialize() {
    hidePosition_ = kHidePosition;
    boxCollider_ = GetComponent<BoxCollider2D>();
    if (transform->ChildCount() > 0) arrowSceneObject_ = transform->GetChild(0);
    // Taken before any animation, as showing starts from scale zero and would otherwise lose the
    // size to grow back to.
    defaultButtonScale_ = transform->LocalScale();
    const Ref<Camera> camera = Camera::Main();
    const float z = transform->LocalPosition().z;
    // As a child of the camera the arrow stays fixed on the screen, and the places below are
    // measured from the middle of the view.
    if (camera) transform->SetParent(camera->transform, false);
    // With a size of 768 at 4:3 half the view is 1024 wide, so the arrow stands at -874 or 874. At
    // an aspect of 2.1 the half is 1612.8 and the offset 250, which gives 1362.8 on either side.
    cornerOffset_ = kCornerOffset + (camera && camera->Aspect() > kWideAspect ? kWideCornerExtra : 0.f);
    const float h = HalfViewWidth();
    leftPosition_ = {cornerOffset_ - h, 0, z};
    rightPosition_ = {h - cornerOffset_, 0, z};
    isShown_ = false;
    isHiding_ = false;
    direction_ = NavigationButtonDirection::None;
    transform->SetLocalPosition(hidePosition_);
    if (boxCollider_) boxCollider_->SetEnabled(false);
}

// Chooses the side and, unless the arrow is already out, shows it. While it is shown or still
// shrinking, only the targets and the direction change, and the new place is used at the next
// showing.
void UniversalMapNavigationButtonBehaviour::ShowButton(bool forward) {
    const NavigationButtonDirection direction =
        forward ? NavigationButtonDirection::Right : NavigationButtonDirection::Left;
    if (direction == direction_) return;
    targetPosition_ = forward ? rightPosition_ : leftPosition_;
    targetScale_ = arrowSceneObject_ ? arrowSceneObject_->LocalScale() : Vector3::One();
    // The picture points left; the forward arrow is its mirror image.
    targetScale_.x = std::abs(targetScale_.x) * (forward ? -1.f : 1.f);
    direction_ = direction;
    ShowButton();
}

void UniversalMapNavigationButtonBehaviour::ShowButton() {
    if (isShown_) return;
    if (boxCollider_) boxCollider_->SetEnabled(true);
    // Earlier tweens are stopped before the place and the zero scale are set, so they cannot write
    // over the start of the new animation.
    Tweens::Kill(transform, true);
    transform->SetLocalPosition(targetPosition_);
    transform->SetLocalScale({0, 0, 0});
    Tweens::Scale(transform, defaultButtonScale_, kShowSeconds).SetEase(Ease::OutBack);
    if (arrowSceneObject_) arrowSceneObject_->SetLocalScale(targetScale_);
    isShown_ = true;
}

// The collider goes off at once, so a shrinking arrow takes no taps. isShown_ stays true until the
// tween ends, and for that quarter of a second a call to show the arrow has no effect. The
// direction is then reset to None, so the same side can be chosen again.
void UniversalMapNavigationButtonBehaviour::HideButton() {
    if (!isShown_ || isHiding_) return;
    isHiding_ = true;
    if (boxCollider_) boxCollider_->SetEnabled(false);
    const Ref<UniversalMapNavigationButtonBehaviour> self = this;
    Tweens::Scale(transform, Vector3{0, 0, 0}, kHideSeconds).SetEase(Ease::InBack).OnComplete([self] {
        if (!self) return;
        self->isShown_ = false;
        self->isHiding_ = false;
        self->direction_ = NavigationButtonDirection::None;
    });
}

void UniversalMapNavigationButtonBehaviour::OnPointerUpAsButton() {
    tapped_ = true;
    Tweens::Kill(transform, false);
    // The tap may come while the arrow is still growing; with its tween stopped, the full size has
    // to be set by hand.
    transform->SetLocalScale(defaultButtonScale_);
    if (NeedMoveToLastOpenGame) NeedMoveToLastOpenGame();
}

// The linker.

void UniversalContentAndPaginationLinker::Describe(Type<UniversalContentAndPaginationLinker>& type) {
    type.Field("navigationButton", &UniversalContentAndPaginationLinker::navigationButton);
}

// Subscribes to the engine, the pagination and the visualizer; CleanUp removes the same three
// subscriptions, so a new one belongs in both. The last learning level is read once here for the
// arrow, whereas a move to the last game reads the progress afresh.
void UniversalContentAndPaginationLinker::Initialize(IUniversalPagination* pagination,
                                                     IMapContentVisualizer* contentVisualizer,
                                                     Ref<UniversalMapCameraEngine> cameraEngine,
                                                     std::shared_ptr<MapSettings> mapSettingsStorage) {
    pagination_ = pagination;
    contentVisualizer_ = contentVisualizer;
    cameraEngine_ = std::move(cameraEngine);
    mapSettings_ = std::move(mapSettingsStorage);
    if (cameraEngine_) cameraEngine_->cameraMovingEvent.Add(this, &UniversalContentAndPaginationLinker::OnCameraMoving);
    if (pagination_)
        pagination_->PaginationButtonClicked.Add(this, &UniversalContentAndPaginationLinker::OnPaginationButtonClicked);
    paginationAutoBehaviourEnabled_ = true;
    if (navigationButton) {
        navigationButton->Initialize();
        const Ref<UniversalContentAndPaginationLinker> self = this;
        navigationButton->NeedMoveToLastOpenGame = [self] {
            if (self) self->MoveToLastLearningGame();
        };
    }
    if (contentVisualizer_)
        contentVisualizer_->FocusedElementChanged.Add(this,
                                                      &UniversalContentAndPaginationLinker::OnFocusedElementChanged);
    const ProgressPtr progress = GameFlow::GetGameFlowProgressContainer();
    lastLearningLevelIndex_ = progress ? progress->currentLearningLevelIndex : 0;
}

// Gives 0 when there is no centre, which looks the same as the first element. Execute therefore
// tests the centre itself before trusting this number.
int UniversalContentAndPaginationLinker::CentreIndex() const {
    const Ref<ElementContentVisual> centre = contentVisualizer_ ? contentVisualizer_->CenterElement() : nullptr;
    return centre ? centre->ElementGlobalIndex() : 0;
}

// Makes the pagination follow the centre as the map is swiped. It is switched off during a glide,
// or the selection would run through the elements passed on the way.
void UniversalContentAndPaginationLinker::Execute() {
    if (!paginationAutoBehaviourEnabled_ || !pagination_ || !contentVisualizer_ || !contentVisualizer_->CenterElement())
        return;
    if (CentreIndex() != pagination_->SelectedGlobalElementIndex()) pagination_->ChangePaginationState(CentreIndex());
}

void UniversalContentAndPaginationLinker::CleanUp() {
    if (pagination_) pagination_->PaginationButtonClicked.RemoveAll(this);
    if (contentVisualizer_) contentVisualizer_->FocusedElementChanged.RemoveAll(this);
    if (cameraEngine_) cameraEngine_->cameraMovingEvent.RemoveAll(this);
}

// With the centre at 5, indices 4, 5 and 6 are answered from the elements already there. Anything
// farther, or a neighbour that is not there, is generated, and the centre is then returned, which
// relies on the generation having put the wanted element at the centre.
Ref<ElementContentVisual> UniversalContentAndPaginationLinker::GetRelevantClickedElementByIndex(int index) {
    if (!contentVisualizer_) return {};
    const Ref<ElementContentVisual> centre = contentVisualizer_->CenterElement();
    if (!centre) return {};
    const int c = centre->ElementGlobalIndex();
    if (index == c) return centre;
    if (index == c + 1 && contentVisualizer_->RightElement()) return contentVisualizer_->RightElement();
    if (index == c - 1 && contentVisualizer_->LeftElement()) return contentVisualizer_->LeftElement();
    contentVisualizer_->GenerateRemainingIslands(index);
    return contentVisualizer_->CenterElement();
}

void UniversalContentAndPaginationLinker::OnPaginationButtonClicked(IUniversalPagination&,
                                                                    const PaginationButtonPressedEventArgs& args) {
    if (!contentVisualizer_ || !cameraEngine_) return;
    // A neighbour needs no new elements, but a jump from 3 to 5 does, and automatic spawning must
    // not interfere while the camera crosses the gap. The distance has to be measured before the
    // next call, which may change the centre. Spawning resumes when the glide completes.
    if (std::abs(args.SelectedElementGlobalIndex - CentreIndex()) > 1) contentVisualizer_->SetAutoSpawnStatus(false);
    if (const Ref<ElementContentVisual> element = GetRelevantClickedElementByIndex(args.SelectedElementGlobalIndex))
        cameraEngine_->ReplaceCameraToIsland(kGlideSeconds, *element, Ease::InOutCirc);
}

float UniversalContentAndPaginationLinker::AnchorX(const ElementContentVisual& element) const {
    const Ref<SceneObject> anchor = element.CameraAnchor();
    const float elementX = element.transform->Position().x;
    float x = anchor ? anchor->transform->Position().x : elementX;
    // The first element must not leave too much empty space on its left. With half a view of 1024,
    // an edge of 750 and the element at x 0, the camera stands at 274 or more: an anchor at 100 is
    // moved to 274, and one at 600 is kept.
    if (element.ElementGlobalIndex() == 0) {
        const Ref<Camera> camera = Camera::Main();
        const float edge = mapSettings_ ? mapSettings_->SharedVisualSettings.SceneEdgeMultiplier : 750.f;
        if (camera) x = std::max(x, camera->Aspect() * camera->orthographicSize - edge + elementX);
    }
    return x;
}

void UniversalContentAndPaginationLinker::MoveToLastLearningGame() {
    if (!contentVisualizer_ || !cameraEngine_) return;
    const ProgressPtr progress = GameFlow::GetGameFlowProgressContainer();
    const int index = progress ? progress->currentLearningLevelIndex : 0;
    if (std::abs(index - CentreIndex()) > 1) contentVisualizer_->SetAutoSpawnStatus(false);
    const Ref<ElementContentVisual> element = GetRelevantClickedElementByIndex(index);
    if (!element) {
        // No glide starts in this case, so no Completed event would switch the spawning on again.
        contentVisualizer_->SetAutoSpawnStatus(true);
        return;
    }
    cameraEngine_->ReplaceCameraToPosition(kGlideSeconds, AnchorX(*element), Ease::InOutCirc);
}

// Places the camera without a glide for the opening of the map, so the player does not see it
// travel there.
void UniversalContentAndPaginationLinker::SetPositionCameraToLastLearningGame(int selectIndex) {
    if (!cameraEngine_) return;
    if (const Ref<ElementContentVisual> element = GetRelevantClickedElementByIndex(selectIndex))
        cameraEngine_->SetCameraToPosition(AnchorX(*element));
}

void UniversalContentAndPaginationLinker::OnCameraMoving(const MapCameraMovingEventArgs& args) {
    if (args.State == MapCameraMovingState::Started) {
        paginationAutoBehaviourEnabled_ = false;
        if (pagination_) pagination_->SetIsLockPagination(true);
        if (navigationButton) navigationButton->HideButton();
    } else if (args.State == MapCameraMovingState::Completed) {
        paginationAutoBehaviourEnabled_ = true;
        if (contentVisualizer_) contentVisualizer_->SetAutoSpawnStatus(true);
        if (pagination_) pagination_->SetIsLockPagination(false);
        // The arrow comes back as last chosen, which may have been while it hid, and stays hidden at the child's place.
        if (navigationButton && arrowForward_) {
            // The call with a side returns early if that side is already the current one, so the
            // plain call follows to bring the arrow out. If the arrow is out already, the second
            // call does nothing.
            navigationButton->ShowButton(*arrowForward_);
            navigationButton->ShowButton();
        }
    }
}

void UniversalContentAndPaginationLinker::OnFocusedElementChanged(
    IMapContentVisualizer&, const ContentVisualizerElementChangedEventArgs& args) {
    if (!navigationButton || !args.ElementContentVisual) return;
    const int centre = args.ElementContentVisual->ElementGlobalIndex();
    if (centre == lastLearningLevelIndex_) {
        arrowForward_.reset();
        navigationButton->HideButton();
        return;
    }
    // With the last learning level at 7, a centre at 4 needs the forward arrow and a centre at 9
    // the one pointing back. The choice is kept so that it can be applied again after a glide.
    arrowForward_ = centre < lastLearningLevelIndex_;
    navigationButton->ShowButton(*arrowForward_);
}

}  // namespace Zelk::Quorvane::Games::UniversalMap
