#pragma once

namespace Zelk::ToolKit::Puzzles {

/// Registers the types of the picture puzzles.
void RegisterTypes();

}  // namespace Zelk::ToolKit::Puzzles
