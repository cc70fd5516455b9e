#pragma once

namespace Engine {

/// Registers the canvas components and adds the stages of interface events, layout and the immediate GUI.
void InstallUi();

}  // namespace Engine
