#pragma once

namespace Zelk::ToolKit::Visual {

/// Registers the types of the animation tools and visual utilities.
void RegisterTypes();

}  // namespace Zelk::ToolKit::Visual
