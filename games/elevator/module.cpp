/*
 * Enters the elevator game's bootstrap, three behaviours and one letter system in the reflection
 * registry, all through a single call to RegisterTypes.
 */
#include "games/elevator/module.h"

#include "engine/base/reflection.h"
#include "games/elevator/behaviours.h"
#include "games/elevator/bootstrap.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {

void RegisterTypes() {
    Types::Register<ElevatorBootstrap, ElevatorBehaviour, ShaftHeadBehaviour, CabinBehaviour,
                    ElevatorLetterRunToBuildingSystem>();
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
