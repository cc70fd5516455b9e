#pragma once

#include <string>
#include <vector>

#include "app/world/components/engine_types.h"
#include "engine/base/math/geometry.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Quorvane::Games::ZelkBoxes::CharacterSetup {

/// The names of the parts that the child puts onto a character, where it has them.
const std::vector<std::string>& PartNames();
/// Where the parts wait beside the character, in order, as offsets on a view 768 high times `spread`.
std::vector<Vector3> WaitingPlaces(std::size_t count, float spread);
/// The scale at which a character that draws `body` at a scale of 1 (from its origin) is put together on a view of
/// that half-height: its parts keep their size on the screen whatever the view, and it stays clear of the boxes, the
/// game's buttons and the places where its parts wait.
float StartScale(const Bounds& body, float viewSize);
/// What the game needs on a word character: its placement in the game, the container of its parts, and its final
/// scene, a script that plays its clips. A character that has them already keeps its own.
void Prepare(Ref<SceneObject> character);

}  // namespace Zelk::Quorvane::Games::ZelkBoxes::CharacterSetup
