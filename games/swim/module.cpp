/*
 * Hands the game's bootstrap and its four behaviour types to the engine's type registry in a
 * single call.
 */
#include "games/swim/module.h"

#include "engine/base/reflection.h"
#include "games/swim/behaviours.h"
#include "games/swim/bootstrap.h"

namespace Zelk::Quorvane::Games::SwimAndCatch {

void RegisterTypes() {
    Types::Register<SwimCatchGameBootstrap, TouchBehaviour, TriggerBehaviour, MixingAnimationsBehaviour,
                    RendererReplacer>();
}

}  // namespace Zelk::Quorvane::Games::SwimAndCatch
