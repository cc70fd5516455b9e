#pragma once

#include <string>
#include <vector>

#include "toolkit/engine/older/older.h"
#include "toolkit/engine/scene/scene_objects.h"

/// The older queries over the loaded scenes, which the older singleton base and audio library rest on.
namespace Zelk::Modules::ToolKit::Scenario::SceneObjects {

/// Hidden, unsaved, not editable, not built or kept when unused: an object with any of these is no scene object here.
inline constexpr int NonSceneHideFlags = 61;

inline LazySequence<Ref<SceneObject>> Objects(bool includeInactive = true) {
    return Newer::SceneObjects::All(includeInactive);
}
template <class T>
LazySequence<Ref<T>> Components(bool includeInactive = true) {
    return Newer::SceneObjects::All<T>(includeInactive);
}
inline LazySequence<Ref<Transform>> Transforms(bool includeInactive = true) {
    return Components<Transform>(includeInactive);
}
/// Each root once.
inline std::vector<Ref<Transform>> Roots(bool includeInactive = true) {
    std::vector<Ref<Transform>> roots;
    for (const Ref<SceneObject>& root : Newer::SceneObjects::Roots(includeInactive)) roots.push_back(root->transform);
    return roots;
}
inline LazySequence<Ref<SceneObject>> ByName(std::string name, bool includeInactive = true) {
    return Newer::SceneObjects::ByName(std::move(name), includeInactive);
}
inline LazySequence<Ref<SceneObject>> ByTag(std::string tag, bool includeInactive = true) {
    return Newer::SceneObjects::ByTag(std::move(tag), includeInactive);
}

/// The first component of the type on an active object, which without `checkOnlySceneObjects` must be enabled too;
/// failing that the first found at all. With `includeInactive`, inactive objects count, internal ones never.
template <class T>
Ref<T> FirstComponent(bool includeInactive = true, bool checkOnlySceneObjects = true) {
    return Newer::SceneObjects::Any<T>(includeInactive, checkOnlySceneObjects);
}

}  // namespace Zelk::Modules::ToolKit::Scenario::SceneObjects
