/*
 * Builds the game's systems in one of three arrangements and drives them through the scene's life.
 * InitSystems has to run before StartSystems, which does nothing without systems; Update then
 * executes and cleans up once a frame. The full game and the first phase share BuildFullTree and
 * differ only in the end object handed to the systems, while the second phase performs the drawing
 * directly. The entity context is a shared instance that outlives this object, so the teardown
 * resets it.
 */
#include "games/bubbles/bootstrap.h"

#include "app/core/navigation/scene_utilities.h"
#include "app/world/contexts/contexts.h"
#include "app/world/tools/scene_object_factory.h"
#include "contexts/game.h"
#include "engine/base/error.h"
#include "games/bubbles/behaviours.h"
#include "games/bubbles/cutscene.h"
#include "games/bubbles/settings.h"
#include "games/bubbles/systems.h"

namespace Zelk::Quorvane::Games::Bubbles {

BubbleGameBootstrap::BubbleGameBootstrap() = default;
BubbleGameBootstrap::~BubbleGameBootstrap() = default;

void BubbleGameBootstrap::Describe(Type<BubbleGameBootstrap>& type) {
    type.Field("drawingWithCutscene", &BubbleGameBootstrap::drawingWithCutscene);
}

IGameEndWithCutscene& BubbleGameBootstrap::SecondPhase() {
    const auto parameters = QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters());
    // Without minigame parameters or a Designer the type becomes None, which no case accepts, so
    // the full game throws the RangeError below.
    const SceneLearningType type =
        parameters && parameters->Designer ? parameters->Designer->LearningType : SceneLearningType::None;
    switch (type) {
        case SceneLearningType::Letters:
            if (!drawingWithCutscene) throw InvalidOperationError("The bubbles scene has no drawing cutscene");
            return *drawingWithCutscene;
        case SceneLearningType::Syllables:
        case SceneLearningType::Words:
        case SceneLearningType::Numbers: return *sceneObject->AddComponent<FinishGameAfterFirstPhase>();
        default: throw RangeError("The bubbles game plays no such learning type");
    }
}

// The helpers are members because the systems receive them by reference, and those references must
// stay valid after this returns. With `directFinish` the learning type is not consulted, so
// SecondPhase cannot throw.
void BubbleGameBootstrap::BuildFullTree(bool directFinish) {
    GameContext& game = Contexts::sharedInstance().game;
    random_ = std::make_unique<BubbleRandomLetter>();
    factory_ = std::make_unique<SceneObjectFactory>();
    settings_ = std::make_unique<BubbleGameSettings>(LetterManager::CurrentGameType());
    IGameEndWithCutscene& end =
        directFinish ? static_cast<IGameEndWithCutscene&>(*sceneObject->AddComponent<FinishGameAfterFirstPhase>())
                     : SecondPhase();
    systems = std::make_unique<BubblesGameSystems>(game, *factory_, *random_, *settings_, end, SceneParameters());
}

void BubbleGameBootstrap::InitSystems() { BuildFullTree(false); }

void BubbleGameBootstrapFirstPhase::InitSystems() { BuildFullTree(true); }

void BubbleGameBootstrapSecondPhase::InitSystems() {
    systems = std::make_unique<BubblesGameSystemsSecondPhase>(Contexts::sharedInstance().game);
    if (drawingWithCutscene) {
        drawingWithCutscene->Perform();
        // This moves the parent that is set at the time of the call, so it follows Perform.
        drawingWithCutscene->SetPositionDrawingParent({0, -50, 0});
    }
}

void BubbleGameBootstrap::StartSystems() {
    if (systems) systems->Initialize();
}

void BubbleGameBootstrap::Update() {
    if (!systems) return;
    systems->Execute();
    systems->Cleanup();
}

void BubbleGameBootstrap::OnDestroyed() {
    if (systems) {
        // The collectors let go first, so that the reset finds none holding an entity.
        systems->DeactivateReactiveSystems();
        systems->TearDown();
    }
    Contexts::sharedInstance().game.Reset();
    systems.reset();
}

}  // namespace Zelk::Quorvane::Games::Bubbles
