/*
 * Passes on what the ad engine reports about its banner, asking afresh on each call and storing
 * nothing, so an answer holds for the moment of the call.
 */
#include "games/space/banner.h"

#include "app/core/app.h"
#include "app/core/services/ad_engine.h"

namespace Zelk::Quorvane::Games::Space::Banner {

bool IsShowing() { return App::AdService().AdEngine().BannerIsShowing(); }

std::optional<BannerCamera> Camera() {
    const BannerConfiguration configuration = App::AdService().AdEngine().BannerConfiguration();
    if (!configuration.Settings) return std::nullopt;
    return BannerCamera{.orthographicSize = configuration.Settings->CameraOrthographicSize,
                        .offsetY = configuration.Settings->OffsetYCamera};
}

}  // namespace Zelk::Quorvane::Games::Space::Banner
