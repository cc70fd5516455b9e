/*
 * Registers the game's bootstrap, visual and click types, then the two hand helper types, with the
 * type registry.
 */
#include "games/pairs/module.h"

#include "games/pairs/bootstrap.h"
#include "games/pairs/hand_helper.h"

namespace Zelk::Quorvane::Games::Boxes {

void RegisterTypes() {
    Types::Register<LiveLettersBoxesBootstrap, RandomizeHiderVisual, ClickedBehaviour>();
    Types::Register<HandHelper::HandHelperMemberPairs, HandHelper::HandHelperTargetPairs>();
}

}  // namespace Zelk::Quorvane::Games::Boxes
