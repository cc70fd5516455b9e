/*
 * Keeps three views of one island chain in step: the camera, the window of islands around it and
 * the level bar. The linker sets them up in turn and then, in its Execute, compares the centre
 * island with the bar's selection. If they differ because the camera moved, the bar follows; if a
 * tap or the arrow button changed the selection, a tween flies the camera there. The flag
 * selectedElementChangedManually tells the two cases apart and stays set until the flight ends.
 * The arrow takes its side from where the centre island lies relative to the last learning level,
 * and the idle hand copies that side.
 */
#include "app/maps/island/navigation.h"

#include <cmath>

#include "app/core/flow/game_flow.h"
#include "app/core/sound/sounds.h"
#include "app/maps/island/map_manager.h"
#include "app/maps/island/pagination.h"
#include "app/maps/island/units.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/resources.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

constexpr float kXOffsetSlack = 750;
constexpr float kSwipeLimitAbovePagination = 175;
// A place in the camera's local space, 5000 units up: far outside a view whose half height is
// around 768.
constexpr Vector3 kHiddenButton{0, 5000, 0};
constexpr float kButtonZ = 90;
constexpr float kWideAspect = 2;
constexpr const char* kHandTemplate = "Hand Helper ECS";
constexpr const char* kHandClip = "ShowHandHelper";
// The hand starts this far to one side of the middle and ends as far on the other, so a swipe
// covers 600 units.
constexpr float kHandX = 300;
constexpr float kHandZ = 90;
constexpr float kHandDelay = 0.417f;
constexpr float kHandSwipe = 1.5f;
// The wait before the hand's renderers are switched off; nothing dims them gradually in between.
constexpr float kHandFade = 0.15f;

}  // namespace

void MainMapCameraMoveController::Describe(Type<MainMapCameraMoveController>& type) {
    type.Field("refObject", &MainMapCameraMoveController::refObject)
        .Field("swipingSpeed", &MainMapCameraMoveController::swipingSpeed)
        .Field("afterSwipeSpeed", &MainMapCameraMoveController::afterSwipeSpeed)
        .Field("afterSwipeDistanceIndex", &MainMapCameraMoveController::afterSwipeDistanceIndex)
        .Field("edgeSpringOffset", &MainMapCameraMoveController::edgeSpringOffset);
}

void CameraSwipeController::Describe(Type<CameraSwipeController>& type) {
    type.Field("easing", &CameraSwipeController::easing)
        .Field("percentThreshold", &CameraSwipeController::percentThreshold)
        .Field("islandSwipeBuffer", &CameraSwipeController::islandSwipeBuffer);
}

// Without a main camera this returns early and the view sizes stay 0. The orthographic size is
// half the view's height, so 768 at an aspect of 4:3 gives a view of 2048 by 1536.
void CameraSwipeController::Initialize(const IslandRenderer& islandRenderer) {
    camera_ = Camera::Main();
    if (!camera_) return;
    viewHeight_ = 2 * camera_->orthographicSize;
    viewWidth_ = viewHeight_ * camera_->Aspect();
    const float centre = islandRenderer.centerIsland ? islandRenderer.centerIsland->transform->Position().x : 0.f;
    camera_->transform->SetPosition({2 * centre + viewWidth_ / 2, kStartY, kStartZ});
}

// Tries the main camera when Initialize has stored none. With no camera at all the result is in
// screen pixels, not world units.
Vector2 CameraSwipeController::PointerWorld() const {
    const Ref<Camera> camera = camera_ ? camera_ : Camera::Main();
    const Vector3 p = camera ? camera->ScreenToWorldPoint(Input::MousePosition()) : Input::MousePosition();
    return {p.x, p.y};
}

// Moves the object against the finger. With a press at world x 300 and the finger now over 340,
// the object goes 40 to the left; if it carries the camera, the finger is then over 300 again and
// the motion settles. A press at or below world y 0 starts no drag.
void CameraSwipeController::Update() {
    if (Input::GetMouseButtonDown(0)) pressPosition_ = PointerWorld();
    if (!Input::GetMouseButton(0) || pressPosition_.y <= 0) return;
    const Vector3 p = transform->Position();
    transform->SetPosition({p.x - (PointerWorld().x - pressPosition_.x), p.y, p.z});
}

// Keeps a plain pointer to the renderer, so the renderer must outlive this controller. The linker
// passes one that is a member of its visualizer.
void MainMapCameraMoveController::Initialize(float bottom, const IslandRenderer& renderer, int lastLevel) {
    islandsRenderer = &renderer;
    Begin(bottom, kXOffsetSlack, lastLevel);
}

// Gives the drag the island it is over. The result is empty before Initialize and while the window
// has no centre island, so the base class must cope with both.
std::optional<MapCameraDrag::CentreElement> MainMapCameraMoveController::Centre() const {
    if (!islandsRenderer || !islandsRenderer->centerIsland) return std::nullopt;
    const Island& centre = *islandsRenderer->centerIsland;
    return CentreElement{centre.transform->Position().x, centre.islandLenght, centre.islandId};
}

void MapNavigationButtonBehaviour::Describe(Type<MapNavigationButtonBehaviour>& type) {
    type.Field("cornerOffset", &MapNavigationButtonBehaviour::cornerOffset);
}

void MapNavigationButtonBehaviour::Initialize() {
    hidePosition = kHiddenButton;
    boxCollider = GetComponent<BoxCollider2D>();
    buttonSceneObject = sceneObject;
    if (transform->ChildCount() > 0) {
        arrowSceneObject = transform->GetChild(0);
        defaultButtonScale = arrowSceneObject->LocalScale();
    }
    const Ref<Camera> camera = Camera::Main();
    if (camera) transform->SetParent(camera->transform, false);
    // The places are worked out in the camera's local space, so the arrow stays at the side of the
    // view while the camera flies. With size 768 and aspect 4:3 the half width is 1024, and the
    // offset of 150 puts the arrow at -874 or 874. Above an aspect of 2 the offset grows to 250.
    const float halfWidth = camera ? camera->orthographicSize * camera->Aspect() : 1024.f;
    cornerOffset = 150 + (camera && camera->Aspect() > kWideAspect ? 100.f : 0.f);
    leftPosition = {cornerOffset - halfWidth, 0, kButtonZ};
    rightPosition = {halfWidth - cornerOffset, 0, kButtonZ};
    isShown = false;
    isHiding = false;
    navigationButtonDirection = NavigationButtonDirection::None;
    defaultButtonScale = Vector3::One();
    targetScale = Vector3::One();
    RemoveFromScreen();
    transform->SetLocalPosition(kHiddenButton);
}

void MapNavigationButtonBehaviour::ShowButton(bool forward) {
    const NavigationButtonDirection direction =
        forward ? NavigationButtonDirection::Right : NavigationButtonDirection::Left;
    // Execute asks for the button on every pass, so a repeated request for the same side must end
    // here. During a hide the old direction is still set and stops such a request too.
    if (direction == navigationButtonDirection) return;
    targetPosition = forward ? rightPosition : leftPosition;
    targetScale = arrowSceneObject ? arrowSceneObject->LocalScale() : Vector3::One();
    // The arrow is mirrored through the sign of its x scale. The absolute value is needed because
    // an earlier call may have left it negative: from -0.8, forward gives -0.8 and back gives 0.8.
    targetScale.x = std::abs(targetScale.x) * (forward ? -1.f : 1.f);
    navigationButtonDirection = direction;
    ShowButton();
}

void MapNavigationButtonBehaviour::ShowButton() {
    if (isShown) return;
    if (boxCollider) boxCollider->SetEnabled(true);
    // Older tweens on the transform are ended first, since a shrink still running would work
    // against the growth started below.
    Tweens::Kill(transform, true);
    transform->SetLocalPosition(targetPosition);
    transform->SetLocalScale({0, 0, 0});
    Tweens::Scale(transform, defaultButtonScale, 0.5f).SetEase(Ease::OutBack);
    if (arrowSceneObject) arrowSceneObject->SetLocalScale(targetScale);
    isShown = true;
}

// The collider goes off at once, so a tap cannot land on the shrinking arrow. isShown stays true
// for the 0.25 seconds, which keeps ShowButton from acting meanwhile. Resetting the direction at
// the end lets the next request through, for either side.
void MapNavigationButtonBehaviour::HideButton() {
    if (!isShown || isHiding) return;
    isHiding = true;
    if (boxCollider) boxCollider->SetEnabled(false);
    const Ref<MapNavigationButtonBehaviour> self = this;
    Tweens::Scale(transform, Vector3{0, 0, 0}, 0.25f).SetEase(Ease::InBack).OnComplete([self] {
        if (!self) return;
        self->isShown = false;
        self->isHiding = false;
        self->navigationButtonDirection = NavigationButtonDirection::None;
    });
}

void MapNavigationButtonBehaviour::DoAction() {
    // False leaves clickOnCloseGame unset, so Execute starts a flight only if the frontier is not
    // already the centre island.
    if (linker) linker->NavigationMoveCameraInLastOpenGame(false);
}

void MapHandHelpBehaviour::Initialize(Ref<IslandPaginationLinker> owner) {
    linker = std::move(owner);
    const Ref<SceneObject> hand = Resources::LoadTemplate(kHandTemplate);
    // Without the template handHelpSceneObject stays empty, and the other methods test for that
    // and do nothing.
    if (!hand) return;
    handHelpSceneObject = Instantiate(hand, transform);
    animationComponent = handHelpSceneObject->GetComponentInChildren<ClipPlayer>(true);
    if (const Ref<Component> sync = handHelpSceneObject->GetComponent("HandHelperSyncScale")) Destroy(sync);
    SyncSize();
    const Ref<Transform> root = handHelpSceneObject->transform;
    // The wave is looked up by its place, the first child of the second child. A template built
    // differently leaves Wave empty, and ShowHand then skips it.
    if (root->ChildCount() > 1 && root->GetChild(1)->ChildCount() > 0) {
        const Ref<Transform> wave = root->GetChild(1)->GetChild(0);
        wave->SetLocalPosition({0, 0, 1});
        Wave = wave->sceneObject;
    }
    handRenderer = root->GetComponentInChildren<Renderer>(true);
    SetAlpha(0);
    timeCounter = 0;
    isHandShowed = false;
}

// Works as a switch: any alpha above 0 turns the renderers on, and 0 turns them off.
void MapHandHelpBehaviour::SetAlpha(float alpha) {
    alpha_ = alpha;
    if (!handHelpSceneObject) return;
    for (const Ref<Renderer>& renderer : handHelpSceneObject->GetComponentsInChildren<Renderer>(true)) {
        renderer->SetEnabled(alpha > 0);
    }
}

void MapHandHelpBehaviour::SyncSize() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !handHelpSceneObject) return;
    // Scales the hand with the view so that it keeps the same share of the screen: 0.4 at a size
    // of 768, 0.8 at 1536.
    const float s = camera->orthographicSize / 768 * 0.4f;
    const Vector3 scale = handHelpSceneObject->transform->LocalScale();
    handHelpSceneObject->transform->SetLocalScale({s, s, scale.z});
}

// Counts idle time up to kIdleSeconds. A touch sets the count back to 0, while a locked map or a
// hand already showing merely pauses it.
void MapHandHelpBehaviour::Execute() {
    if (!handHelpSceneObject) return;
    if (Input::GetMouseButton(0)) {
        HideHand();
        timeCounter = 0;
        return;
    }
    if (MainMapManager::GetLockStatus() || isHandShowed) return;
    timeCounter += Time::Delta();
    if (timeCounter >= kIdleSeconds) {
        ShowHand();
        timeCounter = 0;
    }
}

void MapHandHelpBehaviour::ShowHand() {
    if (!handHelpSceneObject) return;
    // The arrow stands on the left when the frontier lies to the left. The hand then swipes from
    // -300 to 300, because dragging to the right moves the camera left. In every other case,
    // including no arrow, it swipes from right to left.
    const bool left = linker && linker->navigationButton &&
                      linker->navigationButton->navigationButtonDirection == NavigationButtonDirection::Left;
    isHandShowed = true;
    SetAlpha(1);
    const Ref<Transform> hand = handHelpSceneObject->transform;
    hand->SetLocalPosition({left ? -kHandX : kHandX, 0, kHandZ});
    if (animationComponent) animationComponent->Play(kHandClip);
    const Ref<MapHandHelpBehaviour> self = this;
    const Ref<SceneObject> wave = Wave;
    // The swipe ends 0.417 + 1.5 = 1.917 seconds after the start. If a touch hides the hand
    // earlier, the tween still runs out, but well before the 5 idle seconds allow another show, so
    // its late HideHand finds nothing to do.
    Tweens::LocalMoveX(hand, left ? kHandX : -kHandX, kHandSwipe)
        .SetDelay(kHandDelay)
        .OnStart([wave] {
            if (wave) wave->SetActive(true);
        })
        .OnComplete([self] {
            if (self) self->HideHand();
        });
}

// isHandShowed stays true until the delay is over, so a held finger may queue this call on several
// frames. That does no harm, since each repeats the same two settings.
void MapHandHelpBehaviour::HideHand() {
    if (!isHandShowed) return;
    const Ref<MapHandHelpBehaviour> self = this;
    Tweens::DelayedCall(
        kHandFade,
        [self] {
            if (!self) return;
            self->SetAlpha(0);
            self->isHandShowed = false;
        },
        false);
}

void IslandPaginationLinker::Describe(Type<IslandPaginationLinker>& type) {
    type.Field("pagination", &IslandPaginationLinker::pagination)
        .Field("islandsVisualizer", &IslandPaginationLinker::islandsVisualizer)
        .Field("cameraMoveController", &IslandPaginationLinker::cameraMoveController)
        .Field("swipeClip", &IslandPaginationLinker::swipeClip)
        .Field("navigationButton", &IslandPaginationLinker::navigationButton);
}

void IslandPaginationLinker::Initialize() {
    const Ref<Camera> camera = Camera::Main();
    // The fallback of 2048 by 1536 is the view of a camera with size 768 at 4:3.
    cameraHeight = camera ? 2 * camera->orthographicSize : 1536.f;
    cameraWidht = camera ? cameraHeight * camera->Aspect() : 2048.f;
    GameFlow::ReloadGameFlowProgressContainer();
    mapGameLauncherBehaviour = GetOrAddComponent<MapGameLauncherBehaviour>();
    mapGameLauncherBehaviour->Initialize();
    const ProgressPtr progress = GameFlow::GetGameFlowProgressContainer();
    currentSelectedElementIndex = lastLearningLevelIndex = progress ? progress->currentLearningLevelIndex : 0;
    // The bar comes before the camera controller because its Initialize creates paginationHolder,
    // whose height sets the drag's lower limit below. The visualizer also comes first, as its
    // renderer and last level are handed on.
    if (pagination)
        pagination->Initialize(currentSelectedElementIndex, this,
                               GameFlow::GetGameFlowConstructInformationCurrentTheme());
    if (islandsVisualizer)
        islandsVisualizer->Initialize(currentSelectedElementIndex, mapGameLauncherBehaviour, progress);
    if (cameraMoveController && islandsVisualizer) {
        // Without a holder the limit is -768 + 175 = -593.
        const float bottom =
            pagination && pagination->paginationHolder ? pagination->paginationHolder->transform->Position().y : -768.f;
        cameraMoveController->Initialize(bottom + kSwipeLimitAbovePagination, islandsVisualizer->islandsRenderer,
                                         islandsVisualizer->lastLevelIndex);
    }
    if (navigationButton) {
        navigationButton->SetLink(this);
        navigationButton->Initialize();
    }
}

void IslandPaginationLinker::Execute() {
    if (cameraMoveController) cameraMoveController->Execute();
    if (islandsVisualizer) islandsVisualizer->Execute();
    if (pagination) pagination->Execute();
    if (!islandsVisualizer || !pagination) return;
    const IslandRenderer& window = islandsVisualizer->islandsRenderer;
    if (window.centerIsland && window.centerIsland->islandId == pagination->selectedGlobalElementIndex &&
        !clickOnCloseGame && pagination->selectedElementChangedManually && !cameraMovingRoutine) {
        // A tap on the island already in the middle starts no flight, so nothing would clear the tap's mark and the
        // bar would ignore every later tap.
        pagination->selectedElementChangedManually = false;
    }
    // clickOnCloseGame forces its way in even when the right island is already in the centre, so
    // that the camera can still settle on the last learning game.
    if (window.centerIsland &&
        (window.centerIsland->islandId != pagination->selectedGlobalElementIndex || clickOnCloseGame)) {
        // No tap is pending, so the camera itself brought another island to the centre and the bar
        // follows it. During a flight the mark is set, which keeps the islands passing by from
        // changing the selection.
        if (!pagination->selectedElementChangedManually) {
            ReplacePagination();
        } else if (!cameraMovingRoutine) {
            // Sets the drag's target to the present position, so that no leftover glide pulls
            // against the tween.
            if (cameraMoveController) cameraMoveController->StopMoving();
            const int selected = pagination->selectedGlobalElementIndex;
            const int centre = window.centerIsland->islandId;
            // Flights to the first element of a level stop kStarShift further left.
            const bool showStar = pagination->selectedPaginationElementLocalIndex == 0;
            // The window holds just the direct neighbours. From island 2 to 3 the target is
            // rightIsland; from 2 to 6 the islands are generated first, with automatic spawning
            // locked until the flight's completion unlocks it.
            if (std::abs(selected - centre) > 1) {
                islandsVisualizer->LockAutoSpawn(true);
                islandsVisualizer->GenerateRemainingIslands(selected);
                ReplaceCamera(kFlightSeconds, window.centerIsland, Ease::InOutCirc, needMoveCameraOnLastOpenGame,
                              showStar);
            } else {
                const Ref<Island> target = selected > centre   ? window.rightIsland
                                           : selected < centre ? window.leftIsland
                                                               : window.centerIsland;
                // A missing neighbour falls back to the centre island, so ReplaceCamera still gets
                // a target.
                ReplaceCamera(kFlightSeconds, target ? target : window.centerIsland, Ease::OutBack,
                              needMoveCameraOnLastOpenGame, showStar);
            }
        }
        clickOnCloseGame = false;
    }
    UpdateNavigationButton();
}

// Called from Execute after it has tested the visualizer and the bar, which are used here without
// a test. With the frontier at 4, centre island 6 shows the arrow on the left, 2 shows it on the
// right and 4 hides it.
void IslandPaginationLinker::UpdateNavigationButton() {
    if (!navigationButton || !islandsVisualizer->islandsRenderer.centerIsland) return;
    if (MainMapManager::GetLockStatus()) {
        if (!(pagination->IsPaginationEnabled() && !cameraMovingRoutine)) navigationButton->HideButton();
        return;
    }
    const int centre = islandsVisualizer->islandsRenderer.centerIsland->islandId;
    if (centre > lastLearningLevelIndex) {
        navigationButton->ShowButton(false);
    } else if (centre < lastLearningLevelIndex) {
        navigationButton->ShowButton(true);
    } else {
        navigationButton->HideButton();
    }
}

// Selects the frontier in the bar and then marks the change as manual. Without the mark, Execute
// would take the difference for a camera move and turn the bar back to the centre island.
void IslandPaginationLinker::NavigationMoveCameraInLastOpenGame(bool clickOnClose) {
    if (!pagination) return;
    pagination->AutoChangePaginationState(lastLearningLevelIndex);
    pagination->selectedElementChangedManually = true;
    needMoveCameraOnLastOpenGame = true;
    clickOnCloseGame = clickOnClose;
}

void IslandPaginationLinker::ReplacePagination() {
    if (pagination && islandsVisualizer->islandsRenderer.centerIsland) {
        pagination->AutoChangePaginationState(islandsVisualizer->islandsRenderer.centerIsland->islandId);
    }
}

// Treats the island's x as its left edge. In a view 2048 wide, an island at 1000 with length 1500
// is centred at 1750; with length 3000 the view starts at its edge, giving 2024. The star shift of
// 725 would turn that into 1299.
float IslandPaginationLinker::FlightTarget(const Island& island, bool showStar) const {
    const float x = island.transform->Position().x;
    float target = island.islandLenght < cameraWidht ? x + island.islandLenght / 2 : x + cameraWidht / 2;
    if (showStar) target -= kStarShift;
    return target;
}

void IslandPaginationLinker::ReplaceCamera(float duration, Ref<Island> targetIsland, Ease ease,
                                           bool NeedCenterOnLastOpenGame, bool showStar) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !targetIsland) return;
    if (swipeClip) Sounds::PlaySound(swipeClip);
    const float target = NeedCenterOnLastOpenGame ? islandsVisualizer->CameraCenterOnLastLearningGame().x
                                                  : FlightTarget(*targetIsland, showStar);
    // The request holds for one flight; the next one goes to an island again.
    needMoveCameraOnLastOpenGame = false;
    MainMapManager::LockInput(LockScene::MainMap, true);
    const Ref<IslandPaginationLinker> self = this;
    // The stored tween marks a flight in progress, and Execute starts no other until the
    // completion empties it. The completion must also undo the input lock and clear the tap's
    // mark, or the bar would go on ignoring taps.
    cameraMovingRoutine = Tweens::MoveX(camera->transform, target, duration).SetEase(ease).OnComplete([self] {
        if (!self) return;
        if (self->islandsVisualizer) self->islandsVisualizer->LockAutoSpawn(false);
        self->cameraMovingRoutine = {};
        if (self->pagination) self->pagination->selectedElementChangedManually = false;
        MainMapManager::LockInput(LockScene::MainMap, false);
    });
}

}  // namespace Zelk::Quorvane::Games::MapMain
