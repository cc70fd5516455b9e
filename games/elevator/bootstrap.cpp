/*
 * Assembles the elevator game's systems and drives them for as long as the scene lives.
 * InitSystems has to come first, as it makes the settings entity, the services and the tree of
 * features; StartSystems then initialises that tree and starts the opening as a task. Update runs
 * the tree frame by frame while a settings entity exists, so destroying that entity is enough to
 * stop the game. Leaving the scene through LoadScene empties the shared contexts before the next
 * scene loads.
 */
#include "games/elevator/bootstrap.h"

#include "app/core/assets/providers.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/animation_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "contexts/background.h"
#include "contexts/cutscene.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/base/error.h"
#include "engine/scene/scenes.h"
#include "games/elevator/behaviours.h"
#include "games/elevator/cabins.h"
#include "games/elevator/floors.h"
#include "games/elevator/gameplay.h"
#include "games/elevator/initialisation.h"
#include "games/shared/analytics.h"
#include "games/shared/components.h"
#include "games/shared/levels.h"
#include "games/shared/sounds.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {
namespace {

/// The game's systems, in the order in which each frame runs them.
class ElevatorGameSystemsFeature final : public Feature {
public:
    ElevatorGameSystemsFeature(Contexts& contexts, IEntityIdGenerator& ids, IHelperParamsService& handParams,
                               const AnimationService& animations, const AnimatorFactory& animators,
                               const SceneObjectFactory& objects, std::shared_ptr<SeededSymbolPool> pool) {
        GameContext& game = contexts.game;
        LevelsContext& levels = contexts.levels;
        // The symbol pool is handed on to this feature alone; after the move the parameter is
        // empty and must not be used further down.
        Add<InitElevatorsFeature>(game, LetterFactory::Instance(), levels, objects, animators, std::move(pool));
        Add<AdditionalSystemsBeforeUpdateFeature>(game, levels);
        Add<ElevatorCutsceneFeature>(game, levels, handParams, animations);
        Add<DoorsControlFeature>(game, levels, animations);
        Add<ElevatorsFeature>(game, levels, animations);
        Add<ScaleObjectsFeature>(game);
        Add<ElevatorGameplayFeature>(game, levels, ids, animations);
        Add<ShadowsFeature>(game, levels);
        Add<LevelsFeature>(game, levels);
        Add<ElevatorAdditionalsAfterUpdateFeature>(game);
        Add<ElevatorAnimationFeature>(game, levels, contexts.cutscene, animations);
        Add<TimeoutFeature>(game);
        Add<AnimationQueuePlayerSystem>(game);
        // Stands last, so it sees what the features above have changed in the same frame.
        Add<TransformFeature>(game);
    }
};

}  // namespace

ElevatorGlobalFeature::ElevatorGlobalFeature(IHelperParamsService& handParams, IHelperInitService& handInit,
                                             const AnimationService& animationService,
                                             std::shared_ptr<SeededSymbolPool> pool) {
    Contexts& contexts = Contexts::sharedInstance();
    // Receives the whole tree, itself included, and stands at its head.
    Add<ActivateEverythingOnStartSystem>(*this);
    // The id generator and the two factories are members, already constructed when this body runs,
    // so they can be passed on from here.
    Add<ElevatorGameSystemsFeature>(contexts, ids_, handParams, animationService, animators_, objects_,
                                    std::move(pool));
    Add<ElevatorSoundsSystemsFeature>(contexts.game, contexts.levels);
    Add<BaseSyllablesAnalyticsFeature>();
    Add<RepeatLetterNameFeature>(contexts.game);
    Add<HandHelperFeature>(contexts.game, handParams, handInit);
}

void ElevatorBootstrap::Describe(Type<ElevatorBootstrap>& type) {
    type.Field("startSettings", &ElevatorBootstrap::startSettings).Method("LoadScene", &ElevatorBootstrap::LoadScene);
}

void ElevatorBootstrap::InitSystems() {
    GameContext& game = Contexts::sharedInstance().game;
    // An existing settings entity is kept as it is, and no new syllables are generated for it.
    if (!game.settingsEntity()) {
        GameEntity* settings = game.CreateEntity();
        settings->isSettings(true);
        // The entity refers to this object's own field, so the syllables generated on the next
        // line are seen through the entity as well.
        settings->AddElevatorSettings(Ref<ElevatorSettings>(&startSettings));
        startSettings.GenerateNewSyllables();
    }
    // The three services are made before the feature tree because its constructor takes them by
    // reference; as members they outlast this call.
    handParams_ = std::make_unique<HelperParamsServiceElevators>();
    handInit_ = std::make_unique<HelperInitServiceElevator>();
    animations_ = std::make_unique<AnimationService>();
    const auto provider = std::dynamic_pointer_cast<ElevatorsProvider>(SceneParameters()->AssetRequestProvider());
    // A missing provider and one of another type both end here. The settings entity exists by
    // then, but _globalFeature is still null, so Update does nothing.
    if (!provider) throw InvalidCastError("The elevator scene needs the elevators' asset provider");
    _globalFeature =
        std::make_unique<ElevatorGlobalFeature>(*handParams_, *handInit_, *animations_, provider->symbolPool);
}

void ElevatorBootstrap::StartSystems() {
    // Uses the tree without a check, so InitSystems must have completed before.
    _globalFeature->Initialize();
    _runInBuildingSystem = sceneObject->AddComponent<ElevatorLetterRunToBuildingSystem>();
    // The opening gets an animation service of its own, apart from animations_, and shares its
    // ownership because it runs on after this method returns.
    Run(_runInBuildingSystem->StartRunInDoor(std::make_shared<AnimationService>()));
}

void ElevatorBootstrap::Update() {
    if (!_globalFeature || !Contexts::sharedInstance().game.settingsEntity()) return;
    _globalFeature->Execute();
    // Runs once every system has executed, so what one system leaves for cleanup can still be read
    // by those after it in the frame.
    _globalFeature->Cleanup();
}

void ElevatorBootstrap::OnDestroyed() {
    // The reactive systems stop listening first, so they do not collect the changes that the reset
    // causes.
    if (_globalFeature) _globalFeature->DeactivateReactiveSystems();
    Contexts::sharedInstance().Reset();
}

// Works in three steps: the reactive systems are silenced and their collected entities dropped,
// the contexts are reset, and then their entities are destroyed. The feature tree itself stays,
// but Update passes it over because the settings entity is gone.
void ElevatorBootstrap::ResetEntityWorld() {
    if (_globalFeature) {
        _globalFeature->DeactivateReactiveSystems();
        _globalFeature->ClearReactiveSystems();
    }
    Contexts& contexts = Contexts::sharedInstance();
    contexts.Reset();
    contexts.game.Reset();
    contexts.levels.Reset();
    contexts.cutscene.Reset();
    contexts.background.Reset();
    contexts.game.DestroyAllEntities();
    contexts.levels.DestroyAllEntities();
    contexts.cutscene.DestroyAllEntities();
    contexts.background.DestroyAllEntities();
}

void ElevatorBootstrap::LoadScene(const std::string& name) {
    // Has to come before the load: with the old settings entity gone, the next InitSystems makes a
    // new one with new syllables.
    ResetEntityWorld();
    Scenes::Load(name);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
