#pragma once

// The templates and materials that every splash level uses, loaded once a run.

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::Splash {

/// A plain cache of the loaded resources, under the names of the settings' fields.
struct SplashResources {
    std::vector<Ref<SceneObject>> initPathsResource;
    std::vector<Ref<SceneObject>> runJumpPathsResource;
    std::vector<Ref<SceneObject>> puddlePathsResource;
    std::vector<Ref<SceneObject>> barrelsResource;
    std::vector<Ref<SceneObject>> puddlesResource;
    std::vector<std::shared_ptr<Material>> puddlesMaterialResource;
    std::shared_ptr<Material> silhouettesMaterialResource;
    Ref<SceneObject> puddleWaterDropsResource;
    Ref<SceneObject> waterSplashResource;
    Ref<SceneObject> waterDropsResource;
    Ref<SceneObject> shineResource;
    Ref<SceneObject> starResource;
    Ref<SceneObject> dropsPrefab;

    /// From the shipped resources, by their paths.
    static std::shared_ptr<SplashResources> Load();
};

}  // namespace Zelk::Quorvane::Games::Splash
