/*
 * Loads the templates and materials by path and hands them out as one shared object. Held gathers
 * the root handles while it stores the owning template pointers beside them, so both have the same
 * lifetime.
 */
#include "games/splash/resources.h"

#include "engine/render/material.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane::Games::Splash {

namespace {

/// The resources are kept for the run, and the handles to the templates' roots keep nothing alive.
struct Held {
    SplashResources resources;
    std::vector<std::shared_ptr<Template>> templates;

    Ref<SceneObject> Root(std::string_view path) {
        const auto found = Resources::Load<Template>(path);
        // A path that yields no template gives an empty handle, and nothing is stored for it.
        if (!found) return {};
        templates.push_back(found);
        return found->root;
    }

    std::vector<Ref<SceneObject>> Roots(std::string_view folder) {
        std::vector<Ref<SceneObject>> roots;
        for (std::shared_ptr<Template>& found : Resources::LoadAll<Template>(folder)) {
            // The root is read before the pointer is moved into the store, since the moved-from
            // pointer could no longer reach it.
            roots.push_back(found->root);
            templates.push_back(std::move(found));
        }
        return roots;
    }
};

}  // namespace

std::shared_ptr<SplashResources> LoadSplashResources() {
    auto held = std::make_shared<Held>();
    held->resources = SplashResources{
        .initPathsResource = held->Roots("prefabs/Paths/InitPaths"),
        .runJumpPathsResource = held->Roots("prefabs/Paths/RunJumpPaths"),
        .puddlePathsResource = held->Roots("prefabs/Paths/PuddlePaths"),
        .barrelsResource = held->Roots("prefabs/Barrels"),
        .puddlesResource = held->Roots("prefabs/Puddles"),
        .puddlesMaterialResource = Resources::LoadAll<Material>("Materials/PuddlesColors"),
        .silhouettesMaterialResource = Resources::Load<Material>("Materials/GradAtlasSilhouette"),
        .puddleWaterDropsResource = held->Root("prefabs/PUDDLE_WATER_DROPS"),
        .waterSplashResource = held->Root("prefabs/WATER_SPLASH"),
        .waterDropsResource = held->Root("prefabs/WATER_DROPS"),
        .shineResource = held->Root("prefabs/SHINE"),
        .starResource = held->Root("prefabs/STAR"),
        .dropsPrefab = held->Root("prefabs/DROPS"),
    };
    // This aliasing pointer points at the resources but shares ownership of the whole Held. The
    // templates therefore live until the last copy of the returned pointer goes.
    return std::shared_ptr<SplashResources>(held, &held->resources);
}

}  // namespace Zelk::Quorvane::Games::Splash
