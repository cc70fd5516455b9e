/*
 * Registers the splash game's scene behaviours and its timeline track and clip asset with the
 * engine's type registry, so one call covers the game.
 */
#include "games/splash/module.h"

#include "games/splash/behaviours/behaviours.h"
#include "games/splash/bootstrap.h"
#include "games/splash/features/start_timeline.h"

namespace Zelk::Quorvane::Games::Splash {

void RegisterTypes() {
    Types::Register<SplashBootstrap, SceneReloader, LiveLetterBehaviour, CleanedLetterBehaviour, TriggerBehaviour>();
    Types::Register<PuddleTriggerBehaviour, LetterInPuddleTriggerBehaviour, BarrelTriggerBehaviour, SprayBehaviour>();
    Types::Register<SprayEndBehaviour, SprayEndParticlesBehaviour, HandHelperMemberSplash, HandHelperTargetSplash>();
    // The track and the asset it is built on are registered together.
    Types::Register<EventOnEndOfTrackTrack, EventOnEndOfTrackAsset, MaskCameraBehaviour>();
}

}  // namespace Zelk::Quorvane::Games::Splash
