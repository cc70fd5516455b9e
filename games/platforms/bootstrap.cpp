/*
 * Builds a platforms game from the scene's parameters and ties its systems to the life of a scene
 * object: start, update and destruction. CurrentGameResolver chooses one of three variants by name
 * and adds its bootstrap, whereas PlatformBootstrap fetches the parameters from the active scene
 * itself. In both cases PlatformsGame owns the services from which the systems are built, so it is
 * created before them and released after them. The systems also share the global contexts, which
 * are reset on teardown.
 */
#include "games/platforms/bootstrap.h"

#include "app/core/navigation/scene_utilities.h"
#include "app/world/contexts/contexts.h"
#include "app/world/tools/scene_object_factory.h"
#include "contexts/game.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "games/platforms/systems.h"

namespace Zelk::Quorvane::Games::Platforms {
namespace {

PlatformsServices ServicesOf(PlatformsGame& game) {
    // Every member is dereferenced, the designer included, so callers must have checked that the
    // parameters carry a designer.
    return {*game.positions, *game.factory, *game.letters, *game.carriages, *game.designer};
}

template <class Systems>
void TearDown(std::unique_ptr<Systems>& systems) {
    // The reactive systems are deactivated before the contexts are reset, so the reset finds them
    // no longer listening. Without systems the contexts are reset all the same.
    if (systems) {
        systems->TearDown();
        systems->DeactivateReactiveSystems();
    }
    Contexts::sharedInstance().Reset();
    systems.reset();
}

}  // namespace

// The services read the member sceneParameters because the argument has been moved from; the
// member must therefore be declared ahead of them, as members are initialised in order of
// declaration.
PlatformsGame::PlatformsGame(std::shared_ptr<MinigameSceneParameters> parameters)
    : sceneParameters(std::move(parameters)),
      positions(std::make_unique<Services::PlatformPositionService>()),
      factory(std::make_unique<SceneObjectFactory>()),
      letters(std::make_unique<Services::LetterService>(sceneParameters)),
      carriages(std::make_unique<Services::PlatformsCarriageService>(sceneParameters)),
      designer(sceneParameters->Designer) {}

PlatformsGame::~PlatformsGame() = default;

template <class Systems>
VariantBootstrap<Systems>::VariantBootstrap() = default;
template <class Systems>
VariantBootstrap<Systems>::~VariantBootstrap() = default;

template <class Systems>
void VariantBootstrap<Systems>::Initialize(std::shared_ptr<MinigameSceneParameters> minigameSceneParameters) {
    game_ = std::make_unique<PlatformsGame>(std::move(minigameSceneParameters));
    systems_ = std::make_unique<Systems>(Contexts::sharedInstance().game, ServicesOf(*game_));
}

template <class Systems>
void VariantBootstrap<Systems>::Start() {
    if (!systems_) return;
    // Activation precedes Initialize so that the reactive systems can notice the entities and
    // changes made there.
    systems_->ActivateReactiveSystems();
    systems_->Initialize();
}

template <class Systems>
void VariantBootstrap<Systems>::Update() {
    if (!systems_) return;
    systems_->Execute();
    systems_->Cleanup();
}

template <class Systems>
void VariantBootstrap<Systems>::OnDestroyed() {
    TearDown(systems_);
    game_.reset();
}

// The template's members are defined in this source file, so a new variant needs its own line
// here, or its users will not link.
template class VariantBootstrap<PlatformsCubesSystems>;
template class VariantBootstrap<PlatformsBalloonSystems>;
template class VariantBootstrap<PlatformsFlyingSystems>;

void CurrentGameResolver::Describe(Type<CurrentGameResolver>& type) {
    type.Field("Debug", &CurrentGameResolver::Debug).Field("DebugableGame", &CurrentGameResolver::DebugableGame);
}

std::string CurrentGameResolver::GetCurrentGame() const {
    // Debug replaces only the name; InitSystems still needs the scene's parameters. Without a
    // scene name the result is empty and no variant is added.
    if (Debug) return EnumName(DebugableGame);
    const auto parameters = QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters());
    return parameters ? parameters->Environment : std::string();
}

void CurrentGameResolver::InitSystems() {
    const auto parameters = QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters());
    const std::string game = GetCurrentGame();
    // Every variant reads the letter and the designer of the scene's parameters.
    if (game.empty() || !parameters || !parameters->Designer) return;
    // Initialize has to come before the component's Start, which does nothing while there are no
    // systems.
    if (game == "JELLY") {
        sceneObject->AddComponent<PlatformCubeBootstrap>()->Initialize(parameters);
    } else if (game == "BALLOON") {
        sceneObject->AddComponent<PlatformBalloonBootstrap>()->Initialize(parameters);
    } else if (game == "PLATFORM") {
        sceneObject->AddComponent<PlatformFlyingBootstrap>()->Initialize(parameters);
    } else {
        Log::Warning("The platforms game has no variant \"" + game + "\"");
    }
}

PlatformBootstrap::PlatformBootstrap() = default;
PlatformBootstrap::~PlatformBootstrap() = default;

void PlatformBootstrap::OnCreated() {
    const Ref<ISceneBootstrap> bootstrap = QuorvaneSceneUtilities::GetBootstrap(Scenes::Active());
    const auto parameters =
        bootstrap ? QuorvaneSceneUtilities::AsMinigameParameters(bootstrap->SceneParameters()) : nullptr;
    if (!parameters || !parameters->Designer) return;
    // The parameters are copied, not moved, because the systems below take them too.
    game_ = std::make_unique<PlatformsGame>(parameters);
    characterData_ = std::make_unique<MonsterCharacterData>();
    systems_ = std::make_unique<PlatformsSystems>(Contexts::sharedInstance().game, ServicesOf(*game_), *characterData_,
                                                  parameters);
}

void PlatformBootstrap::Start() {
    if (!systems_) return;
    systems_->ActivateReactiveSystems();
    systems_->Initialize();
}

void PlatformBootstrap::Update() {
    if (!systems_) return;
    systems_->Execute();
    systems_->Cleanup();
}

void PlatformBootstrap::OnDestroyed() {
    // Unlike the variants, a bootstrap that never received systems leaves the shared contexts
    // untouched.
    if (systems_) TearDown(systems_);
    game_.reset();
}

}  // namespace Zelk::Quorvane::Games::Platforms
