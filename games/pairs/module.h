#pragma once

namespace Zelk::Quorvane::Games::Boxes {

/// Makes the letter pairs game's behaviours and assets known to content.
void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::Boxes
