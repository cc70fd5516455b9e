/*
 * Sets up the eraser scene, runs its systems each frame and takes them down again. InitSystems
 * refuses a launch without a playable learning type and leaves the systems unset, which is why the
 * later stages check for them. Otherwise it fills one settings entity with names and resources,
 * then builds the systems over the same context. Teardown stops the tweens before the entities and
 * systems they may refer to.
 */
#include "games/eraser/bootstrap.h"

#include <fmt/format.h>

#include "app/core/app.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/world/components/eraser.h"
#include "app/world/contexts/contexts.h"
#include "engine/base/log.h"
#include "engine/render/material.h"
#include "engine/scene/resources.h"
#include "engine/tween/tweens.h"
#include "games/eraser/systems.h"

namespace Zelk::Quorvane::Games::Eraser {

// Constructor and destructor are defined here because the header only forward-declares
// EraserSystems, and unique_ptr needs the full type to delete it.
EraserBootstrap::EraserBootstrap() = default;
EraserBootstrap::~EraserBootstrap() = default;

bool EraserBootstrap::Plays(const ISceneParameters* parameters) {
    // A null pointer or parameters of another kind both come out of the cast as null and count as
    // not playable.
    const auto* minigame = dynamic_cast<const MinigameSceneParameters*>(parameters);
    if (!minigame || !minigame->Designer) return false;
    const SceneLearningType type = minigame->Designer->LearningType;
    return type == SceneLearningType::Letters || type == SceneLearningType::Syllables ||
           type == SceneLearningType::Numbers;
}

void EraserBootstrap::InitSystems() {
    sceneTween = Tweens::NewSequence();
    // Paused from the start, so steps can be appended to it without running before it is resumed.
    sceneTween.Pause();
    // Anything else would leave the field without a letter to clean: the game does not start.
    if (!Plays(SceneParameters().get())) {
        Log::Error("The eraser game plays letters, syllables or numbers; this launch gives none");
        return;
    }
    EraserGameContext& game = Contexts::sharedInstance().eraserGame;
    EraserGameEntity* settings = game.CreateEntity();
    settings->isSettings(true);
    settings->AddEraserAnimationSettings("DANCE_", "JOYFULL_T", "SNOW_ANGEL", "GIGGLES");
    settings->AddEraserLevelSettings(Vector3(0.6f, 0.6f, 1), Resources::LoadAllTemplates("Eraser_Winter_SILHOUETTES"),
                                     Resources::Load<Material>("Materials/EraserGradAtlasSilhouette"),
                                     "LettersContainer");
    systems = std::make_unique<EraserSystems>(game, App::Assets(), erasableSnow, snowfallParticle, snowSwipeParticle,
                                              snowTapParticle, letterCleanedParticle, mountainBackgroundAnimation,
                                              snowBackgroundAnimation, sceneTween, SceneParameters());
}

void EraserBootstrap::StartSystems() {
    if (systems) systems->Initialize();
}

void EraserBootstrap::Update() {
    if (!systems) return;
    systems->Execute();
    systems->Cleanup();
}

void EraserBootstrap::OnDestroyed() {
    sceneTween.Kill();
    // Killing the scene's sequence is not enough, as the cleaning systems also start delayed calls
    // of their own that hold entities.
    Tweens::KillAll();
    if (systems) {
        systems->TearDown();
        systems->DeactivateReactiveSystems();
    }
    Contexts& contexts = Contexts::sharedInstance();
    // The contexts are reset while the systems object still exists; it is freed last, after its
    // reactive systems have been deactivated.
    contexts.eraserGame.Reset();
    contexts.Reset();
    systems.reset();
}

}  // namespace Zelk::Quorvane::Games::Eraser
