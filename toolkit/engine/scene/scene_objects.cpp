/*
 * Answers queries over the loaded scenes in two layers. Components takes a filtered snapshot of
 * what the engine finds, and Living wraps such a query so that it runs at the time of the walk.
 * Queries for objects go through Where, which finds them by their Transform, while Roots starts
 * from the scenes' own root lists.
 */
#include "toolkit/engine/scene/scene_objects.h"

#include "engine/scene/scenes.h"
#include "toolkit/engine/scene/object_extensions.h"

namespace Zelk::ToolKit::SceneObjects {
namespace {

template <class Predicate>
LazySequence<Ref<SceneObject>> Where(bool includeInactive, Predicate predicate) {
    // Captures by copy, because the query runs long after this call has returned.
    return Living<SceneObject>([=] {
        std::vector<Ref<SceneObject>> objects;
        for (const Ref<Component>& transform : Components(typeid(Transform), includeInactive)) {
            if (predicate(*transform->sceneObject)) objects.push_back(transform->sceneObject);
        }
        return objects;
    });
}

bool IsInternal(const Component& component) {
    // The two flag sets are merged first, so one internal bit on either the component or its
    // object is enough.
    return ((component.hideFlags | component.sceneObject->hideFlags) & kInternalHideFlags) != HideFlags::None;
}

}  // namespace

std::vector<Ref<Component>> Components(const std::type_info& type, bool includeInactive) {
    std::vector<Ref<Component>> found;
    for (Component* component : Detail::FindInScenes(type, includeInactive, /*includeTemplates=*/false)) {
        // Hide flags are looked at only when inactive objects are included; an active-only query
        // lets internal ones through.
        if (!includeInactive || !IsInternal(*component)) found.emplace_back(component);
    }
    return found;
}

Ref<Component> Any(const std::type_info& type, bool includeInactive, bool checkOnlySceneObjects) {
    const std::vector<Ref<Component>> all = Components(type, includeInactive);
    const auto preferred = std::ranges::find_if(all, [&](const Ref<Component>& component) {
        return checkOnlySceneObjects ? component->sceneObject->ActiveInHierarchy()
                                     : ComponentExtensions::IsEnabled(component, true);
    });
    if (preferred != all.end()) return *preferred;
    // The fallback may be inactive or disabled; null means that nothing was found at all.
    return all.empty() ? nullptr : all.front();
}

LazySequence<Ref<SceneObject>> All(bool includeInactive) {
    return Where(includeInactive, [](const SceneObject&) { return true; });
}

LazySequence<Ref<SceneObject>> ByName(std::string name, bool includeInactive) {
    return Where(includeInactive, [name = std::move(name)](const SceneObject& object) { return object.name == name; });
}

LazySequence<Ref<SceneObject>> ByTag(std::string tag, bool includeInactive) {
    return Where(includeInactive, [tag = std::move(tag)](const SceneObject& object) { return object.tag == tag; });
}

LazySequence<Ref<SceneObject>> Roots(bool includeInactive) {
    return Living<SceneObject>([includeInactive] {
        std::vector<Ref<SceneObject>> roots = Scenes::AllRoots();
        // ActiveSelf is enough here, since a root has no parent that could switch it off.
        std::erase_if(
            roots, [&](const auto& root) { return root->IsPersistent() || (!includeInactive && !root->ActiveSelf()); });
        return roots;
    });
}

}  // namespace Zelk::ToolKit::SceneObjects
