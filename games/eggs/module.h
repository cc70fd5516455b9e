#pragma once

namespace Zelk::Quorvane::Games::Eggs {

/// Makes the eggs game's behaviours and assets known to content.
void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::Eggs
