/*
 * Makes scene objects from a given original, a resource path or an asset bundle; the last two
 * fetch a template and hand it to the first, which alone deals with a missing one.
 */
#include "app/world/tools/scene_object_factory.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane {

Ref<SceneObject> SceneObjectFactory::Instantiate(Ref<SceneObject> original) const {
    // The full name is needed: a plain `Instantiate` would find this class's own overloads.
    return original ? ::Engine::Instantiate(original) : nullptr;
}

Ref<SceneObject> SceneObjectFactory::Instantiate(std::string_view path) const {
    return Instantiate(Resources::LoadTemplate(path));
}

Ref<SceneObject> SceneObjectFactory::Instantiate(const BundleId& bundle, const std::string& name) const {
    return Instantiate(App::Assets().Get<SceneObject>(bundle, name));
}

}  // namespace Zelk::Quorvane
