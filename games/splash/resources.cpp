#include "games/splash/resources.h"

#include "engine/scene/resources.h"

namespace Zelk::Quorvane::Games::Splash {

std::shared_ptr<SplashResources> SplashResources::Load() {
    auto resources = std::make_shared<SplashResources>();
    resources->initPathsResource = Resources::LoadAllTemplates("prefabs/Paths/InitPaths");
    resources->runJumpPathsResource = Resources::LoadAllTemplates("prefabs/Paths/RunJumpPaths");
    resources->puddlePathsResource = Resources::LoadAllTemplates("prefabs/Paths/PuddlePaths");
    resources->barrelsResource = Resources::LoadAllTemplates("prefabs/Barrels");
    resources->puddlesResource = Resources::LoadAllTemplates("prefabs/Puddles");
    resources->puddlesMaterialResource = Resources::LoadAll<Material>("Materials/PuddlesColors");
    resources->silhouettesMaterialResource = Resources::Load<Material>("Materials/GradAtlasSilhouette");
    resources->puddleWaterDropsResource = Resources::LoadTemplate("prefabs/PUDDLE_WATER_DROPS");
    resources->waterSplashResource = Resources::LoadTemplate("prefabs/WATER_SPLASH");
    resources->waterDropsResource = Resources::LoadTemplate("prefabs/WATER_DROPS");
    resources->shineResource = Resources::LoadTemplate("prefabs/SHINE");
    resources->starResource = Resources::LoadTemplate("prefabs/STAR");
    resources->dropsPrefab = Resources::LoadTemplate("prefabs/DROPS");
    return resources;
}

}  // namespace Zelk::Quorvane::Games::Splash
