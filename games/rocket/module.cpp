/*
 * Hands the rocket game's scene entry, its cabin and space behaviours, the cloud generator and the
 * animator to the type registry in one call.
 */
#include "games/rocket/module.h"

#include "games/rocket/bootstrap.h"
#include "games/rocket/rocket_cabin.h"
#include "games/rocket/space.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {

void RegisterTypes() {
    Types::Register<RocketBootstrap, RocketCabinBehaviour, SpaceItemBehaviour, SpaceBehaviour, SpaceCloudGenerator,
                    RocketBootstrap_Animator>();
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
