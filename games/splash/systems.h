#pragma once

// The splash game's systems tree, in the order in which its thirty features run every frame.

#include <memory>

#include "app/core/assets/assets.h"
#include "app/core/navigation/scene_parameters.h"
#include "contexts/splash_game.h"
#include "engine/ecs/systems.h"
#include "games/splash/dirty_parts.h"
#include "games/splash/hand_helper.h"

namespace Zelk::Quorvane::Games::Splash {

class SplashSystems final : public Feature {
public:
    SplashSystems(SplashGameContext& game, DirtyPartsFactory& factory, ObjectPool& pool,
                  Ref<SceneObject> dirtyPartsCamera, Ref<SceneObject> leftBarrel, Ref<SceneObject> rightBarrel,
                  std::shared_ptr<ISceneParameters> sceneParameters, Assets& assets);

private:
    HelperParamsServiceSplash params_;
    HelperInitServiceSplash init_;
};

/// Frees the engine's unused assets once, at the end of a frame, and notes it in the resources' settings. The tree
/// leaves it out: the bootstrap frees them when the child goes back.
class SplashUnloadResourcesSystem final : public ICleanupSystem {
public:
    explicit SplashUnloadResourcesSystem(SplashGameContext& game);

    void Cleanup() override;

private:
    Vantorin::Components::SplashResourcesSettings& resourcesSettings_;
};

}  // namespace Zelk::Quorvane::Games::Splash
