/*
 * Keeps the lists behind the run-time marks and frees what they lead to. Marked assets are found
 * through weak references, and scene objects by their marked name. A sweep disposes the assets,
 * then destroys the objects, then empties both lists.
 */
#include "toolkit/scenario/older/runtime_assets.h"

#include "engine/base/log.h"
#include "engine/render/material.h"
#include "toolkit/engine/older/object_utils.h"
#include "toolkit/engine/scene/scene_objects.h"

namespace Zelk::Modules::ToolKit::Scenario::RuntimeAssets {

std::unordered_set<const EngineObject*>& to_destroy_set() {
    static std::unordered_set<const EngineObject*> set;
    return set;
}

std::vector<std::weak_ptr<Asset>>& marked_assets() {
    static std::vector<std::weak_ptr<Asset>> marked;
    return marked;
}

void GCCollect() {
    std::vector<std::shared_ptr<Asset>> assets;
    for (const std::weak_ptr<Asset>& weak : marked_assets()) {
        // An asset that is already gone fails to lock, and one renamed since it was marked is
        // spared. The strong references keep the rest alive until the loop below reaches them.
        if (const std::shared_ptr<Asset> asset = weak.lock(); asset && asset->name == GC_NAME) assets.push_back(asset);
    }
    Order<Material>(assets);
    for (const std::shared_ptr<Asset>& asset : assets) {
        try {
            ObjectUtils::Dispose(asset);
        } catch (const std::exception& error) {
            Log::Warning(std::string("The sweep could not free an asset: ") + error.what());
        }
    }
    // Assets that failed to free are dropped from the list too, so a later sweep does not try them
    // again.
    marked_assets().clear();
    for (const Ref<SceneObject>& object : Zelk::ToolKit::SceneObjects::ByName(GC_NAME, true)) {
        try {
            Destroy(object);
        } catch (const std::exception& error) {
            Log::Warning(std::string("The sweep could not destroy an object: ") + error.what());
        }
    }
    to_destroy_set().clear();
}

}  // namespace Zelk::Modules::ToolKit::Scenario::RuntimeAssets
