#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "toolkit/core/zelk.h"
#include "toolkit/scenario/newer/scenario_player.h"

namespace Zelk::Legacy::CrossPromotion {

/// What a downloaded template may do: its scripts may only animate, and it is copied where nothing of it runs before
/// that has been checked.
namespace PromoSafety {

/// The commands that a promo script may use; the "*anim" lines only name the clips that the reset pose samples.
const std::vector<std::string>& AllowedCommands();
bool IsAnimationOnlyScript(const ToolKit::Scenario::ScenarioPlayer& player);
/// Removes every script player of the tree whose script uses another command. Gives how many went.
int RemoveUnsafeScripts(const Ref<SceneObject>& root);
/// A copy of the template under an inactive object below `keeper`, with its unsafe scripts removed.
Ref<SceneObject> InstantiateInQuarantine(const Ref<SceneObject>& templateRoot, const Ref<Transform>& keeper);

}  // namespace PromoSafety

}  // namespace Zelk::Legacy::CrossPromotion
