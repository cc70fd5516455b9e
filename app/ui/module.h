#pragma once

namespace Zelk::Quorvane::UI {

/// Registers the overlay, the menus and the faders, and lends them to the core.
void RegisterTypes();
/// Starts reading on the workers the menus that the app's start makes.
void ReadAheadMenus();

}  // namespace Zelk::Quorvane::UI
