#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"
#include "toolkit/engine/scene/object_extensions.h"

namespace Zelk::Quorvane {

class BundleId;

/// How systems make scene objects, and give them the behaviours through which entities drive them.
class SceneObjectFactory {
public:
    /// Each gives none if there is nothing to copy.
    Ref<SceneObject> Instantiate(Ref<SceneObject> original) const;
    /// A template of the shipped resources.
    Ref<SceneObject> Instantiate(std::string_view path) const;
    /// A template that the asset cache holds in that bundle.
    Ref<SceneObject> Instantiate(const BundleId& bundle, const std::string& name) const;
    /// A new, empty object.
    Ref<SceneObject> Instantiate() const { return SceneObject::Create(); }

    template <class TReturn, std::derived_from<TReturn> TComponent>
    Ref<TReturn> AddComponent(Ref<SceneObject> object) const {
        return object->AddComponent<TComponent>();
    }
    template <class TReturn, std::derived_from<TReturn> TComponent>
    Ref<TReturn> InstantiateObject(std::string_view path) const {
        return AddComponent<TReturn, TComponent>(Instantiate(path));
    }
};

namespace SceneObjectExtensions {

// This namespace hides the toolkit's of the same name, so it passes its functions on.
using namespace ToolKit::SceneObjectExtensions;

template <std::derived_from<Behaviour> TComponent>
Ref<TComponent> AddBehaviour(Ref<SceneObject> object) {
    return object->AddComponent<TComponent>();
}

}  // namespace SceneObjectExtensions
}  // namespace Zelk::Quorvane
