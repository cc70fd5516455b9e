/*
 * Builds the tree of systems for the fireworks scene and drives it from the scene's life cycle.
 * InitSystems makes the services first and then the tree, which borrows them by reference together
 * with the shared Contexts. StartSystems initializes the tree and raises _started; from then on
 * each Update executes the tree and then cleans it up. OnDestroyed deactivates the reactive
 * systems and resets the shared entity world. InitSystems therefore has to come before
 * StartSystems, and until both have run Update does nothing.
 */
#include "games/fireworks/bootstrap.h"

#include "app/core/navigation/scene_utilities.h"
#include "app/core/sound/sounds.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/animation_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "games/fireworks/cutscene.h"
#include "games/fireworks/dance.h"
#include "games/fireworks/drag.h"
#include "games/fireworks/features.h"
#include "games/fireworks/intro.h"
#include "games/fireworks/settings.h"
#include "games/fireworks/setup.h"
#include "games/fireworks/transition.h"
#include "games/shared/analytics.h"
#include "games/shared/levels.h"
#include "games/shared/sounds.h"
#include "games/shared/timing.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {

GamePlaySystems::GamePlaySystems(GameContext& game, LevelsContext& levels, const LetterFactory& letterFactory,
                                 IEntityIdGenerator& generator, CutsceneContext& cutscene,
                                 const ObjectFactory& objectFactory, const SceneObjectFactory& sceneObjectFactory,
                                 const AnimationService& animationService, const AnimatorFactory& animatorFactory,
                                 MinigameExecutor* minigameExecutor) {
    Add<MakeDisabledObjectsWhenNotThisLevelSystem>(levels, game);
    Add<InitFireworksGameFeature>(game, levels, objectFactory, letterFactory, sceneObjectFactory, animatorFactory);
    Add<FireworksMoveFeature>(game, levels, animationService);
    Add<HighlightFeature>(game);
    Add<LetterControlFeature>(game, levels, objectFactory, animationService, sceneObjectFactory, animatorFactory);
    Add<SilhouetteControlFeature>(game, levels);
    // Not the TimeoutFeature that GameSystems adds: this one takes the levels and the cutscene
    // context as well.
    Add<TimeoutFeatureFeature>(game, levels, cutscene);
    Add<MoveToWaypointFeature>(game, generator, animationService);
    Add<FireworksTransitionFeature>(game, levels, minigameExecutor);
    Add<FireworkStartSoundsFeature>(game, levels);
}

GameSystems::GameSystems(Contexts& contexts, const LetterFactory& letterFactory, IEntityIdGenerator& generator,
                         const ObjectFactory& objectFactory, const SceneObjectFactory& sceneObjectFactory,
                         const AnimationService& animationService, const AnimatorFactory& animatorFactory,
                         MinigameExecutor* minigameExecutor) {
    GameContext& game = contexts.game;
    LevelsContext& levels = contexts.levels;
    CutsceneContext& cutscene = contexts.cutscene;
    Add<ActivateEverythingOnStartSystem>(*this);
    Add<ScreenSizeFeature>(game);
    Add<InitGameSettingsFeature>(game, levels, generator);
    Add<InitSoundControllerFeature>(game);
    Add<InputTapFeature>(game);
    Add<PoolFeature>(game, levels);
    Add<GamePlaySystems>(game, levels, letterFactory, generator, cutscene, objectFactory, sceneObjectFactory,
                         animationService, animatorFactory, minigameExecutor);
    Add<FireworksCutsceneFeature>(game, levels, cutscene, animationService);
    Add<PlaySoundFeature>(game);
    Add<TransformFeature>(game, levels, cutscene);
    Add<FireworksAnimationFeature>(game);
    Add<CutsceneBeforeGameFeature>(game, levels);
    Add<BaseSyllablesAnalyticsFeature>();
    Add<RepeatLetterNameFeature>(game);
    Add<TimeoutFeature>(game);
    // Both services are members of GameSystems, so they are already constructed when this body
    // runs.
    Add<HandHelperFeature>(game, _handParams, _handInit);
    Add<AnimationQueuePlayerSystem>(game);
    // Spelled out in full because the plain name TransformFeature is used above for the feature
    // that also takes levels and cutscene.
    Add<Zelk::Quorvane::TransformFeature>(game);
}

void FireworksBootstrap::InitSystems() {
    Sounds::Initialize();
    _generator = std::make_unique<EntityIdGenerator>();
    Contexts& contexts = Contexts::sharedInstance();
    const LetterFactory& letterFactory = LetterFactory::Instance();
    const ObjectFactory& objectFactory = ObjectFactory::Instance();
    _sceneObjectFactory = std::make_unique<SceneObjectFactory>();
    _animationService = std::make_unique<AnimationService>();
    _animatorFactory = std::make_unique<AnimatorFactory>();
    // The scene may be opened without minigame parameters; the tree then gets a null executor.
    // Otherwise it gets a raw pointer that owns nothing, so the executor has to stay alive for as
    // long as the systems use it.
    const auto parameters = QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters());
    MinigameExecutor* executor = parameters ? parameters->Executor.get() : nullptr;
    // Made last, because the tree receives references to the objects behind the unique_ptrs filled
    // in above.
    gameSystems = std::make_unique<GameSystems>(contexts, letterFactory, *_generator, objectFactory,
                                                *_sceneObjectFactory, *_animationService, *_animatorFactory, executor);
}

void FireworksBootstrap::StartSystems() {
    // Without a tree _started stays false, which keeps Update from dereferencing a null
    // gameSystems.
    if (!gameSystems) return;
    gameSystems->Initialize();
    _started = true;
}

void FireworksBootstrap::Update() {
    if (!_started) return;
    gameSystems->Execute();
    gameSystems->Cleanup();
}

void FireworksBootstrap::OnDestroyed() {
    // The reactive systems are switched off before the reset, so that they don't go on collecting
    // changes while the shared contexts are cleared. The contexts are reset even if no tree was
    // ever built, since they belong to the process and not to this scene.
    if (gameSystems) gameSystems->DeactivateReactiveSystems();
    Contexts::sharedInstance().Reset();
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
