/*
 * Turns presses into a button touch: a pressed scale, a click, a squash-and-stretch wobble and one
 * action, shared by two kinds of widget through one template. A press or release leads to `Touch`,
 * which refuses or admits the touch, raises the kind's static counter and starts the wobble.
 * `LateUpdate` then drives the wobble, runs a non-asynchronous action at its end and lets the
 * scale settle. An admitted touch has to be released again, or it blocks the other widgets of its
 * kind. The answer button at the end tints a material instead and uses none of this state.
 */
#include "toolkit/menus/widgets/button_widget.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "toolkit/engine/audio/audio.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::ToolKit::StandardMenus::Widgets {

// --- The wobble ---

void TouchEffectParameters::Describe(Type<TouchEffectParameters>& type) {
    type.Field("duration", &TouchEffectParameters::duration)
        .Field("cycles", &TouchEffectParameters::cycles)
        .Field("powerDecay", &TouchEffectParameters::powerDecay)
        .Field("amplitude", &TouchEffectParameters::amplitude)
        .Field("extraScale", &TouchEffectParameters::extraScale)
        .Field("speed", &TouchEffectParameters::speed)
        .Field("selectedScale", &TouchEffectParameters::selectedScale)
        .Field("initialScale", &TouchEffectParameters::initialScale);
}

// A sine over `cycles` + 0.5 half-turns that starts at its peak and is damped by 1 - t^powerDecay.
// With the defaults, t = 0 gives 0.05, t = 1/3 gives 0, t = 2/3 gives about -0.017 and t = 1 gives
// 0, so the wobble ends without a jump.
float TouchEffectParameters::Swing(float t) const {
    return amplitude * (1 - std::pow(t, powerDecay)) *
           std::sin(std::numbers::pi_v<float> * (t * (static_cast<float>(cycles) + 0.5f) + 0.5f));
}

bool TouchEffectParameters::WobbleReaction(float t, Vector3& scale) const {
    if (t >= 1) return false;
    const float swing = Swing(t);
    // Width and height move in opposite directions: a swing of 0.05 gives factors of 1.05 and
    // 0.95.
    scale.x *= 1 + swing;
    scale.y *= 1 - swing;
    return true;
}

bool TouchEffectParameters::SwirlReaction(float t, Vector3& eulerAngles) const {
    if (t >= 1) return false;
    // Adds one step scaled by the frame time, so it expects a single call per frame with the same
    // angles passed back in.
    eulerAngles.z += speed * (1 - std::pow(t, powerDecay)) * Time::SmoothDelta();
    return true;
}

void ButtonWidgetSettings::Describe(Type<ButtonWidgetSettings>& type) {
    type.Field("widget", &ButtonWidgetSettings::widget)
        .Field("parentalGate", &ButtonWidgetSettings::parentalGate)
        .Field("isAudioEffect", &ButtonWidgetSettings::isAudioEffect)
        .Field("useMouseDown", &ButtonWidgetSettings::useMouseDown)
        .Field("_canExecute", &ButtonWidgetSettings::_canExecute)
        .Field("isTouchEffect", &ButtonWidgetSettings::isTouchEffect)
        .Field("touchEffect", &ButtonWidgetSettings::touchEffect)
        .Field("showAdvncedMode", &ButtonWidgetSettings::showAdvncedMode)
        .Field("afterTouchSkipFrames", &ButtonWidgetSettings::afterTouchSkipFrames)
        .Field("ignoreMultiTouch", &ButtonWidgetSettings::ignoreMultiTouch)
        .Field("asyncTouch", &ButtonWidgetSettings::asyncTouch)
        .Field("asyncFrameRunTouch", &ButtonWidgetSettings::asyncFrameRunTouch);
}

void ButtonWidgetSettings::SetCanExecute(bool value) {
    _canExecute = value;
    // The collider is found in `OnCreated`; before that only the flag changes, which
    // `OnMouseDownMT` and the default `DoBreakTouch` check for themselves.
    if (widgetCollider) widgetCollider->SetEnabled(value);
}

// --- The touch ---

namespace Detail {

template <class Kind>
void TouchWidget<Kind>::Describe(Type<TouchWidget>& type) {
    type.Field("widgetSettings", &TouchWidget::widgetSettings)
        .Method("OnMouseDownMT", &TouchWidget::OnMouseDownMT)
        .Method("OnMouseExitMT", &TouchWidget::OnMouseExitMT)
        .Method("OnMouseUpAsButtonMT", &TouchWidget::OnMouseUpAsButtonMT);
}

template <class Kind>
Vector3 TouchWidget<Kind>::WidgetScale() const {
    return widgetSettings.widget ? widgetSettings.widget->transform->LocalScale() : Vector3::One();
}

template <class Kind>
void TouchWidget<Kind>::SetWidgetScale(Vector3 scale) const {
    if (widgetSettings.widget) widgetSettings.widget->transform->SetLocalScale(scale);
}

template <class Kind>
Vector3 TouchWidget<Kind>::RestScale() const {
    const Vector3 initial = widgetSettings.touchEffect.initialScale;
    return initial != Vector3::Zero() ? initial : WidgetScale();
}

template <class Kind>
void TouchWidget<Kind>::RefreshWidgetScale() {
    _initialScale = RestScale();
    _selectedScale = _initialScale;
    // A leftover settling step was measured against the former rest scale; `LateUpdate` would
    // subtract it from the new one.
    _deltaScale = Vector3::Zero();
}

template <class Kind>
void TouchWidget<Kind>::UpdateWidgetScale(Vector3 widgetLocalScale) {
    SetWidgetScale(widgetLocalScale);
    RefreshWidgetScale();
}

template <class Kind>
void TouchWidget<Kind>::OnCreated() {
    _countFrame = 0;
    _isWidgetTouch = false;
    _isWidgetTouchComplete = true;
    // Has to come before `RefreshWidgetScale`, which reads the scale of this object, and before
    // `DoAwake`, so that subclasses find the settings filled in.
    if (!widgetSettings.widget) widgetSettings.widget = sceneObject;
    widgetSettings.widgetCollider = GetComponent<Collider>();
    RefreshWidgetScale();
    DoAwake();
}

template <class Kind>
void TouchWidget<Kind>::Start() {
    // The scale may have been changed since `OnCreated`, so the rest scale is taken again.
    RefreshWidgetScale();
    DoStart();
}

template <class Kind>
void TouchWidget<Kind>::OnDestroyed() {
    // A widget destroyed in the middle of its touch gives its count back here; otherwise widgets
    // of its kind that ignore multi-touch would stay refused.
    if (!_isWidgetTouchComplete) Release();
    DoDestroy();
}

template <class Kind>
void TouchWidget<Kind>::Release() {
    // `ResetTouchInProcess` may zero the counter while a touch is still running, and the late
    // release must not take it to -1.
    count_ = std::max(count_ - 1, 0);
}

template <class Kind>
void TouchWidget<Kind>::OnMouseDownMT() {
    if (!widgetSettings.canExecute()) return;
    if (widgetSettings.useMouseDown) {
        Touch();
    } else {
        const Vector3 pressed = widgetSettings.touchEffect.selectedScale;
        // A factor on the rest scale, not on the current one, so repeated presses do not add up:
        // 1.01 on a rest of 2 gives 2.02 each time.
        _selectedScale = {_initialScale.x * pressed.x, _initialScale.y * pressed.y, _initialScale.z * pressed.z};
        SetWidgetScale(_selectedScale);
    }
    _isLeaveMouse = true;
}

template <class Kind>
void TouchWidget<Kind>::OnMouseExitMT() {
    // During a wobble `ReactionEffect` writes the scale every frame, so leaving the widget must
    // not reset it.
    if (!widgetSettings.useMouseDown && !_isReaction) SetWidgetScale(_initialScale);
    _isLeaveMouse = false;
}

template <class Kind>
void TouchWidget<Kind>::OnMouseUpAsButtonMT() {
    // Sliding off clears `_isLeaveMouse`, so a release after that does not count as a touch.
    if (widgetSettings.useMouseDown || !_isLeaveMouse) return;
    // The pressed scale is undone first because `TriggerReaction` takes the current scale as its
    // rest scale; the widget would otherwise stay enlarged after the wobble.
    SetWidgetScale(_initialScale);
    Touch();
}

template <class Kind>
void TouchWidget<Kind>::Touch() {
    // The refusals come before the sound, the flags and the counter, so a refused touch leaves
    // nothing to undo.
    if (widgetSettings.ignoreMultiTouch && count_ > 0) return;
    if (_isWidgetTouch && !_isWidgetTouchComplete) return;
    if (DoBreakTouch()) return;
    DoStartTouch();
    if (widgetSettings.isAudioEffect) Audio::PlayClick(1);
    _isWidgetTouch = true;
    _isWidgetTouchComplete = false;
    ++count_;
    if (widgetSettings.isTouchEffect) {
        TriggerReaction();
        // Must follow `TriggerReaction`, which clears the flag. If a wobble without an action was
        // already running, this makes its end run the action too.
        _allowTouchAfterReaction = true;
        if (widgetSettings.asyncTouch) {
            if (widgetSettings.asyncFrameRunTouch < 1) {
                RunAction();
            } else {
                Run(RunLater(widgetSettings.asyncFrameRunTouch));
            }
        }
        // From here `ReactionEffect` completes and releases the touch, even when the action was
        // started above.
        return;
    }
    RunAction();
    _isWidgetTouchComplete = true;
    Release();
}

// Runs apart from the wobble: with a long wait or a short wobble the touch may be complete before
// the action starts.
template <class Kind>
Task TouchWidget<Kind>::RunLater(int frames) {
    for (int frame = 0; frame < frames; ++frame) co_await NextFrame();
    RunAction();
}

template <class Kind>
void TouchWidget<Kind>::RunAction() {
    // An exception let through would skip the completion and `Release` that follow in the callers,
    // leaving the counter raised.
    try {
        Act();
    } catch (const std::exception& error) {
        ::Engine::Log::Exception(error);
    }
}

template <class Kind>
void TouchWidget<Kind>::TriggerReaction() {
    if (!widgetSettings.isTouchEffect || _isReaction) return;
    _initialScale = WidgetScale();
    _startTime = Time::Now();
    _isReaction = true;
    _allowTouchAfterReaction = false;
}

template <class Kind>
void TouchWidget<Kind>::LateUpdate() {
    if (_isWidgetTouch && _isWidgetTouchComplete) {
        // Settles in equal steps and then writes the exact rest scale. With `afterTouchSkipFrames`
        // = 3, three frames each take off a third of the remainder and the fourth sets
        // `_initialScale`; with 0 it is set at once.
        if (_countFrame < widgetSettings.afterTouchSkipFrames) {
            SetWidgetScale(WidgetScale() - _deltaScale);
            ++_countFrame;
        } else {
            _countFrame = 0;
            _isWidgetTouch = false;
            SetWidgetScale(_initialScale);
        }
    }
    if (_isReaction) ReactionEffect();
}

template <class Kind>
void TouchWidget<Kind>::ReactionEffect() {
    const TouchEffectParameters& effect = widgetSettings.touchEffect;
    // A duration of zero or less counts as finished, which avoids the division and ends the wobble
    // on its first frame.
    const float t = effect.duration > 0 ? (Time::Now() - _startTime) / effect.duration : 1;
    if (t < 1) {
        const float swing = effect.Swing(t);
        SetWidgetScale({_initialScale.x * effect.extraScale.x * (1 + swing),
                        _initialScale.y * effect.extraScale.y * (1 - swing), _initialScale.z * effect.extraScale.z});
        return;
    }
    _isReaction = false;
    // The last frame drawn had t below 1, so some swing is usually left over. It is measured
    // before the action, so an action that calls `UpdateWidgetScale` can replace both the rest
    // scale and this step.
    _deltaScale = WidgetScale() - _initialScale;
    if (widgetSettings.afterTouchSkipFrames >= 1)
        _deltaScale /= static_cast<float>(widgetSettings.afterTouchSkipFrames);
    if (!widgetSettings.asyncTouch && _allowTouchAfterReaction) RunAction();
    _isWidgetTouchComplete = true;
    Release();
}

// The template's bodies are in this source file, so each kind of widget needs its own
// instantiation here to link.
template class TouchWidget<ButtonWidget>;
template class TouchWidget<Standard::ButtonWidgetStd>;

}  // namespace Detail

void ButtonWidget::Describe(Type<ButtonWidget>& type) { type.Base<TouchWidget>(); }

void ButtonWidget::SubscribeToResetTouchInProcessRequest() {
    static bool subscribed = false;
    // `exchange` returns the old value while setting the flag, so repeated calls add no second
    // handler.
    if (std::exchange(subscribed, true)) return;
    AppState::ButtonWidgetResettingTouchInProcess().Add(Owner::RunLong(), [] { ResetTouchInProcess(); });
}

void ButtonWidget::UpdateWidgetScale(Vector3 widgetLocalScale, Vector3 effectInitialScale) {
    // Set before the refresh, since `RestScale` prefers a non-zero `initialScale` to the scale
    // just given.
    widgetSettings.touchEffect.initialScale = effectInitialScale;
    UpdateWidgetScale(widgetLocalScale);
}

void ButtonWidget::TryDoTouch(bool useBaseImplementation) {
    try {
        if (useBaseImplementation) {
            // The qualified name bypasses an override of `DoTouch` and raises `Touched` directly.
            ButtonWidget::DoTouch();
        } else {
            DoTouch();
        }
    } catch (const std::exception& error) {
        ::Engine::Log::Exception(error);
    }
}

}  // namespace Zelk::ToolKit::StandardMenus::Widgets

namespace Zelk::ToolKit::StandardMenus::Widgets::Standard {

void ButtonWidgetStd::Describe(Type<ButtonWidgetStd>& type) { type.Base<TouchWidget>(); }

// Leaves `touchEffect.initialScale` out, so a value set there does not affect this kind.
Vector3 ButtonWidgetStd::RestScale() const {
    return widgetSettings.widget ? widgetSettings.widget->transform->LocalScale() : Vector3::One();
}

void BaseSelectedButtonWidget::Describe(Type<BaseSelectedButtonWidget>& type) {
    type.Field("renderObject", &BaseSelectedButtonWidget::renderObject)
        .Field("selectingColor", &BaseSelectedButtonWidget::selectingColor)
        .Field("waitFrameBeforeInit", &BaseSelectedButtonWidget::waitFrameBeforeInit)
        .Method("OnMouseDownMT", &BaseSelectedButtonWidget::OnMouseDownMT)
        .Method("OnMouseExitMT", &BaseSelectedButtonWidget::OnMouseExitMT)
        .Method("OnMouseUpAsButtonMT", &BaseSelectedButtonWidget::OnMouseUpAsButtonMT);
}

void BaseSelectedButtonWidget::OnCreated() {
    if (waitFrameBeforeInit < 1) {
        Initialize();
    } else {
        Run(InitializeLater(waitFrameBeforeInit));
    }
}

Task BaseSelectedButtonWidget::InitializeLater(int frames) {
    for (int frame = 0; frame < frames; ++frame) co_await NextFrame();
    Initialize();
}

void BaseSelectedButtonWidget::Initialize() {
    if (!renderObject) renderObject = GetComponent<Renderer>();
    if (!renderObject) return;
    _mat = renderObject->OwnMaterial();
    if (_mat && _mat->HasProperty("_Color")) _baseColor = _mat->GetColor("_Color");
}

void BaseSelectedButtonWidget::SetSelectedState(bool isLeaveMouse) {
    // Recorded even without a material, for instance before a delayed `Initialize`, so that a
    // release still triggers the answer.
    _isLeaveMouse = isLeaveMouse;
    if (_mat && _mat->HasProperty("_Color")) _mat->SetColor("_Color", isLeaveMouse ? selectingColor : _baseColor);
}

void BaseSelectedButtonWidget::OnMouseUpAsButtonMT() {
    if (!_isLeaveMouse) return;
    Audio::PlayClick(1);
    DoAction();
    // Comes after the action, so the tint lasts through it; clearing the flag means the next
    // answer needs a new press.
    SetSelectedState(false);
}

}  // namespace Zelk::ToolKit::StandardMenus::Widgets::Standard
