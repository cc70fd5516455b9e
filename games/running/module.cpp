/*
 * Registers three types of the running game and two of the hint hand with the type registry, all
 * through one function.
 */
#include "games/running/module.h"

#include "games/running/behaviours.h"
#include "games/running/bootstrap.h"
#include "games/running/helper_hand/demo.h"
#include "games/running/helper_hand/services.h"

namespace Zelk::Quorvane::Games::Dashvale {

void RegisterTypes() {
    Types::Register<DashvaleBootstrap, Dashvale_PlayerBehaviour, Dashvale_PuddleBehaviour>();
    Types::Register<HelperHandBehaviourVariant1, HeplperHandBootstrapDelete>();
}

}  // namespace Zelk::Quorvane::Games::Dashvale
