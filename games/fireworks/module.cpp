/*
 * Adds the behaviours of the fireworks game and of its older counterpart to the type registry
 * through one function. The types from ScriptsFromFireworksOld come last, once a using directive
 * inside the function has made their short names visible.
 */
#include "games/fireworks/module.h"

#include "games/fireworks/bootstrap.h"
#include "games/fireworks/older/characters_control.h"
#include "games/fireworks/older/director.h"
#include "games/fireworks/older/effects.h"
#include "games/fireworks/older/parameters.h"
#include "games/fireworks/older/process.h"
#include "games/fireworks/older/show.h"
#include "games/fireworks/screens.h"
#include "games/fireworks/station.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {

void RegisterTypes() {
    Types::Register<FireworksBootstrap, FakeBackgroundBehaviour, FireworkBehaviour, FireworkButtonBehaviour,
                    ObjectInHandBehaviour, FireworksRoundBehaviour, PlatformParameters>();
    using namespace ScriptsFromFireworksOld;
    // The directive above is confined to this function, so elsewhere in the namespace the older
    // names stay qualified.
    Types::Register<LettersInCoords, FireworksColor, Wick, Rocket, TriggerAnimation, AnimSettings, Letters>();
    Types::Register<GameParameters, GameProcess, LetterCenter, CharactersControl, HighlightingDetail, myAlphaController,
                    ShowDirector>();
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
