#include "games/splash/resources.h"

#include "engine/render/material.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane::Games::Splash {

std::shared_ptr<SplashResources> LoadSplashResources() {
    return std::make_shared<SplashResources>(SplashResources{
        .initPathsResource = Resources::LoadAllTemplates("prefabs/Paths/InitPaths"),
        .runJumpPathsResource = Resources::LoadAllTemplates("prefabs/Paths/RunJumpPaths"),
        .puddlePathsResource = Resources::LoadAllTemplates("prefabs/Paths/PuddlePaths"),
        .barrelsResource = Resources::LoadAllTemplates("prefabs/Barrels"),
        .puddlesResource = Resources::LoadAllTemplates("prefabs/Puddles"),
        .puddlesMaterialResource = Resources::LoadAll<Material>("Materials/PuddlesColors"),
        .silhouettesMaterialResource = Resources::Load<Material>("Materials/GradAtlasSilhouette"),
        .puddleWaterDropsResource = Resources::LoadTemplate("prefabs/PUDDLE_WATER_DROPS"),
        .waterSplashResource = Resources::LoadTemplate("prefabs/WATER_SPLASH"),
        .waterDropsResource = Resources::LoadTemplate("prefabs/WATER_DROPS"),
        .shineResource = Resources::LoadTemplate("prefabs/SHINE"),
        .starResource = Resources::LoadTemplate("prefabs/STAR"),
        .dropsPrefab = Resources::LoadTemplate("prefabs/DROPS"),
    });
}

}  // namespace Zelk::Quorvane::Games::Splash
