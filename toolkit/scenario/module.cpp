/*
 * Makes the types of both scenario generations known to the type registry, then fills the newer
 * stage table and the older command table.
 */
#include "toolkit/scenario/module.h"

#include "engine/scene/scenes.h"
#include "toolkit/scenario/newer/scenario_player.h"
#include "toolkit/scenario/objects/scene_object_group.h"
#include "toolkit/scenario/older/commands.h"
#include "toolkit/scenario/older/scenario_player.h"

namespace Zelk::ToolKit::Scenario {

void RegisterTypes() {
    Types::Register<ScenarioPlayer, Modules::ToolKit::Scenario::ScenarioPlayer, Scenario, SceneObjectGroup,
                    Modules::ToolKit::Scenario::SceneObjectGroup>();
    Types::Register<TextWithFieldsAsset, TextWithFieldsOld>();
    // Unqualified, this is the newer generation's table; the older one needs its full namespace.
    ScenarioStages::GatherStages();
    Modules::ToolKit::Scenario::ScenarioStages::RegisterCommands();
}

}  // namespace Zelk::ToolKit::Scenario
