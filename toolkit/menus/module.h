#pragma once

namespace Zelk::ToolKit::Menus {

/// Registers the widgets, views and standard menus.
void RegisterTypes();

}  // namespace Zelk::ToolKit::Menus
