/*
 * Ties the life of the level data and the systems tree to the scene. InitSystems must run before
 * StartSystems; until it has, the frame callbacks find no systems and do nothing. Destruction
 * tears the systems down before it empties the shared Game context.
 */
#include "games/swim/bootstrap.h"

#include "app/core/navigation/scene_utilities.h"
#include "app/world/contexts/contexts.h"
#include "app/world/tools/scene_object_factory.h"
#include "contexts/game.h"
#include "games/swim/info.h"
#include "games/swim/systems.h"

namespace Zelk::Quorvane::Games::SwimAndCatch {

SwimCatchGameBootstrap::SwimCatchGameBootstrap() = default;
SwimCatchGameBootstrap::~SwimCatchGameBootstrap() = default;

void SwimCatchGameBootstrap::InitSystems() {
    contextGame = &Contexts::sharedInstance().game;
    factory_ = std::make_unique<SceneObjectFactory>();
    info_ = std::make_unique<SwimAndCatchInfo>(QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters()));
    // Takes references to the factory and the level data, so both must exist by now and outlive
    // the tree.
    systems = std::make_unique<SwimCatchGameSystems>(*contextGame, *factory_, *info_, SceneParameters());
}

void SwimCatchGameBootstrap::StartSystems() {
    if (systems) systems->Initialize();
}

void SwimCatchGameBootstrap::Update() {
    if (systems) systems->Execute();
}

void SwimCatchGameBootstrap::LateUpdate() {
    if (systems) systems->Cleanup();
}

void SwimCatchGameBootstrap::OnDestroyed() {
    if (systems) {
        // Every collector lets go first, so that the tear-down's reset of each context finds none holding an entity.
        systems->DeactivateReactiveSystems();
        systems->TearDown();
        systems->DeactivateReactiveSystems();
    }
    // The pointer is null if InitSystems never ran; the shared context is emptied even then.
    GameContext& game = contextGame ? *contextGame : Contexts::sharedInstance().game;
    game.DestroyAllEntities();
    game.ClearComponentPools();
    game.Reset();
    // Goes first, because it was built on references to the two objects released after it.
    systems.reset();
    info_.reset();
    factory_.reset();
}

}  // namespace Zelk::Quorvane::Games::SwimAndCatch
