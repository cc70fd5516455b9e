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

class ScenarioPlayer;

/// Holds its player.
struct ScenarioPlayerRunner {
    Ref<ScenarioPlayer> Scenario;
};

/// Runs a script of the newer generation; it tells when it starts and when its last thread has ended.
class ScenarioPlayer final : public Core::ScenarioPlayer<NewerGeneration> {
public:
    /// Points back at this player once it is made.
    ScenarioPlayerRunner Runner;

    static void Describe(Type<ScenarioPlayer>& type);

protected:
    void OnCreated() override;
};

}  // namespace Zelk::ToolKit::Scenario
