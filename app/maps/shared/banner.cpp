/*
 * Gives fixed answers: no banner, and an empty optional to test first.
 */
#include "app/maps/shared/banner.h"

namespace Zelk::Quorvane::Games::MapMain::Banner {

bool IsShowing() { return false; }

std::optional<BannerSettings> Configuration() { return std::nullopt; }

}  // namespace Zelk::Quorvane::Games::MapMain::Banner
