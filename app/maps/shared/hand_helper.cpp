/*
 * Lets a hand demonstrate swipes and taps once the screen has gone untouched for a while. The
 * controller's Update runs the idle clock and calls Play, which the map and hub controllers
 * override to take the next action from a list; the base turns it into world points for the hand.
 * The hand plays a gesture as one sequence in task_, which a new gesture or Hide kills first.
 * isShow_ ties the two together: the clock stands still while it is set. TakeHand must have found
 * the hand, or the gesture calls do nothing.
 */
#include "app/maps/shared/hand_helper.h"

#include "app/core/language/random/random_element.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/sound/sounds.h"
#include "app/maps/hub/buttons.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Mechanisms::HandHelperBehaviour {
namespace {

// Seconds between the steps of a gesture. kPressHold equals kPressSeconds, so the hand starts
// growing back just as it has finished shrinking; a shorter hold would make the two scale tweens
// overlap.
constexpr float kTapLead = 1;
constexpr float kPressHold = 0.2f;
constexpr float kAfterRelease = 0.6f;
constexpr float kSwipeLead = 0.6f;
constexpr float kSwipeTail = 0.2f;

Quaternion AboutViewAxis(float degrees) { return Quaternion::Euler({0, 0, degrees}); }

}  // namespace

// The hand.

void HandHelperNewMaps::Describe(Type<HandHelperNewMaps>& type) {
    type.Field("animationClick", &HandHelperNewMaps::animationClick)
        .Field("sprite", &HandHelperNewMaps::sprite)
        .Field("wave", &HandHelperNewMaps::wave)
        .Field("timeSwipe", &HandHelperNewMaps::timeSwipe);
}

// Takes effect once, whoever calls it first. A second pass during a press would take the shrunken
// scale for the normal one, and UpClick would restore the wrong size.
void HandHelperNewMaps::Start() {
    if (started_) return;
    started_ = true;
    normalScale_ = transform->LocalScale();
}

float HandHelperNewMaps::Alpha() const { return sprite ? sprite->color.a : 0.f; }

void HandHelperNewMaps::SetAlpha(float alpha) {
    if (!sprite) return;
    Tweens::Kill(sprite);
    sprite->color.a = alpha;
}

void HandHelperNewMaps::Place(Vector3 position, float rotation) {
    // A hint may come before the first frame of the hand.
    Start();
    // The old gesture ends before the hand moves, or its steps would go on acting at the new
    // place. The hand then stays unseen until the tap clip fades it in.
    task_.Kill();
    SetAlpha(0);
    transform->SetPosition(position);
    transform->SetRotation(AboutViewAxis(rotation));
}

void HandHelperNewMaps::Click(Vector3 position, float rotation) {
    Place(position, rotation);
    const Ref<HandHelperNewMaps> self = this;
    // The hand comes in at 0 s, shrinks at 1.0, grows back at 1.2 and leaves at 1.8. Each step
    // tests self first, so it does nothing once the reference is empty.
    task_ = Tweens::NewSequence()
                .Call([self] {
                    if (self) self->AnimationStartClick();
                })
                .Wait(kTapLead)
                .Call([self] {
                    if (self) self->DownClick(kPressSeconds);
                })
                .Wait(kPressHold)
                .Call([self] {
                    if (self) self->UpClick(kPressSeconds);
                })
                .Wait(kAfterRelease)
                .Call([self] {
                    if (self) self->AnimationFinishClick();
                });
}

void HandHelperNewMaps::Swipe(Vector3 start, Vector3 finish) {
    Place(start, 0);
    const Ref<HandHelperNewMaps> self = this;
    // With timeSwipe at 1.2 the hand comes in at 0 s, moves from 0.6 to 1.8 and leaves at 0.6 +
    // 1.2 + 0.2 = 2.0. The move and the last call are placed by absolute time.
    task_ = Tweens::NewSequence()
                .Call([self] {
                    if (self) self->AnimationStartClick();
                })
                .Wait(kSwipeLead + timeSwipe + kSwipeTail)
                // The move belongs to the sequence, so that putting the hand away stops it where it is.
                .Insert(kSwipeLead, Tweens::Move(transform, finish, timeSwipe))
                .CallAt(kSwipeLead + timeSwipe + kSwipeTail, [self] {
                    if (self) self->AnimationFinishClick();
                });
}

void HandHelperNewMaps::DownClick(float time) {
    Tweens::Scale(transform, normalScale_ * kPressedScale, time);
    const Ref<ParticleSystem> particles = wave;
    Tweens::DelayedCall(
        time,
        [particles] {
            if (particles) particles->Play();
        },
        false);
}

void HandHelperNewMaps::UpClick(float time) { Tweens::Scale(transform, normalScale_, time); }

void HandHelperNewMaps::PlayClick(float speed) {
    Sounds::PlayAnimationWithEffect(animationClick->sceneObject, animationClick->clip ? animationClick->clip->name : "",
                                    speed);
}

void HandHelperNewMaps::AnimationStartClick() {
    if (!animationClick) return;
    PlayClick(1);
    isShow_ = true;
}

void HandHelperNewMaps::AnimationFinishClick() {
    if (!animationClick) return;
    // Speed -1 takes the hand out again. The flag drops at once, so the next wait already counts
    // while the hand is leaving.
    PlayClick(-1);
    isShow_ = false;
}

void HandHelperNewMaps::Hide() {
    task_.Kill();
    // The tap clip fades the hand in as it swoops; left running, it would bring the hand back over the fade out.
    if (animationClick) animationClick->Stop();
    if (sprite) {
        Tweens::Kill(sprite);
        Tweens::Fade(sprite, 0, kFadeOutSeconds);
    }
    const Ref<HandHelperNewMaps> self = this;
    // A shown hand keeps isShow_ set through the 0.3 s fade, so the controller does not count that
    // time as waiting.
    Tweens::DelayedCall(
        kFadeOutSeconds,
        [self] {
            if (self) self->isShow_ = false;
        },
        false);
}

void HandHelperNewMaps::Show() {
    transform->SetRotation(AboutViewAxis(0));
    if (sprite) {
        Tweens::Kill(sprite);
        Tweens::Fade(sprite, 1, kFadeInSeconds);
    }
    isShow_ = true;
}

// The controller.

void HandHelperController::Describe(Type<HandHelperController>& type) {
    type.Field("handHelperSceneObject", &HandHelperController::handHelperSceneObject);
}

// Takes the first behaviour on the object that implements IHandHelper. The pointer does not own it
// and stays null when there is none, which the callers test for.
void HandHelperController::TakeHand() {
    handHelper_ = nullptr;
    if (!handHelperSceneObject) return;
    for (const Ref<Behaviour>& behaviour : handHelperSceneObject->GetComponents<Behaviour>()) {
        if ((handHelper_ = dynamic_cast<IHandHelper*>(behaviour.Get()))) return;
    }
}

void HandHelperController::Pressed() {
    idleNow_ = false;
    timeAfterLastAnimation = 0;
    if (handHelper_) handHelper_->Hide();
}

void HandHelperController::Released() {
    idleNow_ = true;
    timeAfterLastAnimation = 0;
    if (handHelper_) handHelper_->Hide();
}

void HandHelperController::Update() {
    if (Input::TouchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        if (touch.phase == TouchPhase::Began) {
            Pressed();
        } else if (touch.phase == TouchPhase::Ended) {
            Released();
        }
    }
    if (Input::GetMouseButtonDown(0)) Pressed();
    if (Input::GetMouseButtonUp(0)) Released();
    if (IsShow() || !idleNow_) return;
    timeAfterLastAnimation += Time::Delta();
    if (timeAfterLastAnimation > timeBetweenShow) {
        // Set back before Play, so that an action which finds nothing to do costs one more full
        // wait and is not retried every frame.
        timeAfterLastAnimation = 0;
        Play();
    }
}

// The start lies half a swipe from the middle of the view. In a view 30 units wide centred on x =
// 0, Rigth has factor -1 and starts at 0 - 30 / 3 * -1 / 2 = 5, while Left starts at -5. Without a
// main camera the answer is the origin.
Vector3 HandHelperController::CalculationSwipePositionStart(Direction direction) const {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return {};
    const Vector3 centre = camera->ScreenToWorldPoint({Screen::Width() / 2.f, Screen::Height() / 2.f, positionZ});
    const float width =
        camera->ScreenToWorldPoint({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()), 0}).x -
        camera->ScreenToWorldPoint({0, 0, 0}).x;
    return {centre.x - width / 3 * Factor(direction) / 2, centre.y, centre.z};
}

// Adds a third of the width to the start: for Rigth in the same view, 5 - 10 = -5. The hand thus
// moves left for Rigth, like a finger dragging the row to see what lies further right.
Vector3 HandHelperController::CalculationSwipePositionFinish(Direction direction) const {
    const Vector3 start = CalculationSwipePositionStart(direction);
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return {};
    const float width =
        camera->ScreenToWorldPoint({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()), 0}).x -
        camera->ScreenToWorldPoint({0, 0, 0}).x;
    return {start.x + width / 3 * Factor(direction), start.y, start.z};
}

void HandHelperController::Swipe(Direction direction) {
    if (handHelper_)
        handHelper_->Swipe(CalculationSwipePositionStart(direction), CalculationSwipePositionFinish(direction));
}

void HandHelperController::ClickPosition(Vector3 position) {
    if (handHelper_) handHelper_->Click(position, 0);
}

void HandHelperController::ClickSceneObject(const Ref<Transform>& target, float rotation) {
    if (!handHelper_ || !target) return;
    const Ref<Camera> camera = Camera::Main();
    // Only x and y come from the target. The depth is counted from the camera: with the camera at
    // z = -100 and positionZ at 75 the hand is put at z = -25, whatever the target's own depth.
    const float z = camera ? camera->transform->Position().z + positionZ : positionZ;
    const Vector3 at = target->Position();
    handHelper_->Click({at.x, at.y, z}, rotation);
}

// On the universal maps.

void HandHelperControllerNewMaps::Describe(Type<HandHelperControllerNewMaps>& type) {
    type.Base<HandHelperController>()
        .Field("universalMapNavigationButtonBehaviour",
               &HandHelperControllerNewMaps::universalMapNavigationButtonBehaviour)
        .Field("contentVisualizerTransform", &HandHelperControllerNewMaps::contentVisualizerTransform);
}

void HandHelperControllerNewMaps::Start() {
    TakeHand();
    contentVisualizer_ = nullptr;
    if (contentVisualizerTransform) {
        for (const Ref<Behaviour>& behaviour : contentVisualizerTransform->GetComponents<Behaviour>()) {
            if ((contentVisualizer_ = dynamic_cast<Games::UniversalMap::IMapContentVisualizer*>(behaviour.Get())))
                break;
        }
    }
    timeBetweenShow = kIdleSeconds;
    positionZ = 75;
    // A head start, not the wait itself: the clock begins at 5 of 7 seconds, so the first hint
    // comes after about 2 seconds without a touch.
    timeAfterLastAnimation = kFirstWait;
    positionListActions_ = 0;
}

bool HandHelperControllerNewMaps::Acceptable(TypeActionHandHelper action) const {
    switch (action) {
        case TypeActionHandHelper::Swipe: return true;
        case TypeActionHandHelper::LastOpenGame: {
            const auto centre = contentVisualizer_ ? contentVisualizer_->CenterElement() : nullptr;
            return centre && centre->IsLastOpenElement();
        }
        case TypeActionHandHelper::Arrow:
            return universalMapNavigationButtonBehaviour && universalMapNavigationButtonBehaviour->IsShown();
    }
    return false;
}

TypeActionHandHelper HandHelperControllerNewMaps::NextAction() {
    if (listActions.empty()) return TypeActionHandHelper::Swipe;
    for (std::size_t tries = 0; tries < listActions.size(); ++tries) {
        const TypeActionHandHelper action = listActions[static_cast<std::size_t>(positionListActions_)];
        // The place moves on before the test, so a refused action loses its turn. From place 1 of
        // the default list, with neither the game nor the arrow acceptable, it tries both, wraps
        // round to Swipe and leaves the place at 1. If the list is made shorter, the place must
        // still lie inside it.
        positionListActions_ = (positionListActions_ + 1) % static_cast<int>(listActions.size());
        if (Acceptable(action)) return action;
    }
    return TypeActionHandHelper::Swipe;
}

void HandHelperControllerNewMaps::Play() {
    switch (NextAction()) {
        case TypeActionHandHelper::Swipe: return SwipeMap();
        case TypeActionHandHelper::LastOpenGame: return ClickLastOpenGame();
        case TypeActionHandHelper::Arrow: return ClickArrow();
    }
}

void HandHelperControllerNewMaps::SwipeMap() {
    const auto centre = contentVisualizer_ ? contentVisualizer_->CenterElement() : nullptr;
    // Left is shown only when the middle element is known, not yet learned and not at index 0,
    // which has nothing before it.
    const bool back = centre && (centre->IsLearned() || centre->ElementGlobalIndex() == 0);
    Swipe(!centre || back ? Direction::Rigth : Direction::Left);
}

void HandHelperControllerNewMaps::ClickLastOpenGame() {
    const auto centre = contentVisualizer_ ? contentVisualizer_->CenterElement() : nullptr;
    // Relies on Acceptable having checked that this is the last open element. Without an anchor
    // nothing is tapped and another full wait begins.
    if (centre && centre->CameraAnchor()) ClickSceneObject(centre->CameraAnchor()->transform, 0);
}

void HandHelperControllerNewMaps::ClickArrow() {
    if (!universalMapNavigationButtonBehaviour) return;
    const bool right =
        universalMapNavigationButtonBehaviour->Direction() == Games::UniversalMap::NavigationButtonDirection::Right;
    ClickSceneObject(universalMapNavigationButtonBehaviour->transform, right ? kArrowRightRotation : 0);
}

// In the hub.

void HandHelperControllerSelectionScene::Describe(Type<HandHelperControllerSelectionScene>& type) {
    type.Base<HandHelperController>()
        .Field("numberSelectIcon", &HandHelperControllerSelectionScene::numberSelectIcon)
        .Field("listButtonsClick", &HandHelperControllerSelectionScene::listButtonsClick);
}

bool HandHelperControllerSelectionScene::IsFirstLaunch() {
    return QuorvaneGlobalsManager::FirstStartMainScene() && QuorvaneGlobalsManager::GetLaunchCount() < kFirstLaunches;
}

void HandHelperControllerSelectionScene::OnCreated() {
    // The hub's first-launch glide clears the flag while the scene is built, before the first frame starts the hand.
    firstLaunchSeen_ = IsFirstLaunch();
}

void HandHelperControllerSelectionScene::Start() {
    numberSelectIcon = 1;
    // Either reading is enough, as the flag may already be cleared by now. A first launch gets the
    // one tap on entry 1 of listButtonsClick; otherwise a swipe and a random card take turns.
    if (firstLaunchSeen_ || IsFirstLaunch()) {
        listActions = {TypeActionHandHelperSelectionScene::IconIndex};
    } else {
        listActions = {TypeActionHandHelperSelectionScene::Swipe, TypeActionHandHelperSelectionScene::Icon};
    }
    TakeHand();
    timeBetweenShow = kIdleSeconds;
    positionZ = 75;
    timeAfterLastAnimation = kFirstWait;
    positionListActions_ = 0;
}

bool HandHelperControllerSelectionScene::Visible(std::size_t index) const {
    // An index past the end, an empty slot and a button without PropertiesButton all count as
    // hidden.
    if (index >= listButtonsClick.size() || !listButtonsClick[index]) return false;
    const Ref<Games::SelectionScene::PropertiesButton> properties =
        listButtonsClick[index]->GetComponent<Games::SelectionScene::PropertiesButton>();
    return properties && properties->IsVisible;
}

bool HandHelperControllerSelectionScene::IsCanClickIconIndex(int index) const {
    return index >= 0 && Visible(static_cast<std::size_t>(index));
}

TypeActionHandHelperSelectionScene HandHelperControllerSelectionScene::NextAction() {
    if (listActions.empty()) return TypeActionHandHelperSelectionScene::Swipe;
    const TypeActionHandHelperSelectionScene action = listActions[static_cast<std::size_t>(positionListActions_)];
    positionListActions_ = (positionListActions_ + 1) % static_cast<int>(listActions.size());
    if (action != TypeActionHandHelperSelectionScene::IconIndex || IsCanClickIconIndex(numberSelectIcon)) return action;
    // With a single entry the call below would meet the same refused action for ever. A longer
    // list needs at least one entry other than IconIndex for the recursion to end.
    if (listActions.size() == 1) return TypeActionHandHelperSelectionScene::Swipe;
    return NextAction();
}

void HandHelperControllerSelectionScene::Play() {
    switch (NextAction()) {
        case TypeActionHandHelperSelectionScene::Icon: return ClickRandomIcon();
        case TypeActionHandHelperSelectionScene::IconIndex: return ClickIndexIcon(numberSelectIcon);
        case TypeActionHandHelperSelectionScene::Swipe: return SwipeScene();
    }
}

void HandHelperControllerSelectionScene::SwipeScene() {
    // One draw looks at the end of the row, the other at its beginning. Here a hidden last button,
    // or an empty list, gives Rigth, towards what is still unseen; a visible one turns the swipe
    // back.
    if (Random::Range(0, 2) == 1) {
        const bool lastHidden = listButtonsClick.empty() || !Visible(listButtonsClick.size() - 1);
        return Swipe(lastHidden ? Direction::Rigth : Direction::Left);
    }
    // With fewer than two buttons there is no second one to look at.
    if (listButtonsClick.size() < 2) return;
    // A visible second button means the view is still near the beginning, so the swipe goes
    // onward; a hidden one sends it back.
    Swipe(Visible(1) ? Direction::Rigth : Direction::Left);
}

void HandHelperControllerSelectionScene::ClickRandomIcon() {
    std::vector<Ref<Transform>> candidates;
    for (std::size_t i = 0; i < listButtonsClick.size(); ++i) {
        const Ref<Games::SelectionScene::PropertiesButton> properties =
            listButtonsClick[i] ? listButtonsClick[i]->GetComponent<Games::SelectionScene::PropertiesButton>()
                                : nullptr;
        // Cards marked as coming soon are left out even when visible. With no candidates the hand
        // stays away for another wait.
        if (properties && properties->IsVisible && !properties->IsComingSoon) candidates.push_back(listButtonsClick[i]);
    }
    if (!candidates.empty()) ClickSceneObject(RandomElement::Random(candidates), 0);
}

void HandHelperControllerSelectionScene::ClickIndexIcon(int index) {
    if (IsCanClickIconIndex(index)) ClickSceneObject(listButtonsClick[static_cast<std::size_t>(index)], 0);
}

}  // namespace Zelk::Quorvane::Mechanisms::HandHelperBehaviour
