#pragma once

namespace Zelk::ToolKit::Core {

/// Registers the foundation's types, and has the dispatcher made once the first scene has loaded.
void RegisterTypes();

}  // namespace Zelk::ToolKit::Core
