#pragma once

#include <string>
#include <vector>

#include "engine/scene/resources.h"

namespace Engine {

/// The JSON of a scene, from which each load builds its objects anew.
class SceneAsset final : public Asset {
public:
    std::string file;
    Json objects;
};

/// Builds the trees that a list of baked objects describes, as sleeping roots of a scene. A faulty object, component
/// or field is logged with its file and place, counted and left out.
std::vector<SceneObject*> BuildObjects(std::span<const Json> objects, int scene, const std::string& file,
                                       AssetStore& store);

/// Runs the created and enabled hooks of what was built.
void WakeObjects(std::span<SceneObject* const> roots);

/// What a reference in content names. One that begins with a dot is relative; any other is sought below `from`, then in
/// the tree of each ancestor, then in the trees of the roots.
Ref<Transform> FindReference(const Transform& from, std::string_view path, std::span<SceneObject* const> roots);

/// The object itself, or its component of that type. Fails if there is none.
Handle PartOf(SceneObject& object, const std::type_info& type, const ReadContext& context);

}  // namespace Engine
