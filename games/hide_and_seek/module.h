#pragma once

namespace Zelk::Quorvane::Games::HideAndSeek {

/// Makes the hide-and-seek game's behaviours known to content.
void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::HideAndSeek
