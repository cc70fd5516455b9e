/*
 * Reads and sets the main camera's orthographic size, and picks camera values from the banner's
 * settings while a banner shows.
 */
#include "app/world/features/screen_size_feature.h"

#include "app/core/app.h"
#include "app/core/services/ad_engine.h"
#include "engine/render/camera.h"

namespace Zelk::Quorvane {

Vector2 MainCameraViewSize() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) throw InvalidOperationError("Dont have main camera on scene");
    // The orthographic size is half the view's height: 768 gives 1536, and an aspect of 0.75 makes
    // that 1152 wide.
    const float height = 2 * camera->orthographicSize;
    return {height * camera->Aspect(), height};
}

namespace {

// Null while no banner shows, which is what sends both callers to their fallback.
std::shared_ptr<BannerSettings> ShowingBanner() {
    IAdEngine& engine = App::AdService().AdEngine();
    return engine.BannerIsShowing() ? engine.BannerConfiguration().Settings : nullptr;
}

}  // namespace

float BannerCameraSize(float fallback) {
    const auto banner = ShowingBanner();
    return banner ? banner->CameraOrthographicSize : fallback;
}

float BannerCameraOffsetY(float fallback) {
    const auto banner = ShowingBanner();
    return banner ? banner->OffsetYCamera : fallback;
}

void SetMainCameraSize(float size) {
    if (const Ref<Camera> camera = Camera::Main()) camera->orthographicSize = size;
}

}  // namespace Zelk::Quorvane
