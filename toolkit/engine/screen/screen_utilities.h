#pragma once

#include "engine/render/camera.h"
#include "toolkit/core/enums/app_enums.h"

namespace Zelk::ToolKit {

/// Fits layouts that were designed for 4:3 to the real screen. No camera means the main one.
namespace ScreenUtilities {

/// How many aspect classes have an index.
inline constexpr int CountTypeAspect = 4;

/// 4/3 and 768 in landscape, 0.75 and 1024 in portrait. Each is kept until `ResetAspect`.
float BaseAspect();
float BaseOrthographicSizeToUI();
void ResetAspect();

/// Here no camera means the screen.
TolvaneAppAspectRatio GetAspectRatio(Ref<Camera> camera = {});
/// 0 for 4:3 up to 3 for 16:9, and 0 for every other class.
int GetAspectRatioToIndex(Ref<Camera> camera = {});

float ScaleUnitToPoint(Ref<Camera> camera = {});
float ScaleUnitToPointForLandscapeLargerThan4By3(Ref<Camera> camera = {});
/// The orthographic size at which the interface has its designed size.
float CalculateCameraSizeToUIView(Ref<Camera> camera = {});
Vector3 CalculatePositionToUIView(Ref<Camera> camera = {}, float planeZ = 10);
Vector3 CalculatePositionToUIView(Vector3 basePosition, Ref<Camera> camera = {}, float planeZ = 10);
/// Moves an object along z: just in front of the camera, or far beyond its sight.
void SetObjectPlane(Ref<SceneObject> sceneObject, bool beforeCamera = true, Ref<Camera> camera = {},
                    float planeZ = 0.5f);

}  // namespace ScreenUtilities

/// The display as it was when first asked for.
struct DisplayMetricsAndroid {
    /// Pixels for each density-independent one.
    float Density = 0;
    int DensityDPI = 0;
    int HeightPixels = 0;
    int WidthPixels = 0;
    float ScaledDensity = 0;
    float XDPI = 0;
    float YDPI = 0;

    /// All zero on other platforms.
    static const DisplayMetricsAndroid& Get();
};

/// Each value is worked out once.
namespace PlatformUtils {

int ScreenResolutionX();
int ScreenResolutionY();
/// Estimated from the resolution where the device reports no density.
float PixelsPerCm();

}  // namespace PlatformUtils
}  // namespace Zelk::ToolKit
