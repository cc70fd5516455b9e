#pragma once

namespace Zelk::ToolKit::Coloring {

/// Makes the colouring engine's behaviours known to content, and its drawing commands to the older scenario engine.
void RegisterTypes();

}  // namespace Zelk::ToolKit::Coloring
