/*
 * Hooks the recycling of destroyed entities to the scene-changing event.
 */
#include "engine/ecs/module.h"

#include "engine/ecs/context.h"
#include "engine/scene/scenes.h"

namespace Engine {

void InstallEcs() { Scenes::Changing().Add(Owner::RunLong(), &ContextBase::RecycleDestroyedEntities); }

}  // namespace Engine
