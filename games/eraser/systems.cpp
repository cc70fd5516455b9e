/*
 * Assembles the eraser game by adding its systems to one feature, all working on the same game
 * context. The sequence runs from camera, letters and silhouettes through delays, cleaning and the
 * finale to footprints, snow effects, touch, timeout, screen size and the hint hand. Since systems
 * run in the order they are added, moving a line changes what a system finds already done in the
 * same pass.
 */
#include "games/eraser/systems.h"

#include "app/core/navigation/scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "games/eraser/hint_hand/hand_helper.h"

namespace Zelk::Quorvane::Games::Eraser {

EraserSystems::EraserSystems(EraserGameContext& game, Assets& assets, Ref<SceneObject> erasableSnow,
                             Ref<SceneObject> snowfallParticle, Ref<SceneObject> snowEndParticle,
                             Ref<SceneObject> snowTapParticle, Ref<SceneObject> letterCleanedParticle,
                             Ref<SceneObject> mountainBackgroundAnimation, Ref<SceneObject> snowBackgroundAnimation,
                             Sequence sceneTween, std::shared_ptr<ISceneParameters> sceneParameters) {
    Add(MainCameraInitializeSystem(game));
    // The scene parameters are passed on as a copy, not moved, because they are read again below
    // to find the executor.
    Add(LoadLettersSystem(game, assets, std::move(erasableSnow), sceneParameters));
    Add(CreateSilhouettesSystem(game));
    Add(LetterScaleAdaptationSystem(game));
    Add(BaseWordInitializeSystem(game));
    Add(SnowWindEffectSystem(game, std::move(snowfallParticle)));
    Add(BeforeAllLettersBecomeCleanedDelayWaitSystem(game));
    Add(StartFinalDanceDelayWaitSystem(game));
    Add(RandomAnimationDelayWaitSystem(game));
    Add(LetterClearedSystem(game, std::move(letterCleanedParticle)));
    Add(BaseWordClearedSystem(game));
    const auto parameters = QuorvaneSceneUtilities::AsMinigameParameters(sceneParameters);
    // The executor stays null when the scene parameters are not those of a minigame, and
    // AllLettersClearedSystem is then added with that null.
    MinigameExecutor* executor = parameters ? parameters->Executor.get() : nullptr;
    Add(AllLettersClearedSystem(game, std::move(mountainBackgroundAnimation), std::move(snowBackgroundAnimation),
                                sceneTween, executor));
    Add(SilhouetteFinalScalingSystem(game));
    Add(SpawnClothesSystem(game));
    Add(SetRandomAnimationSystem(game));
    Add(ChangeAnimatorLegsLayerWeightSystem(game));
    Add(ChangeAnimatorMoveLayerWeightSystem(game));
    Add(FaceAnimationPlayingSystem(game));
    Add(StartSpawningFootprintSystem(game));
    Add(WaitFootprintSpawnDelaySystem(game));
    Add(SpawnFootprintSystem(game));
    Add(WaitFootprintVanishDelaySystem(game));
    Add(DeactivateFootprintSystem(game));
    Add(SnowSwipeEffectSystem(game, std::move(snowEndParticle)));
    Add(SnowErasingEffectSystem(game, std::move(snowTapParticle)));
    Add(CreateTouchEntitySystem(game));
    Add<TimeoutFeatureEraser>(game);
    Add<ScreenSizeFeatureEraser>(game);
    // Both services must be made before the hand feature, which is given them dereferenced. The
    // members own them, so they live on after the constructor returns.
    params_ = std::make_unique<HelperParamsServiceEraser>();
    init_ = std::make_unique<HelperInitServiceEraser>();
    Add<HandHelperFeatureEraser>(game, *params_, *init_);
}

// Defined here because the header only declares the two service interfaces, and unique_ptr needs
// their full types to delete them.
EraserSystems::~EraserSystems() = default;

}  // namespace Zelk::Quorvane::Games::Eraser
