#pragma once

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {

/// Makes the rocket game's behaviours known to content.
void RegisterTypes();

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
