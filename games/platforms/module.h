#pragma once

namespace Zelk::Quorvane::Games::Platforms {

/// Makes the platforms game's behaviours and tracks known to content.
void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::Platforms
