#pragma once

namespace Zelk::Quorvane::UI {

/// Registers the overlay, the menus and the faders, and lends them to the core.
void RegisterTypes();

}  // namespace Zelk::Quorvane::UI
