#pragma once

namespace Zelk::Quorvane::Games::Space {

/// Makes the space game's behaviours known to content.
void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::Space
