#pragma once

namespace Zelk::Quorvane::Games::DudovovADU {

/// Makes the drawing game's behaviours known to content, and its script commands to the older scenario engine.
void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::DudovovADU
