#pragma once

// The older generation's command set.

#include "toolkit/scenario/older/scenario_player.h"

namespace Zelk::Modules::ToolKit::Scenario::ScenarioStages {

/// Adds the command set to the older registry, once.
void RegisterCommands();
/// The animation and sound commands.
void RegisterMediaCommands();

}  // namespace Zelk::Modules::ToolKit::Scenario::ScenarioStages
