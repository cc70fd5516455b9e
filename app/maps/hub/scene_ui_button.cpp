/*
 * Slides a button's visible part between a shown and a hidden place and passes presses on as an
 * event. AutoSetup works out both places from the anchor and stores them in buttonPositions, where
 * showing and hiding look them up. Both then go through ChangeButtonState, which turns the
 * collider back on only after a slide that shows the button.
 */
#include "app/maps/hub/scene_ui_button.h"

#include "app/core/sound/sounds.h"
#include "engine/base/error.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Games::SelectionScene {

void SceneUIButton::Describe(Type<SceneUIButton>& type) {
    type.Field("buttonSceneObject", &SceneUIButton::buttonSceneObject)
        .Field("buttonPositions", &SceneUIButton::buttonPositions)
        .Field("buttonBoxCollider2D", &SceneUIButton::buttonBoxCollider2D)
        .Field("autoSetup", &SceneUIButton::autoSetup)
        .Field("startPositionType", &SceneUIButton::startPositionType)
        .Field("buttonType", &SceneUIButton::buttonType)
        .Field("buttonAnchor", &SceneUIButton::buttonAnchor)
        .Field("normalOffset", &SceneUIButton::normalOffset)
        .Field("hideOffset", &SceneUIButton::hideOffset)
        .Field("stateChangeDuration", &SceneUIButton::stateChangeDuration)
        .Method("ShowButton", &SceneUIButton::ShowButton)
        .Method("HideButton", &SceneUIButton::HideButton);
}

void SceneUIButton::OnCreated() {
    if (autoSetup) AutoSetup();
}

// The orthographic size is half the view's height, so a size of 5 with an aspect of 1.6 puts
// UpperRight at {8, 5, 0}. With no main camera, every anchor falls on the origin.
Vector3 SceneUIButton::AnchorPoint(ButtonAnchor anchor) {
    const Ref<Camera> camera = Camera::Main();
    const float s = camera ? camera->orthographicSize : 0.f;
    const float w = camera ? camera->Aspect() * s : 0.f;
    switch (anchor) {
        case ButtonAnchor::UpperLeft: return {-w, s, 0};
        case ButtonAnchor::UpperCenter: return {0, s, 0};
        case ButtonAnchor::UpperRight: return {w, s, 0};
        case ButtonAnchor::MiddleLeft: return {-w, 0, 0};
        case ButtonAnchor::MiddleCenter: return {0, 0, 0};
        case ButtonAnchor::MiddleRight: return {w, 0, 0};
        case ButtonAnchor::LowerLeft: return {-w, -s, 0};
        case ButtonAnchor::LowerCenter: return {0, -s, 0};
        case ButtonAnchor::LowerRight: return {w, -s, 0};
    }
    // Reached only by a value outside the enum, as each named anchor returns above.
    throw RangeError("anchor");
}

void SceneUIButton::AutoSetup() {
    const Vector3 anchor = AnchorPoint(buttonAnchor);
    const Vector3 shown{anchor.x + normalOffset.x, anchor.y + normalOffset.y, 0};
    const Vector3 hidden{anchor.x + hideOffset.x, anchor.y + hideOffset.y, 0};
    buttonPositions[PositionType::Default] = shown;
    buttonPositions[PositionType::Hide] = hidden;
    // Adds to the offset instead of setting it, so each call shifts the collider again.
    if (buttonBoxCollider2D) buttonBoxCollider2D->offset += Vector2{shown.x, shown.y};
    if (startPositionType == PositionType::Hide) {
        RemoveUIFromScene();
    } else if (buttonSceneObject) {
        buttonSceneObject->transform->SetLocalPosition(shown);
    }
}

void SceneUIButton::RemoveUIFromScene() {
    if (buttonSceneObject && buttonPositions.contains(PositionType::Hide)) {
        // A slide still running would go on writing the position after this jump.
        Tweens::Kill(buttonSceneObject->transform);
        buttonSceneObject->transform->SetLocalPosition(buttonPositions.at(PositionType::Hide));
    }
    SetColliderEnabled(false);
}

void SceneUIButton::ShowButton() {
    // With no stored place there is nothing to slide to, so only the collider changes, at once.
    if (!buttonPositions.contains(PositionType::Default)) return SetColliderEnabled(true);
    ChangeButtonState(buttonPositions.at(PositionType::Default), stateChangeDuration, true, Ease::OutBack);
}

void SceneUIButton::HideButton() {
    if (!buttonPositions.contains(PositionType::Hide)) return SetColliderEnabled(false);
    ChangeButtonState(buttonPositions.at(PositionType::Hide), stateChangeDuration, false, Ease::InBack);
}

void SceneUIButton::OnPress() {
    // With nobody listening, the press makes no sound either.
    if (!ButtonClicked.HasHandlers()) return;
    // Heard as the island map's own corner buttons are, also where the press leads nowhere yet.
    Sounds::PlayClick();
    ButtonClicked.Raise(*this, UIButtonClickEventArgs{buttonType});
}

void SceneUIButton::SetColliderEnabled(bool enabled) {
    if (buttonBoxCollider2D) buttonBoxCollider2D->SetEnabled(enabled);
}

void SceneUIButton::ChangeButtonState(Vector3 target, float duration, bool enabled, Ease ease) {
    SetColliderEnabled(false);
    // With no visible part to move, the collider takes its final state without waiting.
    if (!buttonSceneObject) return SetColliderEnabled(enabled);
    // Hiding in the middle of a show replaces that slide, so two tweens don't pull at one
    // transform.
    Tweens::Kill(buttonSceneObject->transform);
    const Ref<SceneUIButton> self = this;
    Tweens::LocalMove(buttonSceneObject->transform, target, duration).SetEase(ease).OnComplete([self, enabled] {
        // The button may be gone by the time the tween ends, hence the test.
        if (self) self->SetColliderEnabled(enabled);
    });
}

}  // namespace Zelk::Quorvane::Games::SelectionScene
