/*
 * Sets up the pairs level from the scene's parameters and runs its systems for as long as the
 * scene lives. InitSystems chooses the timelines, the finish sound and the animator names, puts
 * them on one settings entity and then builds the systems; StartSystems initializes them and
 * Update runs them each frame. Touches reach them through a flag on the letter's entity. The
 * contexts are shared beyond the scene, so OnDestroyed has to empty them after the systems are
 * gone.
 */
#include "games/pairs/bootstrap.h"

#include "app/core/app.h"
#include "app/core/assets/providers.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/music.h"
#include "app/world/components/boxes.h"
#include "app/world/contexts/contexts.h"
#include "engine/base/error.h"
#include "engine/base/math/random.h"
#include "games/pairs/systems.h"

namespace Zelk::Quorvane::Games::Boxes {
namespace {

constexpr float kHidingDelay = 1;

}  // namespace

LiveLetterBoxesAnimatorStates LiveLetterBoxesAnimatorStates::Of(const std::string& environment) {
    // For the environment HAT these become HAT_RISE, HAT_PUT_ON and HAT_APPEAR; the remaining
    // names are the same in all environments.
    return {.openStateName = environment + "_RISE",
            .closeStateName = environment + "_PUT_ON",
            .appearStateName = environment + "_APPEAR",
            .rightStateName = "RIGHT",
            .wrongStateName = "WRONG",
            .rightFaceStateName = "FACE_RIGHT",
            .wrongFaceStateName = "FACE_WRONG",
            .boxFlyAwayStateName = "BOX_EXIT_IDLE"};
}

void ClickedBehaviour::OnPointerDown() {
    LiveLettersEntity* letter = Contexts::sharedInstance().liveLetters.GetEntityWithTransform(transform);
    // A transform without an entity is ignored, and a letter already marked is not marked again by
    // a second press.
    if (letter && !letter->isClicked()) letter->isClicked(true);
}

// Defined here and not in the header, where the systems class is only declared: the unique_ptr
// needs the complete type to destroy it.
LiveLettersBoxesBootstrap::LiveLettersBoxesBootstrap() = default;
LiveLettersBoxesBootstrap::~LiveLettersBoxesBootstrap() = default;

void LiveLettersBoxesBootstrap::InitSystems() {
    minigameSceneParameters = QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters());
    const auto provider = std::dynamic_pointer_cast<PairsProvider>(SceneParameters()->AssetRequestProvider());
    // Both checks come before the settings entity is created, so a refused start leaves none
    // behind.
    if (!provider) throw InvalidCastError("The pairs game needs the pairs provider");
    if (finishAudioClips.empty()) throw InvalidOperationError("The pairs game has no finish sound");

    Contexts& contexts = Contexts::sharedInstance();
    BoxesGameEntity* settings = contexts.boxesGame.CreateEntity();
    const int pairs = static_cast<int>(provider->characterKeys.size());
    // Any count other than three or four falls to the timelines for two pairs, while the settings
    // below still carry the real count.
    const Ref<TimelinePlayer> start = pairs == 4   ? FourPairsTimelineDirector
                                      : pairs == 3 ? ThreePairsTimelineDirector
                                                   : TwoPairsTimelineDirector;
    const Ref<TimelinePlayer> finish = pairs == 4   ? FourPairsFinishTimelineDirector
                                       : pairs == 3 ? ThreePairsFinishTimelineDirector
                                                    : TwoPairsFinishTimelineDirector;
    const std::shared_ptr<AudioClip> sound =
        finishAudioClips[Random::Range(0, static_cast<int>(finishAudioClips.size()))];
    const std::string environment = minigameSceneParameters->Environment;

    boxesAnimatorStatesSettings =
        std::make_shared<LiveLetterBoxesAnimatorStates>(LiveLetterBoxesAnimatorStates::Of(environment));
    settings->isSettings(true);
    settings->AddBoxesGameLevelSettings({.lettersPairCount = pairs,
                                         .hiderName = environment,
                                         .boxesRandomMeshes = BoxesRandomizedMeshes,
                                         .startTimelineDirector = start,
                                         .finishTimelineDirector = finish,
                                         .hidingDelayValue = kHidingDelay,
                                         .boxesAnimatorStatesSettings = boxesAnimatorStatesSettings,
                                         .smokeHider = SmokeHider,
                                         .boxIdleAnimationClip = boxIdleAnimationClip,
                                         .finishTimelineAudioClip = sound});

    // Built last, once the settings entity is filled, so the systems can rely on it from the
    // start.
    systems = std::make_unique<LiveLettersBoxesSystems>(
        contexts.liveLetters, contexts.boxesGame, minigameSceneParameters, App::Assets(), provider->characterBundle,
        provider->characterKeys, provider->soundBundle);
}

void LiveLettersBoxesBootstrap::StartSystems() {
    if (systems) systems->Initialize();
}

void LiveLettersBoxesBootstrap::Update() {
    if (!systems) return;
    systems->Execute();
    systems->Cleanup();
}

void LiveLettersBoxesBootstrap::OnDestroyed() {
    // Music comes back only if the player's setting has it on.
    if (QrvSettings::GetMusicStatus()) Music::TurnOn();
    Contexts& contexts = Contexts::sharedInstance();
    if (systems) {
        // The systems are torn down while the contexts still hold their entities, and the reactive
        // ones are deactivated before the resets below, so they do not react to the emptying.
        systems->TearDown();
        systems->DeactivateReactiveSystems();
        systems.reset();
    }
    // Done even when no systems were built, since InitSystems may have stopped after creating its
    // entity.
    contexts.boxesGame.Reset();
    contexts.Reset();
}

}  // namespace Zelk::Quorvane::Games::Boxes
