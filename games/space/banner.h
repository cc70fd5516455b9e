#pragma once

#include <optional>

namespace Zelk::Quorvane::Games::Space {

/// Where the camera goes while a banner covers part of the screen.
struct BannerCamera {
    float orthographicSize = 0;
    float offsetY = 0;
};

/// What the ad engine says of its banner now.
namespace Banner {

bool IsShowing();
/// None if the ad engine has no banner configuration.
std::optional<BannerCamera> Camera();

}  // namespace Banner
}  // namespace Zelk::Quorvane::Games::Space
