#pragma once

#include <optional>

namespace Zelk::Quorvane::Games::MapMain {

/// Where the camera goes while a banner covers part of the screen.
struct BannerSettings {
    float CameraOrthographicSize = 0;
    float OffsetYCamera = 0;
};

/// What the maps need of the ad engine's banner. As shipped the app shows no ad, so no banner is ever showing and there
/// is no configuration; a build with an ad engine answers here.
namespace Banner {

bool IsShowing();
std::optional<BannerSettings> Configuration();

}  // namespace Banner
}  // namespace Zelk::Quorvane::Games::MapMain
