/*
 * Builds the splash game's feature tree by adding the features one after another, and holds a
 * separate system that frees unused assets a single time. The order of the Add calls is the
 * running order, so moving a line changes which features see a change in the same frame.
 */
#include "games/splash/systems.h"

#include "app/world/components/splash.h"
#include "engine/scene/resources.h"

#include "games/splash/features/cleaning.h"
#include "games/splash/features/end_game.h"
#include "games/splash/features/hose.h"
#include "games/splash/features/letters.h"
#include "games/splash/features/set_up.h"

namespace Zelk::Quorvane::Games::Splash {

SplashSystems::SplashSystems(SplashGameContext& game, DirtyPartsFactory& factory, ObjectPool& pool,
                             Ref<SceneObject> dirtyPartsCamera, Ref<SceneObject> leftBarrel,
                             Ref<SceneObject> rightBarrel, std::shared_ptr<ISceneParameters> sceneParameters,
                             Assets& assets) {
    Add<SplashWayPointsFeature>(game);
    // The camera and barrel handles are moved because nothing below needs them; the scene
    // parameters are copied, as DubFeature takes them further down.
    Add<SplashSetUpLevelFeature>(game, std::move(dirtyPartsCamera), std::move(leftBarrel), std::move(rightBarrel),
                                 sceneParameters, assets);
    Add<SplashEndGameFeature>(game);
    Add<SplashAnimationFeature>(game);
    Add<TouchFeature>(game);
    Add<SplashCleaningFeature>(game, pool);
    Add<FollowTargetFeature>(game);
    Add<SplashShineFeature>(game);
    Add<SplashInteractiveFeature>(game);
    Add<SplashHoseOwnerFeature>(game);
    Add<SetActiveWithDelayFeature>(game);
    Add<SplashDirtyPartsFeature>(game, factory, pool);
    Add<SplashJumpIntoPuddleFeature>(game);
    Add<SplashBouncingFeature>(game);
    Add<CommonSplashMoveFeature>(game);
    Add<CommonSplashRotateFeature>(game);
    Add<CommonSplashScaleFeature>(game);
    Add<DubFeature>(game, sceneParameters);
    Add<SplashHoseTailFeature>(game);
    Add<SplashSprayFeature>(game);
    Add<SplashSprayEndFeature>(game);
    Add<SplashHoseFeature>(game);
    Add<SplashMoveFeature>(game);
    Add<SplashTriggerFeature>(game);
    Add<SplashDropsFeature>(game);
    Add<CommonSplashAnimatorFeature>(game);
    Add<CommonSplashAnimationFeature>(game);
    // Both services are members, so they are already constructed when this body runs.
    Add<HandHelperFeatureSplash>(game, params_, init_);
    Add<ScreenSizeFeatureSplash>(game);
    Add<TimeoutFeatureSplash>(game);
}

// The reference is taken at construction, so the settings entity must already carry its resources
// settings by then.
SplashUnloadResourcesSystem::SplashUnloadResourcesSystem(SplashGameContext& game)
    : resourcesSettings_(game.settingsEntity()->splashResourcesSettings()) {}

void SplashUnloadResourcesSystem::Cleanup() {
    // The flag lives in the settings rather than in this system, so another instance built on the
    // same settings does not free the assets again.
    if (resourcesSettings_.areResourcesUnloaded) return;
    Resources::UnloadUnusedAssets();
    resourcesSettings_.areResourcesUnloaded = true;
}

}  // namespace Zelk::Quorvane::Games::Splash
