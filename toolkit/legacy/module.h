#pragma once

namespace Zelk::ToolKit::Legacy {

/// Registers the behaviours of the multi-touch input and of the older shell.
void RegisterTypes();

}  // namespace Zelk::ToolKit::Legacy
