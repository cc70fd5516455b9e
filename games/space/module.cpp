/*
 * Registers the space game's scene behaviours and environment types with the engine in a single
 * call, so that content can refer to them; a new behaviour has to be added here too.
 */
#include "games/space/module.h"

#include "games/space/behaviours/bootstrap.h"
#include "games/space/behaviours/input_manager.h"
#include "games/space/behaviours/letter.h"
#include "games/space/behaviours/rocket.h"
#include "games/space/behaviours/space_sound.h"
#include "games/space/environment/spawn_environment.h"

namespace Zelk::Quorvane::Games::Space {

void RegisterTypes() {
    Types::Register<Bootstrap, SpaceSound, Rocket, Letter, InputManager>();
    Types::Register<SpawnEnvironment, Star, Planet, Meteor, Fog, EnvironmentData>();
}

}  // namespace Zelk::Quorvane::Games::Space
