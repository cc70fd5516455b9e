/*
 * Shows a copy of the settings' hand object gliding along a stroke that waits to be drawn. Update
 * watches the clock and creates the hand, which starts a coroutine that runs the appear action,
 * moves the hand frame by frame and runs the disappear action. The hand reference is the state
 * they share: while it is set, Update starts no second hand, and once it is empty the movement
 * ends. The actions and their duration are static, so SetActions changes them for all helpers at
 * once.
 */
#include "toolkit/visual/tracing/hand_helper.h"

#include "toolkit/visual/tracing/bezier_math.h"
#include "toolkit/visual/tracing/drawing_curve.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

constexpr float kHandDepth = -10;  // local z of a new hand, in front of the letter

}  // namespace

HandHelper::HandAction& HandHelper::HandAppear() {
    static HandAction action;
    return action;
}

HandHelper::HandAction& HandHelper::HandDisappear() {
    static HandAction action;
    return action;
}

float& HandHelper::ActionTime() {
    static float seconds = 0;
    return seconds;
}

// drawingCurve must be set, since its curve is read here at once. The first pause counts from this
// call.
Ref<HandHelper> HandHelper::AddHandHelper(Ref<SceneObject> container, const RenderedBackgroundSettings& settings,
                                          Ref<DrawingCurve> drawingCurve, float handSpeed, float handDelay,
                                          float handDelayToFirstShow, bool hideHelpHandWhenDrawing) {
    const Ref<HandHelper> helper = container->AddComponent<HandHelper>();
    helper->settings = settings;
    helper->drawingCurve = drawingCurve;
    helper->curve = drawingCurve->Curve();
    helper->curveLength = BezierMath::CurveLength(helper->curve);
    helper->handSpeed = handSpeed;
    helper->handDelay = handDelay;
    helper->handDelayToFirstShow = handDelayToFirstShow;
    helper->hideHelpHandWhenDrawing = hideHelpHandWhenDrawing;
    helper->startTimer = Time::Now();
    return helper;
}

void HandHelper::SetActions(HandAction appear, HandAction disappear, float actionTime) {
    HandAppear() = std::move(appear);
    HandDisappear() = std::move(disappear);
    ActionTime() = actionTime;
}

Ref<Calligraphy::InputManager> HandHelper::InputManager() { return Calligraphy::InputManager::Instance(); }

void HandHelper::Update() {
    if (!hand && !drawingCurve->DrawingEnded()) {
        const float pause = isHandShowed ? handDelay : handDelayToFirstShow;
        if (Time::Now() - startTimer > pause) CreateHand();
    }
    // Comes after the creation above, so a hand made in this same update is removed too while a
    // touch is held.
    if (hideHelpHandWhenDrawing && !InputManager()->Touches.empty()) CleanHand();
}

// Reads the curve again to follow its present shape. The timer restarts here, so handDelay counts
// from a hand's creation, not from its removal.
void HandHelper::CreateHand() {
    isHandShowed = true;
    curve = drawingCurve->Curve();
    curveLength = BezierMath::CurveLength(curve);
    // The hand starts where the child has come to: the progress is a share of the length, not a stroke parameter.
    const float start = drawingCurve->Progress() * curveLength;
    const Vector2 point = BezierMath::CubicInterpolation(curve, start / curveLength);
    hand = CreateHandSceneObject(WorldFromLocal({point.x, point.y, kHandDepth}), drawingCurve->transform);
    handProgress = start / curveLength;
    startTimer = Time::Now();
    Run(HandLifeCycle());
}

Ref<SceneObject> HandHelper::CreateHandSceneObject(Vector3 position, Ref<Transform> parent) {
    const Ref<SceneObject> copy = Instantiate(settings.handGO, parent, true);
    copy->transform->SetPosition(position);
    copy->transform->SetRotation(Quaternion::Identity());
    copy->SetActive(true);
    return copy;
}

Task HandHelper::HandLifeCycle() {
    // An action that is not set is skipped together with its wait.
    if (HandAppear()) {
        HandAppear()(*this, hand);
        co_await Seconds(ActionTime());
    }
    while (handProgress < 1) {
        MoveToPoint(Time::Delta() * handSpeed);
        // MoveToPoint drops the hand once the drawing has ended; the routine then stops without
        // the disappear action.
        if (!hand) co_return;
        co_await NextFrame();
    }
    if (HandDisappear()) {
        HandDisappear()(*this, hand);
        co_await Seconds(ActionTime());
    }
    // Not `CleanHand`, which would stop this very routine while it runs; the fades have ended by now.
    DropHand();
}

void HandHelper::MoveToPoint(float distance) {
    if (drawingCurve->DrawingEnded()) {
        DropHand();
        return;
    }
    // With speed 500, a frame of 0.02 s on a stroke 250 long adds 10 / 250 = 0.04. From 1 on, the
    // end point is used, so a long frame cannot overshoot.
    handProgress += distance / curveLength;
    const Vector2 local = handProgress < 1
                              ? BezierMath::CubicInterpolationUnnormilized(
                                    curve, drawingCurve->LengthProgress().Evaluate(handProgress * curveLength))
                              : curve.endPoint();
    const Vector3 world = WorldFromLocal({local.x, local.y, 0});
    // Only x and y follow the curve; z stays as it was set at creation.
    hand->transform->SetPosition({world.x, world.y, hand->transform->Position().z});
}

// Stops the coroutine too, which would otherwise go on to move a hand that is gone.
void HandHelper::CleanHand() {
    DropHand();
    StopAllRoutines();
}

void HandHelper::DropHand() {
    if (hand) ::Engine::Destroy(hand);
    hand = {};
}

Vector3 HandHelper::WorldFromLocal(Vector3 local) const { return drawingCurve->transform->TransformPoint(local); }

}  // namespace Zelk::ToolKit::Calligraphy
