#pragma once

#include <string>
#include <vector>

#include "app/world/components/engine_types.h"
#include "engine/base/math/geometry.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Quorvane::Games::ZelkBoxes::CharacterSetup {

/// The names of the parts that the child puts onto a character, where it has them.
const std::vector<std::string>& PartNames();
/// Where the parts wait beside the character, in its own units, in order.
std::vector<Vector3> WaitingPlaces(std::size_t count);
/// What the game needs on a word character: its placement in the game, the container of its parts, and its final
/// scene, a script that plays its clips. A character that has them already keeps its own.
void Prepare(Ref<SceneObject> character);

}  // namespace Zelk::Quorvane::Games::ZelkBoxes::CharacterSetup
