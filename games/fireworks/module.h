#pragma once

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {

/// Makes the fireworks games' behaviours known to content.
void RegisterTypes();

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
