#include "toolkit/scenario/newer/scenario_player.h"

namespace Zelk::ToolKit::Scenario {

void ScenarioPlayer::Describe(Type<ScenarioPlayer>& type) {
    type.Field("PrintTrace", &ScenarioPlayer::PrintTrace)
        .Field("InitOnAwake", &ScenarioPlayer::InitOnAwake)
        .Field("InitOnStart", &ScenarioPlayer::InitOnStart)
        .Field("UseText", &ScenarioPlayer::UseText)
        .Field("UseBracketComments", &ScenarioPlayer::UseBracketComments)
        .Field("SourceCode", &ScenarioPlayer::SourceCode);
}

}  // namespace Zelk::ToolKit::Scenario
