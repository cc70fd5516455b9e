#pragma once

// Queries over the objects of the loaded scenes. A sequence asks the engine anew for every walk, and skips what is
// destroyed on the way. They look at every object, so they are not for per-frame work.

#include <string>
#include <typeinfo>

#include "engine/scene/scene_object.h"
#include "toolkit/core/collections/lazy_sequence.h"

namespace Zelk::ToolKit::SceneObjects {

/// An object with any of these hide flags is internal, and left out of the queries that include inactive objects.
inline constexpr HideFlags kInternalHideFlags = HideFlags::HideAndDontSave;

/// What the typed forms below rest on.
std::vector<Ref<Component>> Components(const std::type_info& type, bool includeInactive);
Ref<Component> Any(const std::type_info& type, bool includeInactive, bool checkOnlySceneObjects);

LazySequence<Ref<SceneObject>> All(bool includeInactive = true);
LazySequence<Ref<SceneObject>> ByName(std::string name, bool includeInactive = true);
LazySequence<Ref<SceneObject>> ByTag(std::string tag, bool includeInactive = true);
/// Those of the scenes themselves, without the objects that are kept across loads.
LazySequence<Ref<SceneObject>> Roots(bool includeInactive = true);

/// A lazy sequence of the living objects of the list that `query` gives, as `T`.
template <class T, class Query>
LazySequence<Ref<T>> Living(Query query) {
    static constexpr auto walk = [](std::invoke_result_t<Query> objects) -> Generator<Ref<T>> {
        for (const auto& object : objects) {
            if (object) co_yield object.template As<T>();
        }
    };
    return LazySequence<Ref<T>>([query = std::move(query)] { return walk(query()); });
}

template <class T>
LazySequence<Ref<T>> All(bool includeInactive = true) {
    if constexpr (std::same_as<T, SceneObject>) {
        return All(includeInactive);
    } else {
        return Living<T>([includeInactive] { return Components(typeid(T), includeInactive); });
    }
}

template <class T>
LazySequence<Ref<T>> EnumerateActive() {
    return All<T>(false);
}

template <class T>
LazySequence<Ref<T>> EnumerateAll() {
    return All<T>(true);
}

/// The first component on an active object, which without `checkOnlySceneObjects` must be enabled too; failing that the
/// first one at all.
template <class T>
Ref<T> Any(bool includeInactive = true, bool checkOnlySceneObjects = true) {
    return Any(typeid(T), includeInactive, checkOnlySceneObjects).template As<T>();
}

/// The components of the roots themselves: all of each, or its first.
template <class T>
LazySequence<Ref<T>> Roots(bool includeInactive = true, bool multicomponent = true) {
    return Living<T>([=] {
        std::vector<Ref<T>> found;
        for (const Ref<SceneObject>& root : Roots(includeInactive)) {
            for (const Ref<T>& component : root->GetComponents<T>()) {
                found.push_back(component);
                if (!multicomponent) break;
            }
        }
        return found;
    });
}

}  // namespace Zelk::ToolKit::SceneObjects
