#include "games/fireworks/module.h"

#include "games/fireworks/bootstrap.h"
#include "games/fireworks/older/show.h"
#include "games/fireworks/screens.h"
#include "games/fireworks/station.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {

void RegisterTypes() {
    Types::Register<FireworksBootstrap, FakeBackgroundBehaviour, FireworkBehaviour, FireworkButtonBehaviour,
                    ObjectInHandBehaviour, FireworksRoundBehaviour, PlatformParameters>();
    using namespace ScriptsFromFireworksOld;
    Types::Register<LettersInCoords, FireworksColor, Wick, Rocket, TriggerAnimation, AnimSettings, Letters>();
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
