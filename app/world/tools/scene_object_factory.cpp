#include "app/world/tools/scene_object_factory.h"

#include "engine/scene/resources.h"

namespace Zelk::Quorvane {

Ref<SceneObject> SceneObjectFactory::Instantiate(Ref<SceneObject> original) const {
    return original ? ::Engine::Instantiate(original) : nullptr;
}

Ref<SceneObject> SceneObjectFactory::Instantiate(std::string_view path) const {
    return Instantiate(Resources::LoadTemplate(path));
}

}  // namespace Zelk::Quorvane
