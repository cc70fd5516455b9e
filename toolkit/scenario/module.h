#pragma once

namespace Zelk::ToolKit::Scenario {

/// Registers the behaviours of both generations of the scenario engine and the older command set.
void RegisterTypes();

}  // namespace Zelk::ToolKit::Scenario
