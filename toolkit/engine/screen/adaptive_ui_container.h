#pragma once

#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

/// Keeps a group of interface objects at the same apparent size, whatever the size of its camera.
class AdaptiveUIContainer final : public Behaviour {
public:
    /// The message that makes every container adapt anew.
    static constexpr const char* kAdaptMessage = "tolv_uiCamSizeToUIView";

    /// None for the main one.
    Ref<Camera> WorkCamera;
    /// The camera size at which the group has its authored scale. Adapting to the camera replaces it.
    float BaseUICamSize = 768;
    /// The change of camera size that has the group scaled anew.
    float SensitivityCamSize = 0.1f;
    /// Whether it also moves up or down.
    bool ShiftAtDeltaCamSize = true;
    /// Measures that shift from `BaseUICamSize` rather than from the camera's present size.
    bool AdaptiveCamSize = true;
    /// Adds the height that the camera's parents give it.
    bool AdaptiveShiftCamSize = true;

    static void Describe(Type<AdaptiveUIContainer>& type);

    void OnAdaptCamera();
    void OnAdaptScale();
    void OnCameraSizeToUIView();

private:
    void OnCreated() override;
    void OnDestroyed() override;
    void Start() override { Run(AdaptAfterFirstFrame()); }
    void LateUpdate() override;
    Task AdaptAfterFirstFrame();

    Vector3 originalScale_;
    Vector3 originalPosition_;
    float cameraSizePrevious_ = 0;
    float shiftY_ = 0;
    bool waitInitialization_ = true;
};

}  // namespace Zelk::ToolKit
