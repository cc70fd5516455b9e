#pragma once

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {

/// Makes the elevator game's behaviours known to content.
void RegisterTypes();

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
