/*
 * Registers the game's bootstrap, scene components, input settings, template data and tentacle rig
 * in one call to the type registry.
 */
#include "games/bathyscaphe/module.h"

#include "games/bathyscaphe/bootstrap.h"
#include "games/bathyscaphe/tentacle_rig.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {

void RegisterTypes() {
    Types::Register<GameBootStrap, SceneObjectsOnScene, LetterOnScene, WrongLetterOnScene>();
    Types::Register<BathyscapheInputData, TemplateData, TentacleRig>();
}

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
