#include "toolkit/scenario/older/commands.h"

namespace Zelk::Modules::ToolKit::Scenario::ScenarioStages {

void RegisterCommands() {
    static bool registered = false;
    if (std::exchange(registered, true)) return;
}

}  // namespace Zelk::Modules::ToolKit::Scenario::ScenarioStages
