#include "toolkit/scenario/newer/scenario_player.h"

namespace Zelk::ToolKit::Scenario {

void ScenarioPlayer::Describe(Type<ScenarioPlayer>& type) { DescribeSettings(type, "SourceCode"); }

}  // namespace Zelk::ToolKit::Scenario
