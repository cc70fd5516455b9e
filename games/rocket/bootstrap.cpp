/*
 * Assembles the rocket game and drives it frame by frame. The bootstrap writes the game's default
 * values into the shared contexts, creates the services, and builds one feature tree that refers
 * to both. Starting it initializes the tree once; every update then executes it and cleans up.
 * Since the contexts are shared beyond this scene, they are emptied when the bootstrap is
 * destroyed.
 */
#include "games/rocket/bootstrap.h"

#include <algorithm>

#include "app/core/navigation/scene_utilities.h"
#include "app/core/sound/sounds.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/animation_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "engine/base/math/random.h"
#include "engine/render/camera.h"
#include "games/rocket/rocket_cabin.h"
#include "games/rocket/space.h"
#include "games/shared/analytics.h"
#include "games/shared/components.h"
#include "games/shared/levels.h"
#include "games/shared/rotation_helper.h"
#include "games/shared/sounds.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {
namespace {

using M = GameMatcher;
using L = LevelsMatcher;

// The letters' places spread with the view's width (a row across the middle of it), while their size and their drift
// are in world units, made for the widest screens. On a narrower one the letters and their drift shrink with the width,
// so that the row looks as it does there: the letters neither bunch nor float off the edge.
constexpr float kWidestAspect = 2.3f;

// The view's aspect as a part of the widest, capped at 1. A 16:9 screen gives 1.78 / 2.3, about
// 0.77; wider views than 2.3, or a missing camera, leave sizes unchanged.
float SpaceShareOfTheWidest() {
    const Ref<Camera> camera = Camera::Main();
    return camera ? std::min(1.f, camera->Aspect() / kWidestAspect) : 1.f;
}

// Only the offsets shrink with the share; the deltas stay as given. `Drift(55, 125, 5, 8, 0.5f)`
// has offsets from 27.5 to 62.5 and deltas still from 5 to 8. Each range is passed twice, so both
// halves of the parameters are alike.
SinusoidalParams Drift(float minOffset, float maxOffset, float minDelta, float maxDelta, float share) {
    return {minOffset * share, maxOffset * share, minOffset * share, maxOffset * share,
            minDelta,          maxDelta,          minDelta,          maxDelta};
}

/// One level's rocking: its direction's size, then its sign (above 50 of 0 to 99 turns one way), then its border, a
/// whole number from `minBorder` to `maxBorder`, both included.
std::shared_ptr<IRotationHelper> RandomRotation(float minDirection, float maxDirection, int minBorder, int maxBorder,
                                                float speed) {
    const float magnitude = Random::Range(minDirection, maxDirection);
    const float sign = Random::Range(0, 100) > 50 ? 1.f : -1.f;
    // The integer range leaves out its upper bound, hence the added 1: borders 2 and 4 draw from
    // 2, 3 and 4.
    const int border = Random::Range(minBorder, maxBorder + 1);
    return std::make_shared<RotationHelper>(magnitude * sign, static_cast<float>(border), speed);
}

/// Starts the level and the rocket's rise; the camera's start request deals the letters their places.
class StartGameSystem final : public IInitializeSystem {
public:
    StartGameSystem(GameContext& game, LevelsContext& levels) : _game(game), _levels(levels) {}
    void Initialize() override {
        // Level, rocket and camera are each optional here; whichever is absent is passed over and
        // the others still start.
        if (LevelsEntity* level = _levels.currentLevelEntity(); level && level->hasLevelBehaviour())
            level->levelBehaviour().value->StartLevel();
        if (GameEntity* rocket = _game.rocketEntity()) {
            rocket->isMoveToCenter(true);
            rocket->isMovable(true);
            // Keeps the rocket's own z, so its way to the centre does not change its depth.
            rocket->ReplaceCenterPosition(0, -300, rocket->position().value.z);
        }
        if (GameEntity* camera = _game.elevatorCameraEntity()) {
            // The component is set and removed in one go, so it is the change that serves as the
            // request; no `MovingOut` stays on the camera afterwards.
            camera->ReplaceMovingOut(900, 0, 0.01f);
            camera->RemoveMovingOut();
        }
    }

private:
    GameContext& _game;
    LevelsContext& _levels;
};

/// On tear-down: the reactive systems stop and every context is emptied.
class CleanupAndDeactivateEverythingOnEndSystem final : public ITearDownSystem {
public:
    CleanupAndDeactivateEverythingOnEndSystem(Contexts& contexts, Feature& systems)
        : _contexts(contexts), _systems(systems) {}
    void TearDown() override {
        // The reactive systems are stopped before the contexts are emptied, as they would
        // otherwise respond to the entities' removal.
        _systems.DeactivateReactiveSystems();
        _contexts.Reset();
    }

private:
    Contexts& _contexts;
    Feature& _systems;
};

}  // namespace

// The order of the `Add` calls is the order in which the systems run, so moving a line changes
// behaviour. Activation comes first, which lets the reactive systems notice what later
// initializers do, and `StartGameSystem` follows the gameplay features it sets in motion. The
// services are taken by reference and must outlive the tree.
RocketGameSystems::RocketGameSystems(Contexts& contexts, IEntityIdGenerator& idGenerator,
                                     IGetRandPosService& posGenerator, IHelperParamsService& helperParamsService,
                                     IHelperInitService& helperInitService,
                                     const SceneObjectFactory& sceneObjectFactory,
                                     const AnimationService& animationService, const AnimatorFactory& animatorFactory,
                                     MinigameExecutor* minigameExecutor) {
    GameContext& game = contexts.game;
    LevelsContext& levels = contexts.levels;
    BackgroundContext& background = contexts.background;
    const LetterFactory& letterFactory = LetterFactory::Instance();
    const ObjectFactory& objectFactory = ObjectFactory::Instance();
    Add<ActivateEverythingOnStartSystem>(*this);
    Add<RocketLevelFeature>(levels, LevelFactory::Instance());
    Add<RocketOtherFeature>(game, levels, objectFactory);
    Add<RocketCabinAnimationFeature>(game, levels, animationService);
    Add<RocketCameraFeature>(game);
    Add<SpaceBackgroundFeature>(game, levels, background);
    Add<RocketLevelTransitionFeature>(game, levels, posGenerator, idGenerator);
    Add<ThrowAwayIncorrectLettersOnLevelFinishFeature>(game, levels);
    Add<RocketEndGameCutSceneFeature>(game, levels, background, minigameExecutor);
    Add<RocketGameplayFeature>(game, levels, letterFactory, idGenerator, sceneObjectFactory, animationService,
                               animatorFactory);
    Add<GeneralSilhouetteGameplayFeature>(game, levels, animationService);
    Add<RocketReadingFeature>(game, levels, contexts.cutscene, animationService);
    Add<RocketSoundsFeature>(game, levels);
    Add<CleanupAndDeactivateEverythingOnEndSystem>(contexts, *this);
    Add<StartGameSystem>(game, levels);
    Add<BaseSyllablesAnalyticsFeature>();
    Add<RepeatLetterNameFeature>(game);
    Add<HandHelperFeature>(game, helperParamsService, helperInitService);
    Add<TimeoutFeature>(game);
    // Being last, it runs after all the features above in each pass.
    Add<AnimationQueuePlayerSystem>(game);
}

// Puts the tuning values on a single entity marked as the defaults. It is called before the
// systems are built, so they find the values from the start.
void RocketBootstrap::Setup(Contexts& contexts) {
    GameEntity* defaults = contexts.game.CreateEntity();
    defaults->isDefaultValues(true);
    defaults->AddSilhouetteInteractionDistance(400);
    defaults->AddSilhouetteDefaultAlpha(0.67f);
    defaults->AddSilhouetteScaleInRocketCabin(0.4f);
    defaults->AddSilhouetteShowingDelay(0.15f);
    defaults->AddLetterOffsetInCabinByY(0);
    // One share serves both the letters' scale and their drift, so the two shrink together: at
    // 0.77 the scale of 0.55 becomes about 0.42. The silhouettes' values above are not scaled.
    const float share = SpaceShareOfTheWidest();
    defaults->AddLetterScaleInTheSpace(0.55f * share);
    defaults->AddLetterSinusoidalContainerForEachLevel(Drift(55, 125, 5, 8, share), Drift(105, 185, 5, 8, share),
                                                       Drift(225, 285, 3, 5, share));
    // The helpers are drawn into named variables because C++ does not fix the order in which
    // arguments are evaluated; this way the random numbers are always used in level order. The
    // first level rocks within a border of 2 to 4, the other two within 20 to 39.
    std::shared_ptr<IRotationHelper> first = RandomRotation(0.02f, 0.1f, 2, 4, 500);
    std::shared_ptr<IRotationHelper> second = RandomRotation(0.1f, 0.3f, 20, 39, 4000);
    std::shared_ptr<IRotationHelper> third = RandomRotation(0.1f, 0.3f, 20, 39, 4000);
    defaults->AddLetterRotationHelperContainerForEachLevel(std::move(first), std::move(second), std::move(third));
}

// The services are members and are created before the systems, which only hold references to them.
// The executor is passed as a plain pointer and is null when the scene was opened without a game's
// parameters.
void RocketBootstrap::InitSystems() {
    Sounds::Initialize();
    idGenerator_ = std::make_unique<EntityIdGenerator>();
    posGenerator_ = std::make_unique<GetRandPosService>();
    Contexts& contexts = Contexts::sharedInstance();
    Setup(contexts);
    helperParams_ = std::make_unique<HelperParamsService>();
    helperInit_ = std::make_unique<HelperInitServiceSpace>();
    const auto parameters = QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters());
    MinigameExecutor* executor = parameters ? parameters->Executor.get() : nullptr;
    system = std::make_unique<RocketGameSystems>(contexts, *idGenerator_, *posGenerator_, *helperParams_, *helperInit_,
                                                 sceneObjectFactory_, animationService_, animatorFactory_, executor);
}

void RocketBootstrap::StartSystems() {
    system->Initialize();
    // Set only after initialization has returned, so `Update` cannot execute systems that are not
    // ready.
    started_ = true;
}

void RocketBootstrap::Update() {
    if (!started_) return;
    system->Execute();
    system->Cleanup();
}

// Takes the same two steps as the tear-down system, in the same order. The tree may not exist if
// `InitSystems` never got that far, but the shared contexts are emptied in any case, so no
// entities are left for the next scene.
void RocketBootstrap::OnDestroyed() {
    if (system) system->DeactivateReactiveSystems();
    Contexts::sharedInstance().Reset();
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
