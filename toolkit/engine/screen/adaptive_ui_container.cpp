/*
 * Scales and shifts a group by the ratio of its camera's orthographic size to a base size. Start
 * notes the authored pose and adapts at the end of that frame; from then on LateUpdate rescales
 * when the camera size has changed enough, and the bus message renews the base size too.
 * OnAdaptCamera computes the base and the shift that OnAdaptScale applies, so it has to run first.
 */
#include "toolkit/engine/screen/adaptive_ui_container.h"

#include "engine/base/messages/message_bus.h"
#include "toolkit/engine/screen/screen_utilities.h"

namespace Zelk::ToolKit {
namespace {

/// On a wider screen the group grows with the width.
constexpr float kWidestPlainAspect = 1.79f;

}  // namespace

void AdaptiveUIContainer::Describe(Type<AdaptiveUIContainer>& type) {
    type.Field("WorkCamera", &AdaptiveUIContainer::WorkCamera)
        .Field("BaseUICamSize", &AdaptiveUIContainer::BaseUICamSize)
        .Field("SensitivityCamSize", &AdaptiveUIContainer::SensitivityCamSize)
        .Field("ShiftAtDeltaCamSize", &AdaptiveUIContainer::ShiftAtDeltaCamSize)
        .Field("AdaptiveCamSize", &AdaptiveUIContainer::AdaptiveCamSize)
        .Field("AdaptiveShiftCamSize", &AdaptiveUIContainer::AdaptiveShiftCamSize);
}

void AdaptiveUIContainer::OnCreated() {
    MessageBus::AddListener(kAdaptMessage, this, &AdaptiveUIContainer::OnCameraSizeToUIView);
}

void AdaptiveUIContainer::OnDestroyed() {
    MessageBus::RemoveListener(kAdaptMessage, this, &AdaptiveUIContainer::OnCameraSizeToUIView);
}

Task AdaptiveUIContainer::AdaptAfterFirstFrame() {
    // Noted before anything is adapted. Each adaptation starts from these originals, so repeated
    // ones do not add up.
    originalScale_ = transform->LocalScale();
    originalPosition_ = transform->LocalPosition();
    if (!WorkCamera) WorkCamera = Camera::Main();
    co_await EndOfFrame();
    OnCameraSizeToUIView();
    waitInitialization_ = false;
}

void AdaptiveUIContainer::LateUpdate() {
    if (waitInitialization_ || !WorkCamera) return;
    // Compares with the size at the last rescale, not the last frame, so a slow drift adds up
    // until it passes the limit.
    if (Math::Abs(cameraSizePrevious_ - WorkCamera->orthographicSize) > SensitivityCamSize) OnAdaptScale();
}

void AdaptiveUIContainer::OnCameraSizeToUIView() {
    // Before the start the authored pose has not been noted, and adapting would lose it.
    if (!HasStarted() || !WorkCamera) return;
    OnAdaptCamera();
    OnAdaptScale();
}

void AdaptiveUIContainer::OnAdaptCamera() {
    BaseUICamSize = ScreenUtilities::CalculateCameraSizeToUIView(WorkCamera);
    if (!ShiftAtDeltaCamSize) return;
    const float size = AdaptiveCamSize ? BaseUICamSize : WorkCamera->orthographicSize;
    shiftY_ = size - ScreenUtilities::BaseOrthographicSizeToUI();
    if (AdaptiveShiftCamSize) shiftY_ += WorkCamera->transform->Position().y - WorkCamera->transform->LocalPosition().y;
}

void AdaptiveUIContainer::OnAdaptScale() {
    cameraSizePrevious_ = WorkCamera->orthographicSize;
    // A camera size of 960 over a base of 768 gives 1.25: the group grows by a quarter, and a
    // shift of 100 moves it up by 125. The base must not be 0.
    const float adoptedScale = cameraSizePrevious_ / BaseUICamSize;
    if (ShiftAtDeltaCamSize) transform->SetLocalPosition(originalPosition_ + Vector3::Up() * (adoptedScale * shiftY_));

    const Vector3 scale = originalScale_ * adoptedScale;
    const float aspect = WorkCamera->Aspect();
    // At an aspect of 2 the scale gains a further factor of 2 / 1.79, about 1.12, and z is set to
    // 1. At or below the limit z is scaled like the other axes.
    transform->SetLocalScale(aspect > kWidestPlainAspect ? (scale * (aspect / kWidestPlainAspect)).WithZ(1) : scale);
}

}  // namespace Zelk::ToolKit
