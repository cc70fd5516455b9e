#pragma once

// The eraser game's systems tree, and the makers of its systems, which each source file keeps to itself.

#include <memory>

#include "contexts/eraser_game.h"
#include "engine/ecs/systems.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"

namespace Engine {
class ParticleSystem;
}  // namespace Engine

namespace Zelk::Quorvane {
class Assets;
class ISceneParameters;
class MinigameExecutor;
class IHelperParamsService;
class IHelperInitService;
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane::Games::Eraser {

using SystemPtr = std::unique_ptr<ISystem>;

// The field, the letters and the touch (letters.cpp).
SystemPtr MainCameraInitializeSystem(EraserGameContext& game);
SystemPtr LoadLettersSystem(EraserGameContext& game, Assets& assets, Ref<SceneObject> erasableSnow,
                            std::shared_ptr<ISceneParameters> sceneParameters);
SystemPtr CreateSilhouettesSystem(EraserGameContext& game);
/// Minimum distances of the first letter from the left edge (a wider one for short words) and from the top edge.
SystemPtr LetterScaleAdaptationSystem(EraserGameContext& game);
SystemPtr BaseWordInitializeSystem(EraserGameContext& game);
SystemPtr CreateTouchEntitySystem(EraserGameContext& game);

// Cleaning and the final (cleaning.cpp).
SystemPtr BeforeAllLettersBecomeCleanedDelayWaitSystem(EraserGameContext& game);
SystemPtr StartFinalDanceDelayWaitSystem(EraserGameContext& game);
SystemPtr LetterClearedSystem(EraserGameContext& game, Ref<SceneObject> letterCleanedParticle);
SystemPtr BaseWordClearedSystem(EraserGameContext& game);
SystemPtr AllLettersClearedSystem(EraserGameContext& game, Ref<SceneObject> mountainBackgroundAnimation,
                                  Ref<SceneObject> snowBackgroundAnimation, Sequence sceneTween,
                                  MinigameExecutor* executor);
SystemPtr SilhouetteFinalScalingSystem(EraserGameContext& game);

// Liveliness of the letters (liveliness.cpp).
SystemPtr RandomAnimationDelayWaitSystem(EraserGameContext& game);
SystemPtr SpawnClothesSystem(EraserGameContext& game);
SystemPtr SetRandomAnimationSystem(EraserGameContext& game);
SystemPtr ChangeAnimatorLegsLayerWeightSystem(EraserGameContext& game);
SystemPtr ChangeAnimatorMoveLayerWeightSystem(EraserGameContext& game);
SystemPtr FaceAnimationPlayingSystem(EraserGameContext& game);

// The winter around them (scenery.cpp).
SystemPtr SnowWindEffectSystem(EraserGameContext& game, Ref<SceneObject> snowfallParticle);
SystemPtr StartSpawningFootprintSystem(EraserGameContext& game);
SystemPtr WaitFootprintSpawnDelaySystem(EraserGameContext& game);
SystemPtr SpawnFootprintSystem(EraserGameContext& game);
SystemPtr WaitFootprintVanishDelaySystem(EraserGameContext& game);
SystemPtr DeactivateFootprintSystem(EraserGameContext& game);
SystemPtr SnowSwipeEffectSystem(EraserGameContext& game, Ref<SceneObject> snowSwipeParticle);
SystemPtr SnowErasingEffectSystem(EraserGameContext& game, Ref<SceneObject> snowTapParticle);

/// Every system of the game, in the order in which they run.
class EraserSystems final : public Feature {
public:
    EraserSystems(EraserGameContext& game, Assets& assets, Ref<SceneObject> erasableSnow,
                  Ref<SceneObject> snowfallParticle, Ref<SceneObject> snowEndParticle, Ref<SceneObject> snowTapParticle,
                  Ref<SceneObject> letterCleanedParticle, Ref<SceneObject> mountainBackgroundAnimation,
                  Ref<SceneObject> snowBackgroundAnimation, Sequence sceneTween,
                  std::shared_ptr<ISceneParameters> sceneParameters);
    ~EraserSystems() override;

private:
    std::unique_ptr<IHelperParamsService> params_;
    std::unique_ptr<IHelperInitService> init_;
};

}  // namespace Zelk::Quorvane::Games::Eraser
