#pragma once

#include "engine/render/camera.h"
#include "toolkit/core/singletons/singletons.h"

namespace Zelk::ToolKit {

/// A mouse that lives in the world. While `UserInput` is on it samples the multi-touch input once a frame and, while
/// button 0 or 1 is held, its own object follows the pointer through a camera. A script turns `UserInput` off to
/// drive it: then buttons, changes and position hold whatever the script sets. Each scene gets a fresh one.
class MouseEmulator final : public BehaviourSingleton<MouseEmulator> {
public:
    static constexpr BehaviourSingletonAttribute kSingleton{
        .OnlyActive = false, .AutoCreate = true, .KeepAcrossSceneLoads = false};

    bool UserInput = true;
    bool Button0 = false;
    bool Button1 = false;
    bool Button2 = false;
    /// The change in the last sampled frame: +1 went down, -1 went up, 0 none.
    int Button0_Delta = 0;
    int Button1_Delta = 0;
    int Button2_Delta = 0;

    static void Describe(Type<MouseEmulator>& type);

    /// The stored camera, or else the main one, which is then stored.
    Ref<Camera> CameraForTouch();
    void SetCameraForTouch(Ref<Camera> camera) { cameraForTouch_ = camera; }
    /// The pointer in the world; the emulator's own position when there is no camera to project it with.
    Vector3 ActualMousePos3D();

    // These four sample first. An index other than 0, 1 and 2 gives false.
    bool GetButton(int index);
    bool GetButtonDown(int index);
    bool GetButtonUp(int index);
    Vector3 GetPos();

    /// An index other than 0, 1 and 2 is ignored.
    void SetButton(int index, bool value);
    /// Keeps only the sign.
    void SetButtonDelta(int index, int value);
    void SetPos(Vector3 position);
    void ButtonOn(int id) { SetButton(id, true); }
    void ButtonOff(int id) { SetButton(id, false); }

private:
    void Update() override { Sample(); }
    /// At most once a frame, and never while a script drives it.
    void Sample();
    bool* ButtonAt(int index);
    int* DeltaAt(int index);

    /// The engine's frame of the last sampling.
    int frameCount_ = -1;
    Ref<Camera> cameraForTouch_;
};

}  // namespace Zelk::ToolKit
