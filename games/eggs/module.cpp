/*
 * Registers the game's entry point, egg and input behaviours in one call, and its data assets and
 * hand-helper parts in another.
 */
#include "games/eggs/module.h"

#include "games/eggs/assets.h"
#include "games/eggs/behaviours.h"
#include "games/eggs/hand_helper.h"

namespace Zelk::Quorvane::Games::Eggs {

void RegisterTypes() {
    Types::Register<EggsBootstrap, Egg, EmptyInputBehaviour, HandBehaviour, LiveLetterBehaviour>();
    Types::Register<EggData, PlatformColors, EggGameSounds, HandHelperMemberEggs, HandHelperTargetEggs>();
}

}  // namespace Zelk::Quorvane::Games::Eggs
