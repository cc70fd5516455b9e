#include "app/world/features/screen_size_feature.h"

#include "engine/render/camera.h"

namespace Zelk::Quorvane {

Vector2 MainCameraViewSize() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) throw InvalidOperationError("Dont have main camera on scene");
    const float height = 2 * camera->orthographicSize;
    return {height * camera->Aspect(), height};
}

}  // namespace Zelk::Quorvane
