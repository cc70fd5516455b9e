#include "games/splash/module.h"

#include "games/splash/behaviours/behaviours.h"
#include "games/splash/bootstrap.h"

namespace Zelk::Quorvane::Games::Splash {

void RegisterTypes() {
    Types::Register<SplashBootstrap, SceneReloader, LiveLetterBehaviour, CleanedLetterBehaviour, TriggerBehaviour>();
    Types::Register<PuddleTriggerBehaviour, LetterInPuddleTriggerBehaviour, BarrelTriggerBehaviour, SprayBehaviour>();
    Types::Register<SprayEndBehaviour, SprayEndParticlesBehaviour, HandHelperMemberSplash, HandHelperTargetSplash>();
}

}  // namespace Zelk::Quorvane::Games::Splash
