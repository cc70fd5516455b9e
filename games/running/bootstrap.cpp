/*
 * Assembles one run of the game and takes it apart again. InitSystems checks the scene parameters,
 * writes the settings, creates the services and hands them to a single tree of systems, which
 * StartSystems initializes and Update then executes and cleans up. The game and hint hand contexts
 * are shared singletons that outlive the scene, so the end of the scene has to stop the tweens,
 * drop the systems and empty both contexts, in that order.
 */
#include "games/running/bootstrap.h"

#include "app/core/app.h"
#include "app/core/assets/providers.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/world/contexts/contexts.h"
#include "engine/base/error.h"
#include "engine/tween/tweens.h"
#include "games/running/helper_hand/systems.h"

namespace Zelk::Quorvane::Games::Dashvale {

DashvaleBootstrap::DashvaleBootstrap() = default;
DashvaleBootstrap::~DashvaleBootstrap() = default;

void DashvaleBootstrap::Describe(Type<DashvaleBootstrap>& type) {
    type.Field("RoadCurve", &DashvaleBootstrap::RoadCurve)
        .Field("PathObstacles", &DashvaleBootstrap::PathObstacles)
        .Field("PathPuddles", &DashvaleBootstrap::PathPuddles)
        .Field("PathAdditions", &DashvaleBootstrap::PathAdditions)
        .Field("cloud", &DashvaleBootstrap::cloud)
        .Field("particleHider", &DashvaleBootstrap::particleHider)
        .Field("particleBushHider", &DashvaleBootstrap::particleBushHider)
        .Field("bushClip", &DashvaleBootstrap::bushClip)
        .Field("stoneClip", &DashvaleBootstrap::stoneClip)
        .Field("mushroomClip", &DashvaleBootstrap::mushroomClip)
        .Field("lettersGreeting", &DashvaleBootstrap::lettersGreeting)
        .Field("finalApplause", &DashvaleBootstrap::finalApplause)
        .Field("wrongMove", &DashvaleBootstrap::wrongMove)
        .Field("crashStone", &DashvaleBootstrap::crashStone)
        .Field("crashAbbys", &DashvaleBootstrap::crashAbbys);
}

Vantorin::Components::DashvaleGameSettings& DashvaleBootstrap::AddGameSettings(DashvaleGameContext& context) {
    DashvaleGameEntity* settings = context.CreateEntity();
    // Everything the run reads as a setting sits in this one component, on a new entity for each
    // call. The returned reference points into it, so it is usable only while that entity keeps
    // the component.
    settings->AddDashvaleGameSettings({.roadBlockPositionY = -100,
                                       .roadLength = 1000,
                                       .roadWidth = 300,
                                       .distanceBetweenRoads = 50,
                                       .roadBlockMovingSpeed = 700,
                                       .distanceToPlayerFromScreenEdge = 700,
                                       .relativeRoadPlayerShiftY = 0,
                                       .playerPositionX = 0});
    return settings->dashvaleGameSettings();
}

void DashvaleBootstrap::InitSystems() {
    minigameSceneParameters = QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters());
    // Thrown before anything is built: systems stays null, and StartSystems and Update then do
    // nothing.
    if (!minigameSceneParameters) throw InvalidCastError("The running game needs a game's parameters");
    // The path's level of numbers names no number: the provider has drawn the one that it cached.
    if (const auto provider = std::dynamic_pointer_cast<DashvaleProvider>(SceneParameters()->AssetRequestProvider());
        provider && !provider->number.empty()) {
        // This has to come before the word service is made, since that service receives these
        // parameters.
        minigameSceneParameters->Number = provider->number;
    }
    Contexts& contexts = Contexts::sharedInstance();
    DashvaleGameContext& game = contexts.dashvaleGame;
    HelperHandContext& hand = contexts.helperHandContext;
    // The settings come first because the road service takes its length, width and spacing from
    // them: 1000, 300 and 50.
    const auto& settings = AddGameSettings(game);
    // The group follows the entities that hold a motion sequence, so KillTweenSequences can find
    // them without a list of its own.
    sequences = std::make_unique<Group<DashvaleGameEntity>>(game.GetGroup(DashvaleGameMatcher::MotionSequence));

    wordService = std::make_unique<Dashvale_WordService>(minigameSceneParameters, &App::Assets());
    roadService =
        std::make_unique<Dashvale_RoadService>(RoadCurve, PathObstacles, PathPuddles, PathAdditions,
                                               settings.roadLength, settings.roadWidth, settings.distanceBetweenRoads);
    screenService = std::make_unique<Dashvale_ScreenService>();
    inputService = std::make_unique<Dashvale_InputService>();
    jumpService = std::make_unique<JumpService>(game);
    // A borrowed pointer: the parameters are kept in a member, which holds on to the executor
    // while the systems use it.
    MinigameExecutor* executor = minigameSceneParameters->Executor.get();
    // Copies the scene's fields into one bundle, so a clip or object set on the bootstrap after
    // this point does not reach the bundle.
    sceneData = {.cloud = cloud,
                 .particleHider = particleHider,
                 .particleBushHider = particleBushHider,
                 .bushClip = bushClip,
                 .stoneClip = stoneClip,
                 .mushroomClip = mushroomClip,
                 .lettersGreeting = lettersGreeting,
                 .finalApplause = finalApplause,
                 .wrongMove = wrongMove,
                 .crashStone = crashStone,
                 .crashAbbys = crashAbbys};

    handInstantiate = std::make_unique<HelperHandInstantiateDefault>("HelperHandContainer");
    dragAndDropParams = std::make_unique<DragAndDropHelperHandParamsDefault>(cloneBody);

    auto root = std::make_unique<Feature>();
    // The systems get the services by reference, so the services are members of the bootstrap. The
    // tree is declared after them in the class and is therefore destroyed before them.
    root->Add<DashvaleSystems>(game, hand, *wordService, *roadService, *screenService, *inputService, *jumpService,
                               sceneData, executor, tweens);
    // The hand's systems share the game's input service and come second, so in each frame they run
    // after the game's own.
    root->Add<HelperHandSystems>(hand, *inputService, *handInstantiate, ecoParams, touchParams, swipeParams,
                                 *dragAndDropParams);
    // Stored only when complete, because a non-null tree is what lets the other methods run.
    systems = std::move(root);
}

void DashvaleBootstrap::StartSystems() {
    if (systems) systems->Initialize();
}

void DashvaleBootstrap::Update() {
    if (!systems) return;
    // Cleanup follows Execute in the same frame, so what the systems clean up is still there for
    // all of them while they execute.
    systems->Execute();
    systems->Cleanup();
}

void DashvaleBootstrap::KillTweenSequences() {
    // There is no group if InitSystems threw or never ran, and the teardown still calls this
    // method.
    if (!sequences) return;
    for (DashvaleGameEntity* entity : sequences->GetEntities()) entity->motionSequence().value.Kill();
}

void DashvaleBootstrap::OnDestroyed() {
    KillTweenSequences();
    // The crashes, jumps, refusals and deliveries that are stored nowhere else write to the contexts too.
    tweens.KillAll();
    Contexts& contexts = Contexts::sharedInstance();
    if (systems) {
        // The tree is torn down while the contexts still hold their entities, then its reactive
        // systems are switched off, so that emptying the contexts below does not feed them new
        // changes.
        systems->TearDown();
        systems->DeactivateReactiveSystems();
        systems.reset();
    }
    sequences.reset();
    // Runs even without systems, since the settings entity may have been written before a failure.
    contexts.dashvaleGame.Reset();
    contexts.helperHandContext.Reset();
}

}  // namespace Zelk::Quorvane::Games::Dashvale
