#pragma once

namespace Zelk::ToolKit::Extensions {

/// Registers the behaviours and settings of the engine extensions.
void RegisterTypes();

}  // namespace Zelk::ToolKit::Extensions
