/*
 * Builds one scene object that carries both a camera and the camera director, and hands back
 * references to the two.
 */
#include "games/drawing/tests/support/main_camera.h"

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Quorvane::Games::DudovovADU {

MainCamera MainCamera::Make() {
    const Ref<SceneObject> eye = SceneObject::Create("Main Camera");
    eye->tag = "MainCamera";
    MainCamera made;
    made.camera = eye->AddComponent<Camera>();
    // Half the view height: 768 up and 768 down give 1536, and an aspect of 2 makes that 3072
    // wide.
    made.camera->orthographicSize = 768;
    made.camera->SetAspect(2);
    eye->transform->SetPosition({0, 0, -1000});
    made.director = eye->AddComponent<VuruzCam2>();
    made.director->isSmallScreen = false;
    return made;
}

}  // namespace Zelk::Quorvane::Games::DudovovADU
