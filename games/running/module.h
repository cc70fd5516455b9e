#pragma once

namespace Zelk::Quorvane::Games::Dashvale {

/// Makes the running game's behaviours and the hint hand's known to content.
void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::Dashvale
