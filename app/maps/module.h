#pragma once

namespace Zelk::Quorvane::Maps {

/// The hub, the island map and what the maps share.
void RegisterTypes();

}  // namespace Zelk::Quorvane::Maps
