/*
 * Gives the type registry the game's eight behaviour classes in one call; a new behaviour that
 * content refers to must join the list.
 */
#include "games/hide_and_seek/module.h"

#include "games/hide_and_seek/behaviours.h"
#include "games/hide_and_seek/bootstrap.h"

namespace Zelk::Quorvane::Games::HideAndSeek {

void RegisterTypes() {
    Types::Register<HideAndSeekBootstrap, BackgroundGenerator, HideAndSeekFinal, ColorHighlighter, SilhouetteUnFader,
                    SceneObjectToggler, HideAndSeekCharacter, AnimatorListenerHideAndSeek>();
}

}  // namespace Zelk::Quorvane::Games::HideAndSeek
