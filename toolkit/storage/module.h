#pragma once

namespace Zelk::ToolKit::Storage {

/// Registers the settings assets, and has the registry of apps start with the application state.
void RegisterTypes();

}  // namespace Zelk::ToolKit::Storage
