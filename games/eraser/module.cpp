/*
 * Puts five of the game's classes, the letters' behaviour among them, into the type registry
 * through one call without arguments.
 */
#include "games/eraser/module.h"

#include "games/eraser/bootstrap.h"
#include "games/eraser/hint_hand/hand_helper.h"
#include "games/eraser/letters.h"
#include "games/eraser/texture_eraser.h"

namespace Zelk::Quorvane::Games::Eraser {

void RegisterTypes() {
    Types::Register<EraserBootstrap, GameTextureEraser, EraserLetterBehaviour, HandHelperMemberEraser,
                    HandHelperTargetEraser>();
}

}  // namespace Zelk::Quorvane::Games::Eraser
