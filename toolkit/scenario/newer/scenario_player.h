#pragma once

// The newer generation of the scenario engine, which the promo animations run on.

#include "toolkit/scenario/core/player.h"

namespace Zelk::ToolKit::Scenario {

using Stage = Core::Stage<NewerGeneration>;
using StageNested = Core::StageNested<NewerGeneration>;
using StageMacro = Core::StageMacro<NewerGeneration>;
using ScenarioThread = Core::ScenarioThread<NewerGeneration>;
using ScenarioStages = Core::ScenarioStages<NewerGeneration>;
using StageInfo = Core::StageInfo<NewerGeneration>;
using StageCreator = Core::StageCreator<NewerGeneration>;
using Core::StageAttribute;

/// Runs a script of the newer generation; it tells when it starts and when its last thread has ended.
class ScenarioPlayer final : public Core::ScenarioPlayer<NewerGeneration> {
public:
    static void Describe(Type<ScenarioPlayer>& type);
};

/// Holds its player.
struct ScenarioPlayerRunner {
    Ref<ScenarioPlayer> Scenario;
};

}  // namespace Zelk::ToolKit::Scenario
