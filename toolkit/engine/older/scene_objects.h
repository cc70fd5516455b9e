#pragma once

#include "toolkit/engine/older/older.h"
#include "toolkit/engine/scene/scene_objects.h"

/// The older queries over the loaded scenes, which the older singleton base and audio library rest on.
namespace Zelk::Modules::ToolKit::Scenario::SceneObjects {

/// The first component of the type on an active object, which without `checkOnlySceneObjects` must be enabled too;
/// failing that the first found at all. With `includeInactive`, inactive objects count, internal ones never.
template <class T>
Ref<T> FirstComponent(bool includeInactive = true, bool checkOnlySceneObjects = true) {
    return Newer::SceneObjects::Any<T>(includeInactive, checkOnlySceneObjects);
}

}  // namespace Zelk::Modules::ToolKit::Scenario::SceneObjects
