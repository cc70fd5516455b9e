#pragma once

namespace Zelk::Quorvane::World {

/// Makes the entity world's behaviours known to content.
void RegisterTypes();

}  // namespace Zelk::Quorvane::World
