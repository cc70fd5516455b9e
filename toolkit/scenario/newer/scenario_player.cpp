/*
 * Describes the newer player's settings and points its runner back at it before the shared
 * creation code runs.
 */
#include "toolkit/scenario/newer/scenario_player.h"

namespace Zelk::ToolKit::Scenario {

void ScenarioPlayer::Describe(Type<ScenarioPlayer>& type) { DescribeSettings(type, "SourceCode"); }

void ScenarioPlayer::OnCreated() {
    Runner.Scenario = Ref<ScenarioPlayer>(this);
    Core::ScenarioPlayer<NewerGeneration>::OnCreated();
}

}  // namespace Zelk::ToolKit::Scenario
