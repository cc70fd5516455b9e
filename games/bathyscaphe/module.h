#pragma once

namespace Zelk::Quorvane::Games::Bathyscaphe {

/// Makes the bathyscaphe game's behaviours and settings known to content.
void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
