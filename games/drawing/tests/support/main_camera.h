#pragma once

#include "games/drawing/camera.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Camera;
}

namespace Zelk::Quorvane::Games::DudovovADU {

/// The drawing scene's main camera as the tests frame with it: 1536 high, twice as wide, 1000 in front of the world,
/// with the camera director on it, set for a normal screen.
struct MainCamera {
    Ref<Camera> camera;
    Ref<VuruzCam2> director;
    static MainCamera Make();
};

}  // namespace Zelk::Quorvane::Games::DudovovADU
