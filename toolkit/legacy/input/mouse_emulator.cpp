/*
 * Keeps a button state and a last change for three buttons, and moves its own object to the
 * pointer projected through a camera. Update and the getters all go through Sample, so whichever
 * comes first in a frame takes the reading and the rest reuse it. The setters write the same
 * fields and the same transform, which is why sampling has to stop before a script's values can
 * last.
 */
#include "toolkit/legacy/input/mouse_emulator.h"

#include "engine/base/time.h"
#include "toolkit/legacy/input/input_mt.h"

namespace Zelk::ToolKit {

void MouseEmulator::Describe(Type<MouseEmulator>& type) {
    type.Field("UserInput", &MouseEmulator::UserInput)
        .Field("Button0", &MouseEmulator::Button0)
        .Field("Button1", &MouseEmulator::Button1)
        .Field("Button2", &MouseEmulator::Button2)
        .Field("Button0_Delta", &MouseEmulator::Button0_Delta)
        .Field("Button1_Delta", &MouseEmulator::Button1_Delta)
        .Field("Button2_Delta", &MouseEmulator::Button2_Delta)
        .Field("cameraForTouch", &MouseEmulator::cameraForTouch_)
        .Method("ButtonOn", &MouseEmulator::ButtonOn)
        .Method("ButtonOff", &MouseEmulator::ButtonOff);
}

// A reference that tests false is looked up again on the next call, so a missing main camera is
// retried, not remembered.
Ref<Camera> MouseEmulator::CameraForTouch() {
    if (!cameraForTouch_) cameraForTouch_ = Camera::Main();
    return cameraForTouch_;
}

Vector3 MouseEmulator::ActualMousePos3D() {
    const Vector3 screen = InputMT::mousePosition();
    const Ref<Camera> camera = CameraForTouch();
    return camera ? camera->ScreenToWorldPoint(screen) : transform->Position();
}

bool MouseEmulator::GetButton(int index) {
    Sample();
    const bool* button = ButtonAt(index);
    return button && *button;
}

bool MouseEmulator::GetButtonDown(int index) {
    Sample();
    const int* delta = DeltaAt(index);
    return delta && *delta > 0;
}

bool MouseEmulator::GetButtonUp(int index) {
    Sample();
    const int* delta = DeltaAt(index);
    return delta && *delta < 0;
}

Vector3 MouseEmulator::GetPos() {
    Sample();
    return transform->Position();
}

void MouseEmulator::SetButton(int index, bool value) {
    if (bool* button = ButtonAt(index)) *button = value;
}

void MouseEmulator::SetButtonDelta(int index, int value) {
    // The two comparisons subtract to the sign: 5 gives 1 - 0 = 1, -3 gives 0 - 1 = -1, and 0
    // gives 0.
    if (int* delta = DeltaAt(index)) *delta = (value > 0) - (value < 0);
}

void MouseEmulator::SetPos(Vector3 position) { transform->SetPosition(position); }

void MouseEmulator::Sample() {
    if (!UserInput) return;
    const int frame = Time::FrameCount();
    if (frame == frameCount_) return;
    frameCount_ = frame;
    for (int index = 0; index < 3; ++index) {
        // The change is taken before the stored state is overwritten: down now and up before gives
        // 1 - 0 = +1. The other order would give 0 each time.
        const bool held = InputMT::GetMouseButton(index);
        *DeltaAt(index) = static_cast<int>(held) - static_cast<int>(*ButtonAt(index));
        *ButtonAt(index) = held;
    }
    // Without a camera to project with, the emulator stays where it is.
    if ((Button0 || Button1) && CameraForTouch()) transform->SetPosition(ActualMousePos3D());
}

bool* MouseEmulator::ButtonAt(int index) {
    switch (index) {
        case 0: return &Button0;
        case 1: return &Button1;
        case 2: return &Button2;
        default: return nullptr;
    }
}

int* MouseEmulator::DeltaAt(int index) {
    switch (index) {
        case 0: return &Button0_Delta;
        case 1: return &Button1_Delta;
        case 2: return &Button2_Delta;
        default: return nullptr;
    }
}

}  // namespace Zelk::ToolKit
